#pragma once
// The on-screen piano keyboard, entirely table-driven. The creator supplies a bitmap with eight
// pictures of the whole keyboard, a table of vertical strips into which the picture is cut, a
// table of the strips (at most two) each note touches with its frame bit, and a map of the note
// index under every pixel. Strip s is drawn from picture k = bits 0..2 of its state: the keys of
// the strip whose bits are in k are down.
//
// Mouse presses and glides report note numbers (base note + note index): a note on as the note
// with bit 31 set, a note off as the plain note. The keyboard never lights a key by itself: notes
// come back through SetIntValue (bit 31 on, clear off). Only strips whose state changed are
// drawn, and only the columns they cover are copied to the window.
//
// The tables are the creator's: every strip index below the strip count, a key map of width x
// height bytes, map values below the note count or 255.
//
// Main (GUI) thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"

// One note of the note table.
struct tagHfcCtrlKeyboardNote {
  int strip1 = -1;  // -1 none
  int strip2 = -1;
  int bits = 0;  // frame bits of the note's key (1, 2 or 4)
  int unused = 0;
};

struct tagHfcCtrlKeyboardParam {
  int x = 0, y = 0;
  int width = 0;                  // 0: the key bitmap's width
  int height = 0;                 // 0: the key bitmap's height / 8
  CHfcBmp* m_pBmpKeys = nullptr;  // required
  int unused1 = 0, unused2 = 0, unused3 = 0, unused4 = 0;
  int noteCount = 0;
  int stripCount = 0;
  const tagHfcRect* strips = nullptr;  // left and right of each strip, in the control
  const tagHfcCtrlKeyboardNote* notes = nullptr;
  const uint8_t* keyMap = nullptr;  // width x height note indexes, 255 for no key
  int baseNote = 0;
};

class CHfcCtrlKeyboard : public CHfcControl {
public:
  static constexpr uint32_t kNoteOnBit = 0x80000000u;
  static constexpr uint32_t kStripPending = 0x80000000u;
  static constexpr int kNoNote = 255;
  static constexpr int kPictures = 8;

  CHfcCtrlKeyboard() = default;
  ~CHfcCtrlKeyboard() override;

  // False (with a debug print, after Destroy) for a null record or key bitmap. Every strip starts
  // at picture 0, waiting to be drawn. Enabled, hidden.
  virtual bool Create(tagHfcCtrlKeyboardParam* param, int controlId, int subId);
  void Destroy() override;
  // With force every strip is drawn; the window gets only the columns of the strips drawn.
  void Update(bool force, bool now) override;
  // Draws the strips waiting to be drawn and collects their columns.
  void Draw(CHfcDrawContext* context) override;
  // A note message: (note & 0x7FFFFFFF) within the keyboard lights (bit 31) or clears its key.
  void SetIntValue(int value, bool redraw) override;

  void KeyOn(int noteIndex);
  void KeyOff(int noteIndex);
  // The note index under a control pixel, -1 outside the control or where there is no key.
  int GetNoteByPosition(int x, int y) const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

  uint32_t GetStripState(int strip) const { return m_stripStates.at(static_cast<size_t>(strip)); }
  // The columns (control coordinates, full height) of the strips the last Draw drew.
  const tagHfcRect& GetUpdateSpan() const { return m_rcSpan; }

private:
  // The map's note index at a control pixel, kNoNote outside the control.
  int MapAt(int x, int y) const;
  void ReportOn(int noteIndex);
  void ReportOff(int noteIndex);

  tagHfcCtrlKeyboardParam m_param{};
  std::vector<uint32_t> m_stripStates;
  int m_iCurrentNote = kNoNote;
  int m_iLastNote = kNoNote;
  tagHfcRect m_rcSpan{0, 0, 0, 0};
};
