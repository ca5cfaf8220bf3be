#pragma once
// UTF-8 and UTF-16 names for the file routines.

#include "platform/HfcFileManager.h"

#include <string>

// False when the text is not valid UTF-8 or needs more than 255 UTF-16 units.
bool HfcUtf8ToUniStr(const std::string& text, HFSUniStr255* name);
// False for unpaired surrogates.
bool HfcUtf16ToUtf8(const uint16_t* units, size_t length, std::string* text);
