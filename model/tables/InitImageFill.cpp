#include "model/tables/InitImageFill.h"

#include <cstring>

#include "model/tables/InitImages.h"

namespace Z6200 {

namespace {

// Replaces `digits` name characters from `first` with the decimal digits of value, keeping the rest
// of the name (and its padding) as the image has it.
void PutDigits(std::uint8_t* name, unsigned first, unsigned digits, unsigned value) {
  for (unsigned i = digits; i-- > 0; value /= 10) name[first + i] = std::uint8_t('0' + value % 10);
}

}  // namespace

void FillInitDrumKit(std::uint8_t* kit, unsigned index) {
  static_assert(sizeof INITCHUNK_DRUMKIT == kDrumKitBytes);
  std::memcpy(kit, INITCHUNK_DRUMKIT, kDrumKitBytes);
  PutDigits(kit, 7, 3, index % 1000);
}

void FillInitFormantMotion(std::uint8_t* motion, unsigned index) {
  static_assert(sizeof INITCHUNK_FMOTION == kFormantMotionBytes);
  std::memcpy(motion, INITCHUNK_FMOTION, kFormantMotionBytes);
  PutDigits(motion, 15, 2, index % 100);
}

}  // namespace Z6200
