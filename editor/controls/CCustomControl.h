#pragma once
// The value side of a custom control: how a page talks to a control of its own kind through one
// set of operations (value and range conversion, enabled state, back offset, type). The defaults
// describe a control with nothing to convert and the range 0..127.
//
// Main (GUI) thread only.

class CCustomControl {
public:
  CCustomControl() = default;
  virtual ~CCustomControl() = default;

  virtual void SetValue(int) {}
  virtual int GetValue() { return 0; }
  virtual int ConvertToIntValue(int) { return 0; }
  virtual int ConvertFromIntValue(int) { return 0; }
  virtual int GetMinValue() { return 0; }
  virtual int GetMaxValue() { return 127; }
  virtual void SetMinValue(int) {}
  virtual void SetMaxValue(int) {}
  virtual void SetEnabled(bool enabled) { m_bCustomEnabled = enabled; }
  virtual bool GetEnabled() { return m_bCustomEnabled; }
  virtual int GetControlType() { return 0; }
  virtual void SetBackOffset(bool automatic, int x, int y) {
    m_bAutoBackOffset = automatic;
    m_iBackOffsetX = x;
    m_iBackOffsetY = y;
  }
  virtual bool GetAutoBackOffset() { return m_bAutoBackOffset; }

  int GetBackOffsetX() const { return m_iBackOffsetX; }
  int GetBackOffsetY() const { return m_iBackOffsetY; }

protected:
  bool m_bCustomEnabled = true;
  bool m_bAutoBackOffset = true;
  int m_iBackOffsetX = 0;
  int m_iBackOffsetY = 0;
  int m_iCustomReserved = -1;  // read by none of the operations
};
