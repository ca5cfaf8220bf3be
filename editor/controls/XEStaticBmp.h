#pragma once
// A fixed picture cut from a bitmap, veiled in half-transparent white while disabled.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct SXEStaticBmp {
  int x = 0, y = 0;
  int width = 0, height = 0;
  CHfcBmp* bmp = nullptr;
  int srcX = 0, srcY = 0;
};

class XEStaticBmp : public CHfcControl {
public:
  static constexpr uint32_t kVeilColor = 0x80FFFFFFu;

  XEStaticBmp() = default;

  // Created, enabled and dirty; false only for a null record.
  bool Create(SXEStaticBmp* param, int controlId, int subId);
  void Draw(CHfcDrawContext* context) override;
  // A hidden picture puts the bitmap's region back, without the veil.
  void Erase(CHfcDrawContext* context) override;

private:
  CHfcBmp* m_pBmp = nullptr;
  int m_iWidth = 0, m_iHeight = 0;
  int m_iSrcX = 0, m_iSrcY = 0;
  uint32_t m_dwVeilColor = kVeilColor;
};
