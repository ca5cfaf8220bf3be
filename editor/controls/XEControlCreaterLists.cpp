// The factory's selectors, pictures and browser lists: the sound selector boxes, static pictures,
// and the pick lists with their scroll bars in the browsers' colours.

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "editor/base/FontManager.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"

namespace {

// The look of one selector style. The frame picture also decides whether the selector can be built
// at all, while the font is only handed on.
struct SoundSelectorStyle {
  const char* frame;
  const char* font;
  int textMargin;
  bool stripPrefix;
  uint32_t colour;
};

constexpr uint32_t kLcdText = 0xFFFF0000u;
constexpr uint32_t kBoxText = 0xFF666666u;

// The row's position is the style number callers pass, so reordering or removing rows changes
// existing selectors; new rows belong at the end. Some rows share a picture on purpose of
// behaviour: 6 and 7, like 4 and 13, differ only in stripPrefix.
const SoundSelectorStyle kSoundSelectorStyles[] = {
    {"SoundSelector_LCD_108X13", FontManager::FontName_Geneva9, 4, false, kLcdText},
    {"SoundSelector_LCD_40X13", FontManager::FontName_Geneva9, 5, false, kLcdText},
    {"SoundSelector_LCD_65X13", FontManager::FontName_Geneva9, 2, false, kLcdText},
    {"SoundSelector_LCD_79X13", FontManager::FontName_Geneva9, 4, true, kLcdText},
    {"SoundSelector_LCD_96X13", FontManager::FontName_Geneva9, 4, true, kLcdText},
    {"SoundSelector_LCD_129X13", FontManager::FontName_Geneva9, 4, false, kLcdText},
    {"SoundSelector_LCD_139X13", FontManager::FontName_Geneva9, 4, false, kLcdText},
    {"SoundSelector_LCD_139X13", FontManager::FontName_Geneva9, 4, true, kLcdText},
    {"SoundSelector_LCD_154X13", FontManager::FontName_Geneva9, 4, false, kLcdText},
    {"SoundSelector_LCD_180X25", FontManager::FontName_HelvB11, 8, false, kLcdText},
    {"SoundSelector_Box_Tiny", FontManager::FontName_Geneva9, 4, true, kBoxText},
    {"SoundSelector_Box_79X13", FontManager::FontName_Geneva9, 2, true, kBoxText},
    {"SoundSelector_Box_94x11", FontManager::FontName_Geneva9, 0, true, kBoxText},
    {"SoundSelector_LCD_96X13", FontManager::FontName_Geneva9, 4, false, kLcdText},
};
// Taken from the array itself, so a new row becomes a valid style without further change. With 14
// rows, styles 0 to 13 are accepted.
constexpr int kSoundSelectorStyleCount =
    static_cast<int>(sizeof(kSoundSelectorStyles) / sizeof(kSoundSelectorStyles[0]));

// The browsers' colours: blue (programs), red (combinations), green (parameters).
struct BrowserColours {
  const char* verticalSwitches;
  // The thumb colour is also the selection colour of a list of the same type, which keeps a list
  // and its scroll bar matched.
  uint32_t thumb, track;
};
// Indexed by the type argument of both ScrollBar and ListControl, so the order of the rows is part
// of their interface.
const BrowserColours kBrowserColours[] = {
    {"Scrollbar_Blue_Vertical_IncDec", 0xFF6178C2u, 0xFF07080Fu},
    {"Scrollbar_Red_Vertical_IncDec", 0xFFC0543Eu, 0xFF190B08u},
    {"Scrollbar_Param_Vertical_IncDec", 0xFF89AD51u, 0xFF13170Bu},
};
constexpr int kBrowserCount = static_cast<int>(sizeof(kBrowserColours) / sizeof(kBrowserColours[0]));

}  // namespace

// --- Records ------------------------------------------------------------------------------------------

bool XEControlCreaterRecords::SoundSelector(const XEControlCreater& factory, int x, int y, int kind, int style,
                                            SXESoundSelector& out) {
  out = SXESoundSelector{};
  // The style is a signed index into the table, so both ends are checked before the row is read.
  if (style < 0 || style >= kSoundSelectorStyleCount) return false;
  const SoundSelectorStyle& look = kSoundSelectorStyles[style];
  // Stored as passed; unlike the style, the kind is not checked here.
  out.kind = kind;
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.frameBmp = Image(look.frame);
  out.backBmp = factory.GetBackground();
  out.backX = x;
  out.backY = y;
  out.font = Font(look.font);
  out.textMargin = look.textMargin;
  out.stripPrefix = look.stripPrefix;
  out.textColor = look.colour;
  // A missing frame is reported only after the other fields are set, so a filled-looking record is
  // no sign of success; go by the return value.
  return out.frameBmp != nullptr;  // the selector's size
}

// A width or height of 0 means "take it from the picture", and each is decided on its own. For a
// 64 x 32 picture, w = 0 and h = 20 give 64 x 20.
bool XEControlCreaterRecords::StaticBmp(const XEControlCreater& factory, int x, int y, int w, int h,
                                        const std::string& imageName, SXEStaticBmp& out) {
  out = SXEStaticBmp{};
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.bmp = Image(imageName);
  out.width = w;
  out.height = h;
  // Guards the two reads of the picture below. When both sizes are given, a missing picture is
  // accepted and the record carries a null bitmap.
  if ((w == 0 || h == 0) && !out.bmp) return false;
  if (w == 0) out.width = out.bmp->m_width;
  if (h == 0) out.height = out.bmp->m_height;
  return true;
}

bool XEControlCreaterRecords::ScrollBar(const XEControlCreater& factory, int x, int y, int length, int orientation,
                                        int type, tagMMPCtrlScrollBarParam& out) {
  out = tagMMPCtrlScrollBarParam{};
  // Orientation is 0 for horizontal and 1 for vertical. Other values are refused here, so the else
  // branch below can only mean vertical.
  if (type < 0 || type >= kBrowserCount || orientation < 0 || orientation > 1) return false;
  const bool horizontal = orientation == 0;
  const BrowserColours& look = kBrowserColours[type];
  // Only the blue browser has horizontal switch pictures; the others always use their vertical ones.
  out.switchBmp = Image(horizontal && type == 0 ? "Scrollbar_Blue_Horizontal_IncDec" : look.verticalSwitches);
  // The bar's thickness is read from this picture, so nothing can be built without it.
  if (!out.switchBmp) return false;
  out.x = x;
  out.y = y;
  out.thumbColor = look.thumb;
  out.trackColor = look.track;
  out.spareColor = 0;
  if (horizontal) {
    out.vertical = 0;
    out.width = length;
    // The thickness is a quarter of the picture's height: 44 pixels would give a bar 11 high. A
    // vertical bar takes the picture's full width instead.
    out.height = out.switchBmp->m_height / 4;
    // The insets lie across the bar's thickness: top and bottom here, left and right for a
    // vertical bar. The other pair stays as the reset above left it.
    out.insetTop = 2;
    out.insetBottom = 2;
  } else {
    out.vertical = 1;
    out.width = out.switchBmp->m_width;
    out.height = length;
    out.insetLeft = 2;
    out.insetRight = 2;
  }
  out.backBmp = factory.GetBackground();
  out.backSrcX = x;
  out.backSrcY = y;
  // No content length is passed in, so the bar starts with this minimal range.
  out.minimum = 0;
  out.maximum = 1;
  out.pageSize = 1;
  return true;
}

bool XEControlCreaterRecords::ListControl(const XEControlCreater& factory, int x, int y, int w, int h, int type,
                                          int columns, int rows, bool columnMajor, tagMMPCtrlListParamEx& out) {
  out = tagMMPCtrlListParamEx{};
  tagHfcBmpFontInfo* font = Font(FontManager::FontName_Geneva9_for_Controls);
  // The font strip is the one thing a list cannot do without; the background is handed on
  // unchecked.
  if (!font || !font->strip) return false;
  out.x = x;
  out.y = y;
  out.width = w;
  out.height = h;
  out.backX = x;
  out.backY = y;
  out.backBmp = factory.GetBackground();
  out.fontBmp = font->strip;
  out.selectedFontBmp = nullptr;
  out.disabledFontBmp = nullptr;
  out.glyphWidth = 0;
  out.glyphHeight = 0;
  out.maxItems = 0;
  // Columns and rows are passed through without a check or any comparison with w and h.
  out.columns = columns;
  out.rows = rows;
  out.marginX = 1;
  out.marginY = 0;
  out.textX = 0;
  out.textY = 0;
  out.columnMajor = columnMajor ? 1 : 0;
  out.multiSelect = 0;
  out.drag = 0;
  out.reserved = 0;
  out.showIcon = 0;
  // An unknown type is not refused, as it is for a scroll bar; the list then gets selection colour
  // 0. Type 1 gives 0xFFC0543E, the thumb colour of the red scroll bar.
  out.selectColor = type >= 0 && type < kBrowserCount ? kBrowserColours[type].thumb : 0;
  out.holdColor = 0xFFFFFFFFu;
  out.dropTargetColor = 0xFFFFFFFFu;
  out.proportionalFont = 1;
  out.fontInfo = font;
  out.textColor = 0xFFFFFFFFu;
  return true;
}

// --- Operations --------------------------------------------------------------------------------------

XESoundSelector* XEControlCreater::CreateSoundSelector(int x, int y, int kind, int style, int id, int secondId) {
  SXESoundSelector param;
  if (!XEControlCreaterRecords::SoundSelector(*this, x, y, kind, style, param))
    return XEControlCreaterRecords::Refuse("sound selector");
  auto* selector = new XESoundSelector();
  // The selector takes a second id from the caller, where the other controls created here pass 0.
  selector->Create(&param, id, secondId);
  selector->SetDisabledAlpha(kDisabledAlpha);
  return selector;
}

XEStaticBmp* XEControlCreater::CreateStaticBmp(int x, int y, int w, int h, const std::string& imageName, int id) {
  SXEStaticBmp param;
  // Fails only when a size was left at 0 and the picture to take it from is missing.
  if (!XEControlCreaterRecords::StaticBmp(*this, x, y, w, h, imageName, param))
    return XEControlCreaterRecords::Refuse("static picture");
  auto* picture = new XEStaticBmp();
  picture->Create(&param, id, 0);
  picture->SetDisabledAlpha(kDisabledAlpha);
  return picture;
}

CMMPCtrlScrollBar* XEControlCreater::CreateScrollBar(int x, int y, int length, int orientation, int type, int id) {
  tagMMPCtrlScrollBarParam param;
  // Refused for an unknown type or orientation as well as for a missing switch picture, so callers
  // have to expect null.
  if (!XEControlCreaterRecords::ScrollBar(*this, x, y, length, orientation, type, param))
    return XEControlCreaterRecords::Refuse("scroll bar");
  auto* bar = new CMMPCtrlScrollBar();
  bar->Create(&param, id, 0);
  bar->SetDisabledAlpha(kDisabledAlpha);
  return bar;
}

CMMPCtrlList* XEControlCreater::CreateListControl(int x, int y, int w, int h, int type, int columns, int rows,
                                                  bool columnMajor, int id) {
  tagMMPCtrlListParamEx param;
  // Only a missing font leads to a refusal here; an unknown type still produces a list.
  if (!XEControlCreaterRecords::ListControl(*this, x, y, w, h, type, columns, rows, columnMajor, param))
    return XEControlCreaterRecords::Refuse("list");
  auto* list = new CMMPCtrlList();
  list->CreateEx(&param, id, 0);
  list->SetFocusColor(0);
  list->SetDisabledAlpha(kDisabledAlpha);
  return list;
}
