#pragma once
// Small controls and pictures for the editor's layer tests: a control of the framework's control
// base with both ids, filled with one colour when drawn, and a bitmap of one colour.

#include <cstdint>
#include <memory>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {

class KeyedControl : public CHfcControl {
public:
  KeyedControl(int id, int secondId, tagHfcRect rect = {0, 0, 10, 10}, std::uint32_t colour = 0) : m_colour(colour) {
    Create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, id);
    m_iSubId = secondId;
  }
  void Draw(CHfcDrawContext* context) override {
    if (!IsShown() || !context) return;
    context->SetBrushColor(m_colour);
    context->FillRect(&m_rcControl);
  }

private:
  std::uint32_t m_colour;
};

inline std::unique_ptr<CHfcBmp> SolidBitmap(int width, int height, std::uint32_t argb) {
  auto bmp = std::make_unique<CHfcBmp>();
  if (!bmp->Create(width, height)) return nullptr;
  std::uint8_t* pixels = bmp->LockPixels();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bmp->GetRowBytes());
    for (int x = 0; x < width; ++x) row[x] = argb;
  }
  bmp->UnlockPixels();
  return bmp;
}

}  // namespace Z6200::test
