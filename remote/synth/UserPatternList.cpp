/*
 * Received bytes become name records here: the list setter hands its 24-byte slices one by one to
 * the single-name setter, then writes the flag that sits directly behind the last record, so names
 * must point at the start of the whole block.
 */
#include "remote/synth/UserPatternList.h"

#include <algorithm>
#include <cstring>

namespace Z6200 {

bool* UserPatternCompleteFlag(CUserPatternName* names) {
  return reinterpret_cast<bool*>(reinterpret_cast<unsigned char*>(names) +
                                 kUserPatternCount * sizeof(CUserPatternName));
}

bool SetUserPatternName(CUserPatternName& name, const char* text, unsigned length) {
  // One byte longer than a name and zero-filled, so a full 24-byte name still ends in a zero.
  char bounded[kUserPatternNameSize + 1] = {};
  std::memcpy(bounded, text, std::min(length, kUserPatternNameSize));
  return name.SetString(bounded);
}

bool SetUserPatternListAll(CUserPatternName* names, const char* list, unsigned length) {
  bool* complete = UserPatternCompleteFlag(names);
  if (list == nullptr) {
    *complete = false;
    return false;
  }
  // The division drops a trailing partial name: 100 bytes give 4 names, and the flag then ends
  // false.
  const unsigned available = std::min(kUserPatternCount, length / kUserPatternNameSize);
  unsigned set = 0;
  bool last = false;
  for (; set < available && list[set * kUserPatternNameSize] != 0; ++set)
    last = SetUserPatternName(names[set], list + set * kUserPatternNameSize, kUserPatternNameSize);
  *complete = set == kUserPatternCount && last;
  return *complete;
}

}  // namespace Z6200
