#pragma once
// Helpers of the tests of the lists, scroll bars, tab strips, zone bars, formant graph and scene
// indicator: solid test bitmaps, listeners that record or write back what controls propose, and
// the editor's image and font caches over the generated artwork.

#include <string>

#include "ControlFixtures.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"
#include "plugin/HfcEditorResources.h"

// Fills a w x h bitmap with one colour per band of `bandHeight` rows (colours[i] for band i).
inline void FillBands(CHfcBmp& bmp, int w, int h, int bandHeight, std::initializer_list<uint32_t> colours) {
  ASSERT_TRUE(bmp.Create(w, h));
  CHfcOffscreenContext context(&bmp);
  int y = 0;
  for (uint32_t colour : colours) {
    context.SetBrushColor(colour);
    context.FillRect(0, y, w, bandHeight);
    y += bandHeight;
  }
}

// Records like ControlJournal; pointer values are read as two ints {a, b}; an int value can be
// written back to the control, as the owners of value-proposing controls do.
class PairJournal : public ControlJournal {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int v) override {
    ControlJournal::OnHfcCtrlIntValueChanged(control, v);
    if (writeBack) control->SetIntValue(v, true);
  }
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const int* pair = static_cast<const int*>(p);
    Add("pair " + std::to_string(pair[0]) + "," + std::to_string(pair[1]));
  }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int) override { return Add("up " + At(x, y)), consumeMouse; }
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int) override {
    return Add("double " + At(x, y)), consumeMouse;
  }
  bool OnHfcCtrlEvent(CHfcControl*, int code, int value, void*) override {
    Add("event " + std::to_string(code) + " " + std::to_string(value));
    return false;
  }
  // The last value proposed ("int ..." or "pair ..."), or "" when there is none.
  std::string Last() const {
    const std::vector<std::string> proposed = Values();
    return proposed.empty() ? std::string() : proposed.back();
  }
  // Only the values proposed, without the mouse traffic offered to the listener.
  std::vector<std::string> Values() const {
    std::vector<std::string> proposed;
    for (const std::string& line : lines)
      if (line.rfind("int ", 0) == 0 || line.rfind("pair ", 0) == 0) proposed.push_back(line);
    return proposed;
  }

  bool writeBack = true;
};

inline uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
inline uint32_t RgbOf(uint32_t argb) { return argb & 0x00FFFFFFu; }
// Every channel within `tolerance` of the expected one (tinting and blending round).
inline bool NearColour(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFFu), e = static_cast<int>((expected >> shift) & 0xFFu);
    if (a - e > tolerance || e - a > tolerance) return false;
  }
  return true;
}

// The editor's image and font caches over the generated artwork, for as long as the object lives.
class ArtworkCaches {
public:
  ArtworkCaches() {
    EXPECT_TRUE(HfcRegisterArtworkResources());
    EXPECT_TRUE(ResourceManager::Initialize());
    EXPECT_TRUE(FontManager::Initialize());
  }
  ~ArtworkCaches() {
    while (FontManager::mRefCounter > 0) FontManager::Uninitialize();
    while (ResourceManager::mRefCounter > 0) ResourceManager::Uninitialize();
  }
  CHfcBmp* Image(const char* name) { return ResourceManager::GetInstance()->LoadImage(name); }
  tagHfcBmpFontInfo* Font(const char* name) { return FontManager::mInstance->GetBmpFontInfo(name); }
};
