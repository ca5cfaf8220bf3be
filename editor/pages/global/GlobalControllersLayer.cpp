/*
 * Lays out the PLEXA controller page as titled bodies of rows, each row a control and its name,
 * linked to one global parameter. CreateSetupControls does the whole layout before the base's
 * OnCreate runs. Its group helper turns a table of names and a first id into rows, while pads and
 * foot controls run their own loops over the same row helper. The class keeps no pointers to the
 * controls.
 */
#include "editor/pages/global/GlobalControllersLayer.h"

#include <string>

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/global/GlobalPageMenus.h"
#include "editor/pages/global/GlobalPagePanels.h"

namespace {

constexpr int Id(unsigned id) { return static_cast<int>(id); }

constexpr int kFirstRowY = 7, kRowStep = 18;
constexpr int kNameX = 10, kNameWidth = 70, kFootNameWidth = 110;
constexpr int kFootListStyle = 0;  // 154 x 13

// One body's rows: their names and the id of the first row; the ids run on by one per row.
struct Group {
  const char* names[8];
  // Names past the count are null, so the count must not exceed the names given.
  int count;
  int firstId;
};
// The tables and the pads share one unbroken run of ids, by low digits 500-502, 503-50A, 50B-512,
// pads 513-51A and X-Y 51B-51C. A larger count would bind a row to the next group's parameter.
const Group kPlexaSwitches{{"OnOff", "Latch", "Scene"}, 3, Id(0x80000500)};
const Group kSwitches{{"SW1", "SW2", "SW3", "SW4", "SW5", "SW6", "SW7", "SW8"}, 8, Id(0x80000503)};
const Group kSliders{
    {"Slider1", "Slider2", "Slider3", "Slider4", "Slider5", "Slider6", "Slider7", "Slider8"}, 8, Id(0x8000050B)};
const Group kXY{{"X (X-Y Mode)", "Y (X-Y Mode)"}, 2, Id(0x8000051B)};
constexpr int kPadCount = 8;
constexpr int kFirstPadId = Id(0x80000513);

// The foot rows: two selectors of the synthesizer's function lists, then two polarity lists.
constexpr int kFootIds[] = {Id(0x8000010B), Id(0x8000010C), Id(0x80000105), Id(0x80000104)};
// Matched by position with kFootIds, whose ids are not consecutive.
constexpr const char* kFootNames[] = {"Foot SW Assign", "Foot Pedal Assign", "Damper Polarity", "Foot SW Polarity"};

}  // namespace

GlobalControllersLayer::GlobalControllersLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

bool GlobalControllersLayer::OnCreate() {
  CreateSetupControls();
  return GlobalPageLayerBase::OnCreate();
}

void GlobalControllersLayer::CreateSetupControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int w = ImageWidth(kTitleBarImage), b = ImageWidth(kBodyImage);
  // A quarter of the title bar's width sets the columns: a body at x = 6 of width q - 1 leaves one
  // pixel before the next at q + 6. The sliders take the right half.
  const int q = w / 4;
  // A row: its control first, then its name, both on the page and in the body.
  auto row = [&](SoundPagePanel& body, int r, CHfcControl* made, int id, const std::string& name, int nameWidth) {
    // The control arrives already positioned, so its maker must use this same formula; row 7 is at
    // 7 + 126 = 133.
    const int y = kFirstRowY + kRowStep * r;
    PlaceControl(*this, body.container, made, mode, id);
    PlaceLabel(*this, body.container, body.creater.CreateLabel(kNameX, y, name, nameWidth, 13, 0, 0, 1, -1));
  };
  auto selector = [&](SoundPagePanel& body, int r, int x, int style, int id) {
    return body.creater.CreateSoundSelector(x, kFirstRowY + kRowStep * r, kSelectorKind, style, id, 0);
  };
  // The panel is taken by value so that the result of AddPanel can be passed directly; row needs a
  // reference to a named one.
  auto group = [&](SoundPagePanel body, const Group& g) {
    for (int r = 0; r < g.count; ++r)
      row(body, r, selector(body, r, kSelectorX, kSelectorStyle, g.firstId + r), g.firstId + r, g.names[r], kNameWidth);
  };

  GlobalPagePanels::AddTitleBar(*this, 6, 5, w, "PLEXA Controllers", 150);
  group(AddPanel(*this, kBodyImage, 6, 25, q - 1, 165), kPlexaSwitches);
  group(AddPanel(*this, kBodyImage, q + 6, 25, q - 1, 165), kSwitches);
  group(AddPanel(*this, kBodyImage, 2 * q + 6, 25, w / 2 + 1, 165), kSliders);

  GlobalPagePanels::AddTitleBar(*this, 6, 194, q - 2, "Pads (CC# and Note)", 130);
  SoundPagePanel pads = AddPanel(*this, kBodyImage, 6, 214, q - 2, 176);
  // Names count from 1 and ids from 0: Pad1 is kFirstPadId, Pad8 is kFirstPadId + 7.
  for (int r = 0; r < kPadCount; ++r)
    row(pads, r, selector(pads, r, kSelectorX, kSelectorStyle, kFirstPadId + r), kFirstPadId + r,
        "Pad" + std::to_string(r + 1), kNameWidth);

  GlobalPagePanels::AddTitleBar(*this, q + 7, 194, q - 3, "X-Y", 100);
  group(AddPanel(*this, kBodyImage, q + 7, 214, q - 3, 176), kXY);

  GlobalPagePanels::AddTitleBar(*this, 2 * q + 7, 194, w / 2, "Foot Control", 150);
  SoundPagePanel foot = AddPanel(*this, kBodyImage, 2 * q + 7, 214, b / 2, 176);
  for (int r = 0; r < 4; ++r) {
    const int id = kFootIds[r];
    // Rows 0 and 1 get selectors, rows 2 and 3 drop-down lists; the cast gives both branches one
    // pointer type.
    CHfcControl* made =
        r < 2 ? static_cast<CHfcControl*>(selector(foot, r, kFootControlX, kFootSelectorStyle, id))
              : foot.creater.CreateDropdownList(kFootControlX, kFirstRowY + kRowStep * r, kFootListStyle, id);
    row(foot, r, made, id, kFootNames[r], kFootNameWidth);
  }
}

void GlobalControllersLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  GlobalPageMenus::AppendGlobalDataList(list, false);
}
