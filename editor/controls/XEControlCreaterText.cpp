// The factory's text controls: labels in the page fonts and the framed text entry fields, whose
// skins come in fixed sizes.

#include <cstddef>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"
#include "platform/HfcSystem.h"

namespace {

struct EditSize {
  int width, height;
  const char* skin;
  int maxChars;
};

// The first row of the exact size wins.
constexpr EditSize kEditSizes[] = {
    {23, 13, "EditText_23X13", 1},    {37, 13, "EditText_37X13", 5},    {40, 13, "EditText_40X13", 6},
    {48, 13, "EditText_48X13", 10},   {53, 13, "EditText_53X13", 11},   {70, 13, "EditText_70X14", 14},
    {96, 13, "EditText_96X13", 16},   {114, 13, "EditText_114X13", 19}, {154, 13, "EditText_154X13", 25},
    {164, 16, "EditText_164X16", 27},
};

// Null for a size not in the table. The pointer goes into the static table, so it stays valid and
// is not freed.
const EditSize* FindEditSize(int w, int h) {
  for (const EditSize& size : kEditSizes)
    if (size.width == w && size.height == h) return &size;
  return nullptr;
}

struct LabelKind {
  const char* font;
  uint32_t colour;
};

// Indexed by the label kind, 0 to 6; a row's place is its number. Kinds 5 and 6 look the same.
const LabelKind kLabelKinds[] = {
    {FontManager::FontName_ParamValue, 0xFF808080u}, {FontManager::FontName_CategoryLabel, 0xFF666666u},
    {FontManager::FontName_ParamLabel, 0xFF666666u}, {FontManager::FontName_Geneva10_for_Label, 0xFF666666u},
    {FontManager::FontName_ParamLabel, 0xFF808080u}, {FontManager::FontName_ParamValue, 0xFF666666u},
    {FontManager::FontName_ParamValue, 0xFF666666u},
};
constexpr int kLabelKindCount = static_cast<int>(sizeof(kLabelKinds) / sizeof(kLabelKinds[0]));
// For a kind outside the table. CreateLabel builds nothing for such a kind, because LabelFontName
// gives null for it, so this colour shows only through LabelColor itself.
constexpr uint32_t kOtherLabelColor = 0xFF909090u;

}  // namespace

// --- Shared look-ups --------------------------------------------------------------------------------

CHfcBmp* XEControlCreaterRecords::Image(const std::string& name) { return ResourceManager::LoadImageFromCache(name); }

// Null without a font manager or a name, so callers can pass LabelFontName's null straight on.
tagHfcBmpFontInfo* XEControlCreaterRecords::Font(const char* name) {
  FontManager* fonts = FontManager::mInstance;
  return fonts && name ? fonts->GetBmpFontInfo(name) : nullptr;
}

// Returns nullptr_t because that converts to any control pointer: a create method can log and
// return null in one statement.
std::nullptr_t XEControlCreaterRecords::Refuse(const char* what) {
  HfcDebugPrintf("control factory: %s not built (missing image or font, or arguments outside its tables)", what);
  return nullptr;
}

// --- Records ------------------------------------------------------------------------------------------

const char* XEControlCreaterRecords::LabelFontName(int kind) {
  return kind >= 0 && kind < kLabelKindCount ? kLabelKinds[kind].font : nullptr;
}

uint32_t XEControlCreaterRecords::LabelColor(int kind) {
  return kind >= 0 && kind < kLabelKindCount ? kLabelKinds[kind].colour : kOtherLabelColor;
}

// A 96 x 13 field takes 16 characters. A size outside the table gives 1, though TextEdit then
// refuses to build it.
int XEControlCreaterRecords::TextEditMaxChars(int w, int h) {
  const EditSize* size = FindEditSize(w, h);
  return size ? size->maxChars : 1;
}

// CreateTextEdit passes the record's width, which is 64 for a field asked for as 70 wide, so the
// test for 64 catches that size. A 96-pixel field keeps the caller's alignment, a 114-pixel one
// gets 0.
int XEControlCreaterRecords::TextEditAlignment(int width, int align) {
  return width > 100 || width == 48 || width == 53 || width == 64 ? 0 : align;
}

// Fills in the values common to the sizes, then lets the size adjust them. On false the record is
// only partly filled and must not be used.
bool XEControlCreaterRecords::TextEdit(const XEControlCreater& factory, int x, int y, int w, int h, int maxChars,
                                       tagHfcCtrlCharEditTextParamEx2& out) {
  out = tagHfcCtrlCharEditTextParamEx2{};
  out.keyStep = 0;
  out.intMax = 0;
  out.x = factory.GetOriginX() + x;
  out.y = factory.GetOriginY() + y;
  out.width = w;
  out.height = h;
  out.proportional = true;
  const char* fontName = FontManager::FontName_Geneva9;
  out.textColor = 0xFFFF0000u;
  out.cursorColor = 0xFF666666u;
  out.selectionColor = 0x2B0000FFu;
  out.backFillColor = 0;
  out.rows = 1;
  out.columns = maxChars;
  out.backBmp = factory.GetBackground();
  out.backSrcX = 2;
  out.backSrcY = 2;
  out.coarseStep = 1.0;
  // The double takes the float's value, about 0.1000000015, not the nearest double to 0.1.
  out.fineStep = static_cast<double>(0.1f);
  out.reserved2 = 1;

  // A size without a skin has no height to take (and no frame to draw): such fields are not built.
  const EditSize* size = FindEditSize(w, h);
  if (!size) return false;
  // The field asked for as 70 wide is built 64 wide; CreateTextEdit reads this width back for the
  // alignment and the inner size.
  if (size->width == 70) out.width = 64;
  if (size->width == 164) fontName = FontManager::FontName_HelvB11;
  out.frameBmp = Image(size->skin);
  out.font = Font(fontName);
  if (!out.frameBmp || !out.font || !out.font->strip) return false;
  out.fontBmp = out.font->strip;
  // h is 13 or 16 by now, since the size was found, so the skin's own height replaces it.
  if (h != 0) out.height = out.frameBmp->m_height;
  return true;
}

// --- Operations --------------------------------------------------------------------------------------

XEStaticText* XEControlCreater::CreateStaticText(int x, int y, int w, int h, const std::string& text,
                                                 tagHfcBmpFontInfo* font, unsigned int colour, int hAlign, int vAlign,
                                                 int id) {
  SXEStaticText param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = w;
  param.height = h;
  param.backBmp = m_pBackground;
  // Page coordinates without the origin, which only the label's own position includes.
  param.backX = x;
  param.backY = y;
  param.font = font;
  param.text = text.c_str();
  param.textColor = colour;
  param.hAlign = hAlign;
  param.hOffset = 0;
  param.vAlign = vAlign;
  param.vOffset = 0;
  auto* label = new XEStaticText();
  label->Create(&param, id, 0);
  label->Enable(true);  // labels are not enabled by their Create
  label->SetDisabledAlpha(kDisabledAlpha);
  return label;
}

// Gives null without a log line when the font is not found; the overload above takes its font as
// it comes.
XEStaticText* XEControlCreater::CreateStaticText(int x, int y, int w, int h, const std::string& text,
                                                 const char* fontName, unsigned int colour, int hAlign, int vAlign,
                                                 int id) {
  tagHfcBmpFontInfo* font = XEControlCreaterRecords::Font(fontName);
  if (!font) return nullptr;
  return CreateStaticText(x, y, w, h, text, font, colour, hAlign, vAlign, id);
}

XEStaticText* XEControlCreater::CreateLabel(int x, int y, const std::string& text, int w, int h, int kind, int hAlign,
                                            int vAlign, int id) {
  return CreateStaticText(x, y, w, h, text, XEControlCreaterRecords::LabelFontName(kind),
                          XEControlCreaterRecords::LabelColor(kind), hAlign, vAlign, id);
}

CHfcCtrlCharEditText* XEControlCreater::CreateTextEdit(int x, int y, int w, int h, int maxChars, int id, bool readOnly,
                                                       int align) {
  tagHfcCtrlCharEditTextParamEx2 param;
  if (!XEControlCreaterRecords::TextEdit(*this, x, y, w, h, maxChars, param))
    return XEControlCreaterRecords::Refuse("text entry");
  auto* field = new CHfcCtrlCharEditText();
  field->CreateEx2(&param, id, 0);
  field->SetFocusColor(0xFFFF0000u);
  field->GetEngine()->m_iAlignment = XEControlCreaterRecords::TextEditAlignment(param.width, align);
  field->SetDisabledAlpha(kDisabledAlpha);
  // The field's own rectangle is the inner area; the focus margin covers the skin's border.
  field->SetFocusMergin(2);
  field->Move(m_iOriginX + x + 2, m_iOriginY + y + 2, false);
  // A 96 x 13 field gets an inner area of 92 x 9, two pixels in on each side; the 70-pixel one,
  // built 64 wide, gets 60 x 9.
  field->Resize(param.width - 4, h - 4, false);
  // Read-only turns off the focus on a click and the editing on a double click; the other settings
  // stay as they are.
  if (readOnly) {
    field->SetFocusOnClick(false);
    field->SetDoubleClickEdits(false);
  }
  return field;
}

// Takes the character limit from the size table and asks for alignment 2, which TextEditAlignment
// turns into 0 for some widths.
CHfcCtrlCharEditText* XEControlCreater::CreateTextEdit(int x, int y, int w, int h, int id, bool readOnly) {
  return CreateTextEdit(x, y, w, h, XEControlCreaterRecords::TextEditMaxChars(w, h), id, readOnly, 2);
}
