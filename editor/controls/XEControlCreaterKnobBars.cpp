// The factory's value controls: the knob, the horizontal value bars in their fixed widths, the
// zone slope bar and the MIDI activity indicator.

#include <bit>
#include <cstdint>
#include <cstdio>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "editor/base/FontManager.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"

namespace {

// The knob's ring: a 37-pixel image whose arc runs clockwise from about 228.5 degrees down to
// about -47 degrees. The angles are given by their single-precision bits, which the decimal
// forms (3.9880764, -0.8203046) do not round to exactly.
constexpr float kKnobCenter = 18.0f;
// Centre 18 plus radius 18 reaches 36, the last pixel of the 37-pixel image, so centre, radius and
// picture size have to change together.
constexpr float kKnobRadius = 18.0f;
constexpr float kKnobStartAngle = std::bit_cast<float>(0x407F3CA5u);
constexpr float kKnobEndAngle = std::bit_cast<float>(0xBF51FF7Cu);
constexpr float kKnobHalfWidth = 0.05f;

// One row describes the look of one exact bar width. The two names are looked up in the image
// cache when a record is built, and the numbers go into the record unchanged. Rows without a value
// display keep digits and display position at 0.
struct ValueBarWidth {
  int width;
  const char* frame;
  bool shown;
  int digits;
  int dispX, dispY;
  const char* bar;
  // In most rows the bar is narrower than the frame by the 2-pixel inset on both sides plus the
  // space for the digits. Width 67 has no digits, so 67 - 4 leaves 63.
  int barWidth, barHeight;
};

// Width 146 shows four digits although its frame is drawn for five.
constexpr ValueBarWidth kValueBarWidths[] = {
    {30, "HorizontalValueBarBack_30X10_0C", false, 0, 0, 0, "HorizontalValueBar_30X10", 26, 8},
    {39, "HorizontalValueBarBack_39X4_0C", false, 0, 0, 0, "HorizontalValueBar_39X4", 35, 3},
    {40, "HorizontalValueBarBack_39X6_0C", false, 0, 0, 0, "HorizontalValueBar_39X4", 35, 4},
    {67, "HorizontalValueBarBack_67X13_0C", false, 0, 0, 0, "HorizontalValueBar", 63, 0},
    {88, "HorizontalValueBarBack_96X13_5C", true, 5, 63, 2, "HorizontalValueBar", 55, 0},
    {96, "HorizontalValueBarBack_96X13_4C", true, 4, 71, 2, "HorizontalValueBar", 63, 0},
    {103, "HorizontalValueBarBack_103X13", true, 5, 71, 2, "HorizontalValueBar", 63, 0},
    {146, "HorizontalValueBarBack_154X13_5C", true, 4, 121, 2, "HorizontalValueBar", 113, 0},
    {154, "HorizontalValueBarBack_154X13_4C", true, 4, 129, 2, "HorizontalValueBar", 121, 0},
};
// Widths without a row end up here instead of being refused. Such a bar still gets the common bar
// picture, but its bar size and digit count are 0.
constexpr ValueBarWidth kOtherValueBarWidth = {0, "", true, 0, 0, 0, "HorizontalValueBar", 0, 0};

// The match is exact, with no rounding to a neighbour: 96 finds its row, while 95 gets the
// fallback. The result refers to constants that live as long as the program, so callers may hold
// on to the reference.
const ValueBarWidth& FindValueBarWidth(int w) {
  for (const ValueBarWidth& row : kValueBarWidths)
    if (row.width == w) return row;
  return kOtherValueBarWidth;
}

// Counts the frames handed to the control. The strip holds one more, so the frame height is found
// by dividing by this number plus one.
constexpr int kMIDIIndicatorFrames = 5;
constexpr int kMIDIIndicatorFrameMs = 50;

}  // namespace

// --- Records ------------------------------------------------------------------------------------------

bool XEControlCreaterRecords::Knob(const XEControlCreater& factory, int x, int y, int min, int max, int originValue,
                                   int textLength, tagZ62lKnobParamEx& out) {
  // Clearing the record first means a refusal leaves no values from an earlier use.
  out = tagZ62lKnobParamEx{};
  CHfcBmp* ring = Image("Knob_Meter");
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9_for_Controls);
  // The ring is read for its size and the font for its glyph strip just below, so both are checked
  // before use. The ring's back picture is only handed on and may be null.
  if (!ring || !font || !font->strip) return false;
  // The origin shifts the control but not its background offset. With an origin of (10, 20) and x
  // = 5, the knob sits at 15 while backX stays 5.
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.width = ring->m_width;
  out.height = ring->m_height;
  out.backX = x;
  out.backY = y;
  out.backBmp = factory.GetBackground();
  out.minValue = min;
  out.maxValue = max;
  out.originValue = originValue;
  out.pixelsPerStep = 0;
  out.centerX = kKnobCenter;
  out.centerY = kKnobCenter;
  out.radius = kKnobRadius;
  out.startAngle = kKnobStartAngle;
  out.endAngle = kKnobEndAngle;
  out.halfWidth = kKnobHalfWidth;
  out.backColor = 0;
  out.secondColor = 0xFFFFFFFFu;
  out.modColor = 0xFF00FFFFu;
  out.modMarkColor = 0xFFFFFF00u;
  out.ringBmp = ring;
  out.ringBackBmp = Image("Knob_MeterBack");
  out.ringX = 0;
  out.ringY = 0;
  out.glyphWidth = 0;
  out.glyphHeight = 0;
  out.glyphBmp = font->strip;
  // The value text is centred under the ring: three pixels per character either side of 19.
  out.textX = 19 - 3 * textLength;
  // For three characters the text starts at 19 - 9 = 10, for four at 19 - 12 = 7.
  out.textY = 15;
  out.textLength = textLength;
  out.dragStep = 1.0f;
  out.fineDragStep = 0.1f;
  out.keyStep = 1;
  out.proportional = true;
  out.font = font;
  out.textColor = 0xFF666666u;
  return true;
}

// Fills the bar's record from the row for w and from the value range. Only a missing font makes it
// fail; an unlisted width or a missing picture does not.
bool XEControlCreaterRecords::HorizontalValueBar(const XEControlCreater& factory, int x, int y, int w, int min, int max,
                                                 int originValue, bool minImage,
                                                 tagXBCtrlHorizontalValueBarParamEx2& out) {
  out = tagXBCtrlHorizontalValueBarParamEx2{};
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9);
  if (!font || !font->strip) return false;
  const ValueBarWidth& look = FindValueBarWidth(w);
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  // The requested width is not stored in the record. It only selects the row, and the row supplies
  // the bar size and the pictures.
  out.width = 0;
  out.height = 0;
  out.backSrcX = x;
  out.backSrcY = y;
  out.backBmp = factory.GetBackground();
  out.barX = 2;
  out.barY = 1;
  out.barWidth = look.barWidth;
  out.barHeight = look.barHeight;
  out.barBmp = Image(look.bar);
  out.dispX = look.dispX;
  out.dispY = look.dispY;
  out.dispWidth = 0;
  out.dispHeight = 0;
  out.digits = look.digits;
  out.charWidth = 0;
  out.charHeight = 0;
  out.fontBmp = font->strip;
  out.minValue = min;
  out.maxValue = max;
  // A range symmetric about 0 grows from the middle; one that ends at 0 counts as signed.
  const bool symmetric = static_cast<int64_t>(max) == -static_cast<int64_t>(min);
  // The comparison above is done in 64 bits because negating the smallest int would overflow. The
  // flag is 1 for -64..64 and for -64..0, but 0 for -64..63, which is neither symmetric nor ends
  // at 0, and 0 for 0..127.
  out.signedFlag = min < 0 && max >= 0 && (max == 0 || symmetric) ? 1 : 0;
  // The caller's originValue counts only when the range crosses 0 unevenly. For 0..127 the origin
  // is 0, for -64..0 it is -64 and for -64..64 it is 0; for -64..63 the passed value is used.
  if (min >= 0 || max <= 0)
    out.originValue = min;
  else
    out.originValue = symmetric ? 0 : originValue;
  out.dispDragScale = 1.0f;
  out.dragResolution = 10.0f;
  out.fineDispStep = 1.0f;
  out.spare = 0;
  out.proportional = true;
  out.font = font;
  out.textColor = 0xFF666666u;
  out.dispShown = look.shown;
  out.minImage = minImage;
  out.frameBmp = Image(look.frame);
  return true;
}

// Reads nothing from its pictures, so it has no reason to fail and returns true even when one of
// them is null.
bool XEControlCreaterRecords::ZoneSlopeBar(const XEControlCreater& factory, int x, int y, int width,
                                           tagQ5CtrlZoneSlopeBarParam& out) {
  out = tagQ5CtrlZoneSlopeBarParam{};
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.width = width;
  out.height = 0;
  out.backX = 0;
  out.backY = 0;
  out.backBmp = Image("ZoneSlopeBarBack");  // the bar brings its own background
  out.barX = 0;
  out.barY = 0;
  out.barWidth = width;
  out.barHeight = 0;
  out.zoneBmp = Image("ZoneBar");
  out.slopeBmp = Image("SlopeBar");
  out.needleColorInside = 0xFF003983u;
  out.needleColorOutside = 0xFFDB0330u;
  // The same limits are set again on the finished control in CreateZoneSlopeBar, so a change here
  // needs one there too.
  out.minimum = 0;
  out.maximum = 127;
  out.dragUnit = 10.0f;
  return true;
}

// The index counts from 0 but the picture names count from 1: index 0 gives
// "MidiIndicatorNum01Sw", and index 9 with the alternate look gives "MidiIndicatorNum10Sw_s". Even
// the longest int fits the 48-byte buffer.
std::string XEControlCreaterRecords::MIDIIndicatorImageName(int index, bool alternate) {
  char name[48];
  std::snprintf(name, sizeof name, "MidiIndicatorNum%02dSw%s", index + 1, alternate ? "_s" : "");
  return name;
}

bool XEControlCreaterRecords::MIDIIndicator(const XEControlCreater& factory, int x, int y, int index, bool alternate,
                                            tagMMPCtrlFlashParam& out) {
  out = tagMMPCtrlFlashParam{};
  CHfcBmp* strip = Image(MIDIIndicatorImageName(index, alternate));
  // An index without a picture is caught here, since the index itself has no range check. The
  // strip is needed for the size.
  if (!strip) return false;
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  // The strip holds the dark frame, the lit levels and the disabled look.
  out.width = strip->m_width;
  // Frames are stacked vertically, six in all, so a strip 60 pixels high gives frames of 10. The
  // division drops any remainder.
  out.height = strip->m_height / (kMIDIIndicatorFrames + 1);
  out.stripBmp = strip;
  out.backX = x;
  out.backY = y;
  out.backBmp = factory.GetBackground();
  out.frameCount = kMIDIIndicatorFrames;
  out.secondCount = kMIDIIndicatorFrames;
  out.frameTime = kMIDIIndicatorFrameMs;
  // Written out by hand, one entry per frame, so it does not follow a change of
  // kMIDIIndicatorFrames.
  out.levels = {0, 1, 2, 3, 4};
  return true;
}

// --- Operations --------------------------------------------------------------------------------------

XEKnob* XEControlCreater::CreateKnob(int x, int y, int min, int max, int originValue, bool /*reserved*/, int textLength,
                                     int id) {
  tagZ62lKnobParamEx param;
  // Refuse returns a nullptr_t, which converts to whatever pointer type the operation returns, so
  // all operations can share it.
  if (!XEControlCreaterRecords::Knob(*this, x, y, min, max, originValue, textLength, param))
    return XEControlCreaterRecords::Refuse("knob");
  // Allocated only once the record is complete, so the refusal path has nothing to free.
  auto* knob = new XEKnob();
  knob->CreateEx(&param, id, 0);
  knob->SetFocusColor(0);
  return knob;
}

CXBCtrlHorizontalValueBar* XEControlCreater::CreateHorizontalValueBar(int x, int y, int min, int max, int originValue,
                                                                      int id, bool minImage) {
  // Width 96 selects the row with a four-digit display and a 63-pixel bar.
  return CreateHorizontalValueBar(x, y, 96, min, max, originValue, id, minImage);
}

CXBCtrlHorizontalValueBar* XEControlCreater::CreateHorizontalValueBar(int x, int y, int w, int min, int max,
                                                                      int originValue, int id, bool minImage) {
  tagXBCtrlHorizontalValueBarParamEx2 param;
  if (!XEControlCreaterRecords::HorizontalValueBar(*this, x, y, w, min, max, originValue, minImage, param))
    return XEControlCreaterRecords::Refuse("value bar");
  auto* bar = new CXBCtrlHorizontalValueBar();
  // The bar's own text selection colour is the factory's (0x2B0000FF) already.
  bar->CreateEx2(&param, id, 0);
  bar->SetFocusColor(0);
  bar->SetDisabledAlpha(kDisabledAlpha);
  return bar;
}

Z62ZoneSlopeBar* XEControlCreater::CreateZoneSlopeBar(int x, int y, int id, int width) {
  tagQ5CtrlZoneSlopeBarParam param;
  // The result can be ignored because this builder has no failing path.
  XEControlCreaterRecords::ZoneSlopeBar(*this, x, y, width, param);
  auto* bar = new Z62ZoneSlopeBar();
  bar->Create(&param, id, 0);
  bar->SetMouseDownCursorId(10);
  bar->SetParamSlopeMin(0, true);
  bar->SetParamSlopeMax(127, true);
  bar->SetParamZoneMin(0, true);
  bar->SetParamZoneMax(127, true);
  bar->SetDisabledAlpha(kDisabledAlpha);
  return bar;
}

CMMPCtrlFlash* XEControlCreater::CreateMIDIIndicator(int x, int y, int index, int id, bool alternate) {
  tagMMPCtrlFlashParam param;
  if (!XEControlCreaterRecords::MIDIIndicator(*this, x, y, index, alternate, param))
    return XEControlCreaterRecords::Refuse("MIDI indicator");
  // No disabled alpha is set here, unlike for the bars; the strip has its own disabled frame.
  auto* light = new CMMPCtrlFlash();
  light->Create(&param, id, 0);
  return light;
}
