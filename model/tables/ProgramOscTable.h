#pragma once
// The table, slice size and init image that describe a program's oscillator part, chosen by the
// oscillator mode in bits 0-2 of program byte 3,256: mode 3 is the analog-modelling part, every
// other mode the PCM part.

#include <cstdint>

#include "model/ParamDesc.h"

namespace Z6200 {

struct SProgramOscTable {
  const TABLEDESC* table;
  unsigned size;             // bytes of the slice from program byte 3,256
  const std::uint8_t* init;  // the part's init image
};

inline constexpr unsigned kOscModeTessel = 3;

// Any thread.
SProgramOscTable ProgramOscTable(std::uint8_t oscModeByte);

}  // namespace Z6200
