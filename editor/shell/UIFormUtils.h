#pragma once
// Turning the items of a page form into controls: the class table (class name -> class number ->
// the control the factory makes), the id lists of the graph managers a graph item gets, and the
// table of images with their item counts.
//
// Main (GUI) thread only; the class map is filled on first use and not locked.

#include <map>
#include <string>
#include <vector>

#include "editor/shell/UIFormInfo.h"

class CHfcBmp;
class CHfcControl;
class XEControlCreater;
struct tagHfcBmpFontInfo;

// A text or picture to be drawn by a page instead of a control. The two unnamed integers are kept
// for the record's shape; nothing sets or reads them.
struct stTextDrawInfo {
  int kind = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int reserved1 = 0;
  int reserved2 = 0;
  std::string text;
  tagHfcBmpFontInfo* font = nullptr;
  CHfcBmp* image = nullptr;
};

struct UI_IMAGEINFO {
  const char* name;
  int itemCount;
};
struct UI_IMAGEINFOBLOCK {
  int count;
  const UI_IMAGEINFO* images;
};
extern const UI_IMAGEINFOBLOCK g_uiImageInfoBlock;

class UI_FORM_Utils {
public:
  // Class numbers; 1 to 10 belong to no class, -1 is "no control" ("Layer" and unknown names).
  enum : int {
    kClassNone = -1,
    kClassText = 0,
    kClassCheckbox = 11,
    kClassEditText = 12,
    kClassPopupMenu = 13,
    kClassValueBar = 14,
    kClassValueBar2 = 15,
    kClassKnob = 16,
    kClassPush = 17,
    kClassKeyTrk = 18,
    kClassVeloZone = 19,
    kClassBmp = 20,
    kClassXYSetup = 21,
    kClassSndSel = 22,
    kClassProgSelectL = 34,
  };

  // By exact, case-sensitive name.
  static int GetItemClassInt(const UI_FORMINFO& item);
  static bool IsControlClass(int classNumber) { return classNumber > 10; }
  // The drop-down style of a "popupmenu" item's width; -1 for a width without a style.
  static int GetPopupMenuStyle(int width);
  // The label kind of a "text" item's font: 1 "FontArialB12", 2 "FontHelvB11", else 0.
  static int GetLabelKind(const char* fontName);
  // The item's control, made with the factory but neither added nor bound; null for a class without
  // a control, a "popupmenu" of a width without a style, or a control the factory cannot make.
  static CHfcControl* CreateControl(XEControlCreater* factory, const UI_FORMINFO& item);
  // The id lists, in constructor order, of the manager a graph item of that class and graph id gets
  // ("keytrk" 3 lists, "velozone" 7, "xysetup" 4); empty when the pair makes no manager.
  static std::vector<std::vector<int>> GetGraphIdLists(int classNumber, int graphId);
  static stTextDrawInfo CreateDrawTextInfo(const UI_FORMINFO& item);
  // The count of the first image-table row with that name; 0 when none has it.
  static int GetImageItemCount(const std::string& imageName);

  static std::map<std::string, int> gClassName2IntMap;
};
