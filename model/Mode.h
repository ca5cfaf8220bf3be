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

// The mode a project keeps: an edit mode as its play mode, for a restore starts in the play mode of the saved one.
// Moving between a mode's play and edit pages is no change of the project.
constexpr int SavedModeOf(int mode) { return mode == eModeCombiEdit || mode == eModeProgEdit ? mode - 1 : mode; }

}  // namespace Z6200
