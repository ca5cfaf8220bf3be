/*
 * Edits category names in two fixed sets of fields, one for main and one for sub names, which are
 * re-linked instead of rebuilt when the view changes. mCurrentType and mMainIndex hold the view,
 * and mMainIdTop and mSubIdTop are derived from them, so a change of view sets these first and
 * then calls the ChangeNew methods. The main fields must be up to date before the sub heading,
 * whose text is read from one of them. Typed text goes through OnHfcCtrlPtrValueChanged to the
 * section.
 */
#include "editor/pages/global/GlobalCategoryNameLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalPageMenus.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/controls/CHfcCtrlCharEditText.h"

namespace {

// These ids have the top bit set and become negative ints, but they still rise by one per name, so
// range checks on them hold.
constexpr int Id(unsigned id) { return static_cast<int>(id); }

// The first main name of each type; its sub names follow at 0x20, eight per main category.
constexpr int kMainIdTops[] = {Id(0x90000000), Id(0x90000100), Id(0x90000200)};
// The 18 main names end at offset 0x11 and the 18 * 8 sub names fill 0x20 to 0xAF, so a type stays
// inside its 0x100 block.
constexpr int kSubIdOffset = 0x20;
constexpr const char* kTypeLabels[] = {"Program", "Combination", "PLEXA"};

constexpr int kTypeCount = 3;
constexpr int kMainRowsPerColumn = 6, kSubRowsPerColumn = 4;
constexpr int kColumnWidth = 260, kNumberX = 50, kEditX = 70, kRowTop = 27, kRowHeight = 24;
constexpr int kEditWidth = 154, kEditHeight = 13;
// Label kinds: names, group title, headings.
constexpr int kKindName = 0, kKindTitle = 1, kKindHeading = 2;
// Drop-down style 0: 154 x 13.
constexpr int kTypeListStyle = 0;

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

// The id tops are those of type 0 and main category 0, matching the initial mCurrentType and
// mMainIndex.
GlobalCategoryNameLayer::GlobalCategoryNameLayer(Z6200::IRemoteSynth* synth)
    : GlobalPageLayerBase(synth, true), mMainIdTop(kMainIdTops[0]), mSubIdTop(kMainIdTops[0] + kSubIdOffset) {}

bool GlobalCategoryNameLayer::OnCreate() {
  CreateEditControls();
  return GlobalPageLayerBase::OnCreate();
}

int GlobalCategoryNameLayer::GetMainCatIdTop(int type) { return kMainIdTops[std::clamp(type, 0, kTypeCount - 1)]; }

// For type 1 and main category 2 this is 0x90000100 + 0x20 + 16 = 0x90000130.
int GlobalCategoryNameLayer::GetSubCatIdTop(int type, int mainIndex) {
  return GetMainCatIdTop(type) + kSubIdOffset + kSubCategories * std::clamp(mainIndex, 0, kMainCategories - 1);
}

std::string GlobalCategoryNameLayer::GetSectionLabel() {
  return kTypeLabels[std::clamp(mCurrentType, 0, kTypeCount - 1)];
}

// The name comes from the edit field, not from the section, so it is what the field holds at that
// moment; a missing field or text leaves it empty. So does a name of 24 blanks, since
// find_last_not_of returns npos and npos + 1 is 0.
void GlobalCategoryNameLayer::GetSectionLabel2(std::string& out) {
  CHfcCtrlCharEditText* edit = mMainEdits[std::clamp(mMainIndex, 0, kMainCategories - 1)];
  const char* shown = edit ? static_cast<const char*>(edit->GetPtrValue()) : nullptr;
  std::string name = shown ? std::string(shown).substr(0, kNameLength) : std::string();
  // Stored names are padded with blanks to their full length: only then is the padding dropped.
  if (name.size() == static_cast<std::size_t>(kNameLength) && name.back() == ' ')
    name.erase(name.find_last_not_of(' ') + 1);
  out = "Sub Category of [" + TwoDigits(mMainIndex) + ": " + name + "]";
}

void GlobalCategoryNameLayer::CreateEditControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int bodyWidth = ImageWidth(kBodyImage);
  auto label = [&](XEControlCreater& creater, int x, int y, const std::string& text, int width, int height, int kind,
                   int vAlign) {
    return PlaceLabel(*this, nullptr, creater.CreateLabel(x, y, text, width, height, kind, 0, vAlign, -1));
  };

  GlobalPagePanels::AddTitleBar(*this, 6, 5, ImageWidth(kTitleBarImage), "Category Name", 120);

  XEControlCreater type = AddPanel(*this, kBodyImage, 6, 25, bodyWidth, 32).creater;
  label(type, 10, 9, "Mode", 60, 13, kKindHeading, 1);
  PlaceControl(*this, nullptr, type.CreateDropdownList(70, 11, kTypeListStyle, kTypeListId), mode, kTypeListId);

  // The main fields are made before the sub panel because GetSectionLabel2 reads the selected one
  // for the heading.
  XEControlCreater mains = AddPanel(*this, kBodyImage, 6, 58, bodyWidth, 190).creater;
  mMainHeading = label(mains, 10, 7, GetSectionLabel(), 70, 0, kKindHeading, 0);
  for (int i = 0; i < kMainCategories; ++i) {
    // Names run down the columns: index 7 goes to column 1, row 1, so x = 260 and y = 24 + 27 =
    // 51.
    const int x = kColumnWidth * (i / kMainRowsPerColumn), y = kRowHeight * (i % kMainRowsPerColumn) + kRowTop;
    label(mains, x + kNumberX, y, TwoDigits(i), 12, 13, kKindName, 1);
    mMainEdits[i] = mains.CreateTextEdit(x + kEditX, y, kEditWidth, kEditHeight, kNameLength, mMainIdTop + i, false, 0);
    PlaceControl(*this, nullptr, mMainEdits[i], mode, mMainIdTop + i);
  }

  XEControlCreater subs = AddPanel(*this, kBodyImage, 6, 249, bodyWidth, 141).creater;
  std::string subHeading;
  GetSectionLabel2(subHeading);
  mSubHeading = label(subs, 10, 7, subHeading, 244, 0, kKindHeading, 0);
  for (int j = 0; j < kSubCategories; ++j) {
    const int x = kColumnWidth * (j / kSubRowsPerColumn), y = kRowHeight * (j % kSubRowsPerColumn) + kRowTop;
    label(subs, x + kNumberX, y, TwoDigits(j), 12, 13, kKindName, 1);
    mSubEdits[j] = subs.CreateTextEdit(x + kEditX, y, kEditWidth, kEditHeight, kNameLength, mSubIdTop + j, false, 0);
    PlaceControl(*this, nullptr, mSubEdits[j], mode, mSubIdTop + j);
  }
}

void GlobalCategoryNameLayer::ChangeNewMainCategory() {
  for (int i = 0; i < kMainCategories; ++i) {
    if (!mMainEdits[i]) continue;
    RelinkControlWithParam(mMainEdits[i], GetTargetMode(), mMainIdTop + i);
    SynchronizeControlWithParam(mMainEdits[i], true);
  }
  if (mMainHeading) {
    std::string text = GetSectionLabel();
    mMainHeading->SetPtrValue(text.data(), true);
  }
}

// Expects mSubIdTop, mMainIndex and the main fields to be current: the ids come from the first,
// the heading from the other two.
void GlobalCategoryNameLayer::ChangeNewSubCategory() {
  for (int j = 0; j < kSubCategories; ++j) {
    if (!mSubEdits[j]) continue;
    RelinkControlWithParam(mSubEdits[j], GetTargetMode(), mSubIdTop + j);
    SynchronizeControlWithParam(mSubEdits[j], true);
  }
  if (mSubHeading) {
    std::string text;
    GetSectionLabel2(text);
    mSubHeading->SetPtrValue(text.data(), true);
  }
}

void GlobalCategoryNameLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && control->GetControlId() == kTypeListId) {
    // The index goes back to 0 before GetSubCatIdTop uses it, otherwise the new type would open on
    // the old main category's sub names.
    mMainIndex = 0;
    mCurrentType = std::clamp(value, 0, kTypeCount - 1);
    mMainIdTop = GetMainCatIdTop(mCurrentType);
    mSubIdTop = GetSubCatIdTop(mCurrentType, mMainIndex);
    // Main before sub: the sub heading would otherwise quote the previous type's name.
    ChangeNewMainCategory();
    ChangeNewSubCategory();
  }
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalCategoryNameLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!dynamic_cast<CHfcCtrlCharEditText*>(control)) return;
  const char* typed = value ? static_cast<const char*>(value) : "";
  // Exactly the stored length: cut, or ended by zeros (the section pads with blanks).
  std::string name(static_cast<std::size_t>(kNameLength), '\0');
  // "Bass" gives four characters and 20 zeros; a longer text is cut at 24, and the string's own
  // terminator still follows.
  std::memcpy(name.data(), typed, std::min(std::strlen(typed), name.size()));
  control->SetPtrValue(name.data(), true);
  const SParamIdInfo info = GetParameterIdByControl(control);
  if (info.Counts()) PutParamString(GetTargetMode(), info.paramId, name);
}

bool GlobalCategoryNameLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  if (dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    const int id = GetParameterIdByControl(control).paramId;
    // The range covers the main names alone; sub names start at offset 0x20, so a click on one
    // leaves the selection as it is. Id 0x90000005 selects main category 5, whose sub names start
    // at 0x90000048.
    if (id >= mMainIdTop && id < mMainIdTop + kMainCategories) {
      mMainIndex = id - mMainIdTop;
      mSubIdTop = GetSubCatIdTop(mCurrentType, mMainIndex);
      ChangeNewSubCategory();
    }
  }
  return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

void GlobalCategoryNameLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  GlobalPageMenus::AppendGlobalDataList(list, false);
}
