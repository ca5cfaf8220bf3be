#pragma once

#include <cstdint>

namespace Z6200 {

// Sound mode and target mode; received parameter changes address sections by the same numbers
// (6 global). Higher values are global modes.
enum eMode : std::int32_t {
  eModeCombiPlay = 0,
  eModeCombiEdit = 1,
  eModeProgPlay = 2,
  eModeProgEdit = 3,
  eModeMulti = 4,
};

}  // namespace Z6200
