#pragma once
// The user drum-pattern names: a block of 1,000 records made by the link after a connection, read
// by the user drum-pattern converter. The link fills the records on the MIDI read thread with the
// model lock held, and a PCG import replaces them under the same lock; readers hold it too.

#include <atomic>
#include <cstdint>

namespace Z6200 {

// One name: 24 characters padded with spaces and a zero byte.
class CUserPatternName {
public:
  CUserPatternName() { clear(); }
  // The first 24 characters of text, padded; 24 spaces for null.
  explicit CUserPatternName(const char* text);

  void clear();
  // False and no change for a null or empty text.
  bool SetString(const char* text);
  const char* GetString() const { return m_text; }
  bool setinitstring() { return SetString("InitDrumPattern"); }

private:
  char m_text[25];
};
static_assert(sizeof(CUserPatternName) == 25);

struct CUserPatternNameHolder {
  // The first of 1,000 consecutive records, or null until the link makes them. Any thread.
  static std::atomic<CUserPatternName*> theInstance;
};

}  // namespace Z6200
