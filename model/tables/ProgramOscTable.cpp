/*
 * Picks table, slice size and init image together from the low three bits of the mode byte, so the
 * three match.
 */
#include "model/tables/ProgramOscTable.h"

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"

namespace Z6200 {

SProgramOscTable ProgramOscTable(std::uint8_t oscModeByte) {
  if ((oscModeByte & 7) == kOscModeTessel) {
    return {&TABLEDESC_PROGEDITTESSEL, sizeof INITCHUNK_TESSELOSC, INITCHUNK_TESSELOSC};
  }
  return {&TABLEDESC_PROGEDITPCM, sizeof INITCHUNK_PCMOSC, INITCHUNK_PCMOSC};
}

}  // namespace Z6200
