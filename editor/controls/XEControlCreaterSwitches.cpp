// The factory's switches: picture switches and check boxes, switches with a label, the slide
// switches, and the drop-down lists and drop-down switch, which are labelled switches too.

#include <string>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "editor/base/FontManager.h"
#include "gui/CHfcBmp.h"

namespace {

// One look of the drop-down list. A row's index in the table below is the style number callers
// pass, so rows may be appended but not moved.
struct DropdownStyle {
  const char* skin;
  const char* font;
  uint32_t colour;
  int hAlign, hOffset;
  int rightMargin;
  bool twoPictures;  // a switch skin: the list is half its height
};

// Looked up by position: style 0 is the 154-pixel list, 10 the blue browser list, 11 and 12 the
// two-picture switch skins, 13 and 14 the last two rows. The colours carry their alpha in the top
// byte, here FF for opaque.
const DropdownStyle kDropdownStyles[] = {
    {"DropdownList_154X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_129X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_115X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_108X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_96X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_80X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_65X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_40X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_37X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_31X13", FontManager::FontName_Geneva9, 0xFFFF0000u, 0, 13, 0, false},
    {"DropdownList_BlueBrowser", FontManager::FontName_HelvB11, 0xFF6178C2u, 0, 3, 22, false},
    {"DropdownSwitch_BlueBrowser", FontManager::FontName_HelvB11, 0xFF6178C2u, 1, 2, 22, true},
    {"DropdownSwitch_RedBrowser", FontManager::FontName_HelvB11, 0xFFC0543Eu, 1, 2, 22, true},
    {"DropdownList_Cat_137X13", FontManager::FontName_Geneva9, 0xFF0000FFu, 0, 13, 0, false},
    {"DropdownList_Bank_25X13", FontManager::FontName_Geneva9, 0xFF0000FFu, 0, 13, 0, false},
};
// Taken from the table, so an appended row passes DropdownList's range check without another edit.
constexpr int kDropdownStyleCount = static_cast<int>(sizeof(kDropdownStyles) / sizeof(kDropdownStyles[0]));

struct BrowserLook {
  const char* skin;
  uint32_t colour;
};
// Indexed by `type`, 0 to 2. The bound is a literal in DropdownListSwitch, so a further row needs
// that raised too. The first two rows repeat the skins and colours of styles 11 and 12, and a
// change to one table does not reach the other.
const BrowserLook kDropdownSwitchTypes[] = {
    {"DropdownSwitch_BlueBrowser", 0xFF6178C2u},
    {"DropdownSwitch_RedBrowser", 0xFFC0543Eu},
    {"DropdownSwitch_ParamBrowser", 0xFF89AD51u},
};

// Labels start empty: the page sets their text.
constexpr const char* kNoText = "";

// The switch part every switch record shares: placed at (x, y) + `originX/Y`, its back read from
// (x, y), one picture per state of the skin's height / states. False without the skin or a state.
bool FillSwitch(const XEControlCreater& factory, int x, int y, int originX, int originY, CHfcBmp* skin, int states,
                tagHfcCtrlSwitchParamEx& out) {
  // Tested before anything is written: the height below reads the skin and divides by the states.
  if (!skin || states < 1) return false;
  out.x = originX + x;
  out.y = originY + y;
  out.width = 0;
  // Integer division: a 60-pixel skin with three states gives 20 a picture, and a remainder is
  // dropped (61 gives 20 as well).
  out.height = skin->m_height / states;
  out.bmp = skin;
  out.backBmp = factory.GetBackground();
  // The background is addressed in page coordinates, so the origin stays out: with origin 100 and
  // x 5 the control sits at 105 but reads its back from 5.
  out.backSrcX = x;
  out.backSrcY = y;
  out.states = states;
  out.onePerState = true;
  // No disabled picture is announced; the create methods set a disabled alpha on the control
  // instead.
  out.hasDisabledFrame = false;
  return true;
}

// A template because the two slide switches have separate record types; it needs only that they
// share these field names. Unlike FillSwitch it clears the record, loads the skin and adds the
// factory's origin itself.
template <typename SlideParam>
bool FillSlideSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin, int positions,
                     SlideParam& out) {
  out = SlideParam{};
  CHfcBmp* strip = XEControlCreaterRecords::Image(skin);
  if (!strip || positions < 1) return false;
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.width = 0;
  out.height = strip->m_height / positions;
  out.stripBmp = strip;
  out.backBmp = factory.GetBackground();
  out.backX = x;
  out.backY = y;
  out.positions = positions;
  return true;
}

}  // namespace

// --- Records ------------------------------------------------------------------------------------------

bool XEControlCreaterRecords::Switch(const XEControlCreater& factory, int x, int y, const std::string& skin, int states,
                                     tagHfcCtrlSwitchParamEx& out) {
  out = tagHfcCtrlSwitchParamEx{};
  return FillSwitch(factory, x, y, factory.GetOriginX(), factory.GetOriginY(), Image(skin), states, out);
}

// Fills the text fields itself and leaves the switch part to FillSwitch, which does not touch
// them. The result is FillSwitch's alone: it depends on the skin and the states, not on the font.
bool XEControlCreaterRecords::TextSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin,
                                         int states, tagHfcBmpFontInfo* font, unsigned int colour, int hAlign,
                                         int xOffset, int yOffset, tagHfcCtrlTextSwitchParam& out) {
  out = tagHfcCtrlTextSwitchParam{};
  out.font = font;
  out.text = kNoText;
  out.color = colour;
  out.alignH = hAlign;
  out.offsetH = xOffset;
  out.alignV = 1;
  out.offsetV = yOffset;
  return FillSwitch(factory, x, y, factory.GetOriginX(), factory.GetOriginY(), Image(skin), states, out);
}

bool XEControlCreaterRecords::SlideSwitch(const XEControlCreater& factory, int x, int y, const std::string& skin,
                                          int positions, tagHfcCtrlSlideSwitchParam& out) {
  return FillSlideSwitch(factory, x, y, skin, positions, out);
}

bool XEControlCreaterRecords::HorizontalSlideSwitch(const XEControlCreater& factory, int x, int y,
                                                    const std::string& skin, int positions,
                                                    tagHfcCtrlHorizontalSlideSwitchParam& out) {
  return FillSlideSwitch(factory, x, y, skin, positions, out);
}

// Sets values that hold for every style, then overlays the style's row of the table. Only a
// two-picture style needs its skin at this point; a one-picture style returns true without it,
// since no height is read from it here.
bool XEControlCreaterRecords::DropdownList(const XEControlCreater& factory, int x, int y, int style,
                                           SXEDropdownListParam& out) {
  out = SXEDropdownListParam{};
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.backBmp = factory.GetBackground();
  out.backSrcX = x;
  out.backSrcY = y;
  // One state with one picture: the list's Draw then stays on picture 0, pressed or not.
  out.states = 1;
  out.onePerState = true;
  out.text = kNoText;
  out.font = Font(FontManager::FontName_Geneva9);
  out.alignH = 0;
  out.alignV = 1;
  out.offsetV = 0;
  out.textRightMargin = 0;
  // Other styles have no skin: the list's Create refuses them.
  if (style < 0 || style >= kDropdownStyleCount) return true;
  const DropdownStyle& look = kDropdownStyles[style];
  out.bmp = Image(look.skin);
  out.font = Font(look.font);
  out.color = look.colour;
  out.alignH = look.hAlign;
  out.offsetH = look.hOffset;
  out.textRightMargin = look.rightMargin;
  // The skin holds two pictures one above the other: a 44-pixel skin makes a list 22 high.
  if (look.twoPictures) {
    if (!out.bmp) return false;  // the height is read from it
    out.height = out.bmp->m_height / 2;
  }
  return true;
}

// Calls FillSwitch with an origin of 0, so this record keeps (x, y) as given, while the other
// records add the factory's origin.
bool XEControlCreaterRecords::DropdownListSwitch(const XEControlCreater& factory, int x, int y, int type, int hAlign,
                                                 SXEDropdownListSwitchParam& out) {
  out = SXEDropdownListSwitchParam{};
  if (type < 0 || type > 2) return false;
  out.font = Font(FontManager::FontName_HelvB11);
  out.text = kNoText;
  out.color = kDropdownSwitchTypes[type].colour;
  out.alignH = hAlign;
  out.offsetH = 4;
  out.alignV = 0;
  out.offsetV = 4;
  out.arrowWidth = 22;
  return FillSwitch(factory, x, y, 0, 0, Image(kDropdownSwitchTypes[type].skin), 2, out);
}

// --- Operations --------------------------------------------------------------------------------------

CHfcCtrlSwitch* XEControlCreater::CreateSwitch(int x, int y, const std::string& skin, int states, int id,
                                               int secondId) {
  // The record is completed before the control is allocated, so a refusal has nothing to free.
  // Refuse logs the name and returns a null that converts to the control's pointer type.
  tagHfcCtrlSwitchParamEx param;
  if (!XEControlCreaterRecords::Switch(*this, x, y, skin, states, param))
    return XEControlCreaterRecords::Refuse("switch");
  auto* control = new CHfcCtrlSwitch();
  control->CreateEx(&param, id, secondId);
  control->SetMinIntValue(0, true);
  // The value is the state number, so four states give the range 0 to 3.
  control->SetMaxIntValue(states - 1, true);
  control->SetDisabledAlpha(kDisabledAlpha);
  return control;
}

// A two-state switch with a fixed skin: its value runs from 0 to 1, and the result is null when
// that skin is missing.
CHfcCtrlSwitch* XEControlCreater::CreateCheckBox(int x, int y, int id, int secondId) {
  return CreateSwitch(x, y, "Switch_CheckBox", 2, id, secondId);
}

CHfcCtrlSwitch* XEControlCreater::CreateSwitch(int x, int y, int id, int secondId) {
  return CreateCheckBox(x, y, id, secondId);
}

CHfcCtrlTextSwitch* XEControlCreater::CreateTextSwitch(int x, int y, const std::string& skin, int states,
                                                       unsigned int colour, int id, int yOffset) {
  // Centred, one pixel in from the centre, in the parameter label font.
  return CreateTextSwitch(x, y, skin, states, FontManager::FontName_HelvB11, colour, id, 1, yOffset, 1);
}

CHfcCtrlTextSwitch* XEControlCreater::CreateTextSwitch(int x, int y, const std::string& skin, int states,
                                                       const std::string& fontName, unsigned int colour, int id,
                                                       int xOffset, int yOffset, int hAlign) {
  tagHfcCtrlTextSwitchParam param;
  tagHfcBmpFontInfo* font = XEControlCreaterRecords::Font(fontName.c_str());
  if (!XEControlCreaterRecords::TextSwitch(*this, x, y, skin, states, font, colour, hAlign, xOffset, yOffset, param))
    return XEControlCreaterRecords::Refuse("text switch");
  auto* control = new CHfcCtrlTextSwitch();
  control->Create(&param, id, 0);
  control->SetMinIntValue(0, true);
  control->SetMaxIntValue(states - 1, true);
  control->SetDisabledAlpha(kDisabledAlpha);
  return control;
}

// The number of positions reaches the control through the record alone; unlike for the switches,
// no minimum or maximum is set here.
CHfcCtrlSlideSwitch* XEControlCreater::CreateSlideSwitch(int x, int y, const std::string& skin, int positions, int id) {
  tagHfcCtrlSlideSwitchParam param;
  if (!XEControlCreaterRecords::SlideSwitch(*this, x, y, skin, positions, param))
    return XEControlCreaterRecords::Refuse("slide switch");
  auto* control = new CHfcCtrlSlideSwitch();
  control->Create(&param, id, 0);
  control->SetDisabledAlpha(kDisabledAlpha);
  return control;
}

CHfcCtrlHorizontalSlideSwitch* XEControlCreater::CreateHorizontalSlideSwitch(int x, int y, const std::string& skin,
                                                                             int positions, int id) {
  tagHfcCtrlHorizontalSlideSwitchParam param;
  if (!XEControlCreaterRecords::HorizontalSlideSwitch(*this, x, y, skin, positions, param))
    return XEControlCreaterRecords::Refuse("slide switch");
  auto* control = new CHfcCtrlHorizontalSlideSwitch();
  control->Create(&param, id, 0);
  control->SetDisabledAlpha(kDisabledAlpha);
  return control;
}

// Null only for a two-picture style whose skin is missing, the one case DropdownList refuses.
// Create's result is not passed on.
XEDropdownList* XEControlCreater::CreateDropdownList(int x, int y, int style, int id) {
  SXEDropdownListParam param;
  if (!XEControlCreaterRecords::DropdownList(*this, x, y, style, param))
    return XEControlCreaterRecords::Refuse("drop-down list");
  auto* list = new XEDropdownList();
  // Both before Create, which keeps them.
  list->SetFocusColor(0);
  list->SetDisabledAlpha(kDisabledAlpha);
  list->Create(&param, id, 0);
  return list;
}

// `type` picks the skin and the colour; null outside 0 to 2 or when the skin is missing.
XEDropdownListSwitch* XEControlCreater::CreateDropdownListSwitch(int x, int y, int type, int hAlign, int id) {
  SXEDropdownListSwitchParam param;
  if (!XEControlCreaterRecords::DropdownListSwitch(*this, x, y, type, hAlign, param))
    return XEControlCreaterRecords::Refuse("drop-down switch");
  auto* control = new XEDropdownListSwitch();
  control->Create(&param, id, 0);
  control->SetDisabledAlpha(kDisabledAlpha);
  return control;
}
