// Name conversions: this system's names are UTF-8 byte strings, so the length-prefixed short
// names hold UTF-8 and the encoding hint has nothing to choose.

#include "platform/HfcFileNames.h"

#include <cstring>

// On false, text holds the units converted before the bad one.
bool HfcUtf16ToUtf8(const uint16_t* units, size_t length, std::string* text) {
  text->clear();
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
      // ++i takes the low half along with the high one: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      *text += char(c);
    } else if (c < 0x800) {
      *text += char(0xC0 | (c >> 6));
      *text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *text += char(0xE0 | (c >> 12));
      *text += char(0x80 | ((c >> 6) & 0x3F));
      *text += char(0x80 | (c & 0x3F));
    } else {
      *text += char(0xF0 | (c >> 18));
      *text += char(0x80 | ((c >> 12) & 0x3F));
      *text += char(0x80 | ((c >> 6) & 0x3F));
      *text += char(0x80 | (c & 0x3F));
    }
  }
  return true;
}

// The result is built in a local copy, so name stays unchanged on false.
bool HfcUtf8ToUniStr(const std::string& text, HFSUniStr255* name) {
  HFSUniStr255 out;
  size_t n = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    uint32_t c = s[i];
    size_t extra = 0;
    // A character cannot begin with a continuation byte (80..BF), with C0 or C1, which could only
    // start over-long forms, or with F8 and above.
    if (c >= 0xF8 || (c >= 0x80 && c < 0xC2)) return false;
    if (c >= 0xF0) {
      c &= 0x07, extra = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F, extra = 2;
    } else if (c >= 0xC2) {
      c &= 0x1F, extra = 1;
    }
    // i is below size here, so the subtraction cannot wrap; a character cut off at the end of the
    // text is refused before its bytes are read.
    if (extra > size - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Indexed by the number of continuation bytes: E0 80 AF decodes to 0x2F, below the 0x800 that
    // three bytes must reach, and is refused.
    static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra]) return false;  // an over-long form
    i += extra + 1;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c >= 0x10000) {
      // A surrogate pair goes in whole or not at all: at n = 254 only one unit is free.
      if (n + 2 > 255) return false;
      out.unicode[n++] = uint16_t(0xD800 + ((c - 0x10000) >> 10));
      out.unicode[n++] = uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      if (n + 1 > 255) return false;
      out.unicode[n++] = uint16_t(c);
    }
  }
  out.length = uint16_t(n);
  *name = out;
  return true;
}

OSErr UnicodeNameGetHFSName(size_t length, const uint16_t* name, uint32_t, bool isVolumeName, Str31 hfsName) {
  if (!hfsName) return kFsErrParam;
  // Set before the other checks, so a refused name leaves an empty one.
  hfsName[0] = 0;
  if (length == 0) return kFsNoErr;
  if (!name || length > 255) return kFsErrParam;
  std::string text;
  if (!HfcUtf16ToUtf8(name, length, &text)) return kFsErrBadName;
  // A name that does not fit is refused rather than cut inside a character.
  if (text.size() > (isVolumeName ? 27u : 31u)) return kFsErrBadName;
  hfsName[0] = static_cast<unsigned char>(text.size());
  std::memcpy(hfsName + 1, text.data(), text.size());
  return kFsNoErr;
}

OSErr HFSNameGetUnicodeName(const Str31 hfsName, uint32_t, HFSUniStr255* name) {
  if (!name || !hfsName) return kFsErrParam;
  name->length = 0;
  // A count above 31 is cut, which keeps the read inside the 32 bytes of a Str31.
  const size_t length = hfsName[0] > 31 ? 31 : hfsName[0];
  if (length == 0) return kFsNoErr;
  return HfcUtf8ToUniStr(std::string(reinterpret_cast<const char*>(hfsName + 1), length), name) ? kFsNoErr
                                                                                                : kFsErrBadName;
}
