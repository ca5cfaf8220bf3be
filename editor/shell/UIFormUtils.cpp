/*
 * Turns the records of the page forms into controls, text drawing data and lists of graph
 * parameter ids. CreateControl looks up the number of an item's class name and picks the factory
 * call from it; the selector classes share one path and take their kind and style from a table.
 * The map from name to number is filled on the first lookup and only read afterwards, while the
 * other tables are constant. Names, widths or ids that the tables do not hold give an empty result
 * or a fallback value, not an error.
 */
#include "editor/shell/UIFormUtils.h"

#include <cstring>
#include <iterator>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"

std::map<std::string, int> UI_FORM_Utils::gClassName2IntMap;

namespace {

// Images and fonts with their item counts; GetImageItemCount searches them by exact name.
const UI_IMAGEINFO kImageInfo[] = {
    {"FontGeneva9", 128},      {"FontGeneva9_Shadow", 1},   {"FontGeneva10", 128},
    {"FontHelvB11", 128},      {"FontHelvB11_Shadow", 128}, {"Background_SubTab", 1},
    {"EditText_96X13", 1},     {"DropdownList_96X13", 1},   {"HorizontalValueBarBack_96X13", 1},
    {"DropdownList_31X13", 1}, {"Switch_CheckBox", 1},      {"EditText_40X13", 1},
    {"EditText_37X13", 1},
};

struct ClassRow {
  const char* name;
  int number;
};
// The numbers must agree with the class constants that CreateControl switches on. They jump from 0
// to 11, and the selectors have to stay consecutive from 22 to 34 because they index a table.
const ClassRow kClasses[] = {
    {"text", 0},       {"checkbox", 11},   {"edittext", 12},    {"popupmenu", 13},  {"valuebar", 14},
    {"valuebar2", 15}, {"knob", 16},       {"push", 17},        {"keytrk", 18},     {"velozone", 19},
    {"bmp", 20},       {"xysetup", 21},    {"sndsel", 22},      {"drmsndsel", 23},  {"drmpatsel", 24},
    {"rtcsel", 25},    {"exctrlsel", 26},  {"paramsel", 27},    {"paramselSS", 28}, {"paramselS", 29},
    {"paramselL", 30}, {"paramselLL", 31}, {"paramselAMS", 32}, {"progselect", 33}, {"progselectL", 34},
};

// Selector kind and skin style of the selector classes 22 to 34.
struct SelectorRow {
  int kind;
  int style;
};
// One row per selector class, in class order. For example paramselS is number 29, so it uses row
// 29 - 22 = 7: kind 12, style 2. A new selector class needs a row at the matching place.
const SelectorRow kSelectors[] = {
    {4, 4}, {8, 8}, {9, 4}, {10, 8}, {11, 8}, {12, 13}, {12, 1}, {12, 2}, {12, 5}, {12, 8}, {13, 13}, {5, 5}, {5, 8},
};

struct PopupRow {
  int width;
  int style;
};
// Drop-down list widths and the style that belongs to each.
const PopupRow kPopupStyles[] = {{154, 0}, {128, 1}, {115, 2}, {96, 4}, {80, 5}, {65, 6}, {40, 7}, {31, 9}};

// Key-track graph ids 75008 to 75013 and the base of their parameters.
constexpr int kKeyTrkFirstId = 75008;
// Indexed by graph id minus 75008: 75011 is index 3 and has the base 0x1B00.
const int kKeyTrkBases[] = {0x1200, 0x2200, 0x0B00, 0x1B00, 0x0E00, 0x1E00};

}  // namespace

const UI_IMAGEINFOBLOCK g_uiImageInfoBlock = {static_cast<int>(std::size(kImageInfo)), kImageInfo};

// A missing or unknown class name gives kClassNone, for which CreateControl makes nothing.
int UI_FORM_Utils::GetItemClassInt(const UI_FORMINFO& item) {
  // Filled once, by whichever editor's thread builds a page first: two instances' editors may build at once.
  static const std::map<std::string, int>& classes = []() -> const std::map<std::string, int>& {
    // Runs inside the initializer of a local static, which C++ executes once while other threads
    // wait. Later calls only read the map, so they need no lock; adding to it elsewhere would
    // break that.
    for (const ClassRow& row : kClasses) gClassName2IntMap.emplace(row.name, row.number);
    return gClassName2IntMap;
  }();
  if (!item.className) return kClassNone;
  auto it = classes.find(item.className);
  return it == classes.end() ? kClassNone : it->second;
}

// Only exact widths count: 96 gives style 4, while 100 gives -1 and CreateControl then makes no
// list.
int UI_FORM_Utils::GetPopupMenuStyle(int width) {
  for (const PopupRow& row : kPopupStyles)
    if (row.width == width) return row.style;
  return -1;
}

// Unlisted fonts and a null name share kind 0.
int UI_FORM_Utils::GetLabelKind(const char* fontName) {
  if (!fontName) return 0;
  if (std::strcmp(fontName, "FontArialB12") == 0) return 1;
  if (std::strcmp(fontName, "FontHelvB11") == 0) return 2;
  return 0;
}

// The caller gets a new control, or null without a factory, for an unknown class or for a
// drop-down list of unlisted width.
CHfcControl* UI_FORM_Utils::CreateControl(XEControlCreater* factory, const UI_FORMINFO& item) {
  if (!factory) return nullptr;
  const int x = item.x, y = item.y, w = item.width, h = item.height, id = item.paramId;
  const int n = GetItemClassInt(item);
  switch (n) {
    case kClassText:
      return factory->CreateLabel(x, y, item.text ? item.text : "", w, h, GetLabelKind(item.fontOrImage), 0, 1, id);
    case kClassCheckbox: return factory->CreateCheckBox(x, y, id, 0);
    case kClassEditText: return factory->CreateTextEdit(x, y, w, h, id, false);
    case kClassPopupMenu: {
      const int style = GetPopupMenuStyle(w);
      return style < 0 ? nullptr : factory->CreateDropdownList(x, y, style, id);
    }
    case kClassValueBar:
    // Both value bar classes start with the range 0 to 100, as a form record holds no range; they
    // differ only in the last argument.
    case kClassValueBar2: return factory->CreateHorizontalValueBar(x, y, w, 0, 100, 0, id, n == kClassValueBar2);
    case kClassKnob: return factory->CreateKnob(x, y, 0, 100, 0, false, 3, id);
    case kClassPush: return factory->CreateSwitch(x, y, item.fontOrImage ? item.fontOrImage : "", 2, id, 0);
    case kClassKeyTrk: return factory->CreateKeyTrkGraph(x, y, w, id);
    case kClassVeloZone: return factory->CreateVeloZoneGraph(x, y, id);
    case kClassBmp: return factory->CreateStaticBmp(x, y, w, h, item.fontOrImage ? item.fontOrImage : "", id);
    case kClassXYSetup: return factory->CreateXYSetupGraph(x, y, id);
    default: break;
  }
  if (n >= kClassSndSel && n <= kClassProgSelectL) {
    const SelectorRow& row = kSelectors[n - kClassSndSel];
    return factory->CreateSoundSelector(x, y, row.kind, row.style, id, 0);
  }
  return nullptr;
}

// Returns the parameter ids a graph works with, grouped by role, so the order of the lists
// matters. An unknown class or graph id gives no lists at all, which a caller must check before
// indexing.
std::vector<std::vector<int>> UI_FORM_Utils::GetGraphIdLists(int classNumber, int graphId) {
  switch (classNumber) {
    case kClassKeyTrk: {
      const int index = graphId - kKeyTrkFirstId;
      if (index < 0 || index >= static_cast<int>(std::size(kKeyTrkBases))) return {};
      const int b = kKeyTrkBases[index];
      // Graph 75008 gives 0x1200 to 0x1202, then 0x1203 to 0x1206, then -1. Graphs at an odd
      // index, such as 75009, end with 0 instead.
      return {{b, b + 1, b + 2}, {b + 3, b + 4, b + 5, b + 6}, {index % 2 ? 0 : -1}};
    }
    case kClassVeloZone: {
      if (graphId == 75266) return {{13, 33, 53, 73}, {30, 50, 70}, {32, 52, 72}, {31, 51, 71}, {-1}, {-1}, {-1}};
      if (graphId != 75264 && graphId != 75265) return {};
      const int b = graphId == 75264 ? 0x300 : 0x1300;
      // Four zones six ids apart, then three groups whose ids are three apart. For graph 75264 the
      // first list is 0x300, 0x306, 0x30C, 0x312 and the second 0x318, 0x31B, 0x31E.
      return {{b, b + 6, b + 12, b + 18},
              {b + 24, b + 27, b + 30},
              {b + 25, b + 28, b + 31},
              {b + 26, b + 29, b + 32},
              {b + 36},
              {b + 35},
              {0}};
    }
    case kClassXYSetup: {
      if (graphId == 75520) return {{0x1B01}, {-1}, {0x1B02, 0x1B03}, {0}};
      const int n = graphId - 75536;
      if (n < 0 || n > 15) return {};
      // Graphs 75536 to 75551 give n from 0 to 15. They share id 282, and the others move by 0x100
      // per graph: n = 2 gives 0x2633 and 0x2634.
      return {{282}, {0x2433 + 0x100 * n}, {0x2434 + 0x100 * n, -1}, {-1}};
    }
    default: return {};
  }
}

stTextDrawInfo UI_FORM_Utils::CreateDrawTextInfo(const UI_FORMINFO& item) {
  stTextDrawInfo info;
  info.kind = item.kind;
  info.x = item.x;
  info.y = item.y;
  info.width = item.width;
  info.text = item.text ? item.text : "";
  const std::string name = item.fontOrImage ? item.fontOrImage : "";
  if (FontManager* fonts = FontManager::mInstance) info.font = fonts->GetBmpFontInfo(name);
  // The same name is tried as an image only when no font was found, which includes the case of no
  // font manager.
  if (!info.font) info.image = ResourceManager::LoadImageFromCache(name);
  return info;
}

// Gives 128 for "FontGeneva9" and 0 for a name that is not listed.
int UI_FORM_Utils::GetImageItemCount(const std::string& imageName) {
  for (int i = 0; i < g_uiImageInfoBlock.count; ++i)
    if (imageName == g_uiImageInfoBlock.images[i].name) return g_uiImageInfoBlock.images[i].itemCount;
  return 0;
}
