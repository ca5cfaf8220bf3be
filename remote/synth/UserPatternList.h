#pragma once
// The user drum-pattern names as the synthesizer sends them: one name, or the whole list of 24-byte names one after
// the other. The names live in one block of kUserPatternCount records followed by the list's complete flag
// (CUserPatternNameHolder). Any thread, model lock held.

#include "model/UserPatternName.h"

namespace Z6200 {

inline constexpr unsigned kUserPatternCount = 1000;
inline constexpr unsigned kUserPatternNameSize = 24;

// The complete flag behind the block's last record.
bool* UserPatternCompleteFlag(CUserPatternName* names);

// Takes at most 24 bytes of the text, which need not end in a zero byte; false (name unchanged) for an empty one.
bool SetUserPatternName(CUserPatternName& name, const char* text, unsigned length);

// Sets the names in order up to the first one that starts with a zero byte, never reading past length. The list
// is complete, and true is answered, only when all 1,000 names were set and the last one was accepted; a null
// list clears the flag.
bool SetUserPatternListAll(CUserPatternName* names, const char* list, unsigned length);

}  // namespace Z6200
