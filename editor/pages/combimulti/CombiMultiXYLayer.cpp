/*
 * Builds a grid of per-timbre panels with a column of three common panels to its left, and keeps
 * dependent controls enabled or disabled as the parameters change. Every control gets its id from
 * GetParamId, which a mode class can answer through LookUp and its own IdTable. Creation adds the
 * timbre panels first, then the common ones, then runs the base's creation. Later, a parameter
 * change enters through OnSectionParamChanged, and UpdateControls reads the current value back and
 * switches the controls by id. No enable state is stored here.
 */
#include "editor/pages/combimulti/CombiMultiXYLayer.h"

#include "editor/base/ResourceManager.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XYSetupGraphManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr int kLabelHeight = 13;
// Label kinds: the parameter-value font in grey, the category (title) font.
constexpr int kValueLabel = 0, kTitleLabel = 1;
constexpr int kLeft = 0, kCentre = 1;
constexpr int kSmallDropdown = 7;  // "DropdownList_40X13"
constexpr int kModeDropdown = 4;   // "DropdownList_96X13"
constexpr int kParamListSelector = 12, kCCSelectorStyle = 13;

}  // namespace

CombiMultiXYLayer::CombiMultiXYLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups) {}

bool CombiMultiXYLayer::OnCreate() {
  CreateSetupControls();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiXYLayer::CreateSetupControls() {
  // Loaded once and shared: each timbre panel takes its size from this image, and the common
  // column takes its height from it.
  CHfcBmp* timbreImage = ResourceManager::LoadImageFromCache(kTimbreImage);
  for (int t = 0; t < GetNumTracks(); ++t) CreateTimbre(t, timbreImage);
  CreateCommon(timbreImage);
}

void CombiMultiXYLayer::CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int t) {
  if (!creater || !container) return;
  // The light is 13 wide in mode 0 and 16 in the others, and the x below centres it: in a
  // container 85 wide, mode 0 gives (85 - 13) / 2 = 36.
  const int lightWidth = GetTargetMode() == 0 ? 13 : 16;
  AddTrackIndicator(*creater, container, t, (container->width - lightWidth) / 2, 3, false);
}

void CombiMultiXYLayer::CreateTimbre(int t, CHfcBmp* image) {
  const Z6200::eMode mode = GetTargetMode();
  const int w = image ? image->m_width : 0, h = image ? image->m_height : 0;
  // Timbres fill a row from left to right, 87 apart, so timbre 0 is at x 110 and timbre 1 at 197.
  // After kTracksPerGroup timbres the next row starts at x 110 again, 4 below the first. A missing
  // image counts as size 0.
  SoundPagePanel panel = SoundPage::AddPanel(*this, kTimbreImage, 110 + 87 * (t % kTracksPerGroup),
                                             5 + (h + 4) * (t / kTracksPerGroup), w, h);
  XEControlContainer* box = panel.container;
  XEControlCreater& make = panel.creater;
  box->framed = mode == 4;
  AddTrackShiftList(t / kTracksPerGroup, box);
  CreateTimbreNumbers(&make, box, t);

  auto label = [&](int x, int y, const char* text, int width, int hAlign) {
    SoundPage::PlaceLabel(*this, box,
                          make.CreateLabel(x, y, text, width, kLabelHeight, kValueLabel, hAlign, kCentre, -1));
  };
  // The type given to bind must be the one whose id the control was created with, since the id is
  // looked up again here for the placement.
  auto bind = [&](CHfcControl* control, int type) {
    SoundPage::PlaceControl(*this, box, control, mode, GetParamId(type, t));
  };
  label(1, 19, "X-Y Assign", w - 2, kCentre);
  bind(make.CreateDropdownList(22, 33, kSmallDropdown, GetParamId(kXYAssign, t)), kXYAssign);
  label(1, 47, "Center Volume", w - 2, kCentre);
  bind(make.CreateDropdownList(22, 61, kSmallDropdown, GetParamId(kCenterVolume, t)), kCenterVolume);
  label(19, 75, "Prog X-Y Vol.", w - 21, kLeft);
  bind(make.CreateCheckBox(3, 75, GetParamId(kProgXYVolume, t), 0), kProgXYVolume);
  label(19, 89, mode == 0 ? "Combi X-Y CC" : "Seq X-Y CC", w - 21, kLeft);
  bind(make.CreateCheckBox(3, 89, GetParamId(kXYCC, t), 0), kXYCC);
  label(19, 103, "Prog X-Y CC", w - 21, kLeft);
  bind(make.CreateCheckBox(3, 103, GetParamId(kProgXYCC, t), 0), kProgXYCC);

  // The graph only shows its timbre's assignment; its manager keeps it following the parameters.
  CXBCtrlXYSetupGraph* graph = make.CreateXYSetupGraph(3, 119, GetParamId(kGraph, t));
  // Without a graph there is nothing to bind or manage, and the rest of the panel is already
  // complete. Anything added below this line would be skipped too.
  if (!graph) return;
  bind(graph, kGraph);
  // Equal Amount is common to the sound, so its index is 0 for every timbre, while the assign and
  // centre ids are this timbre's own.
  const int equal[1] = {GetParamId(kEqualAmount, 0)};
  const int assign[1] = {GetParamId(kXYAssign, t)};
  const int centre[2] = {GetParamId(kCenterVolume, t), -1};
  const int none[1] = {-1};
  AddXYSetupGraphManager(new XYSetupGraphManager(this, graph, equal, assign, centre, none));
}

void CombiMultiXYLayer::CreateCommon(CHfcBmp* timbreImage) {
  const Z6200::eMode mode = GetTargetMode();
  const int w = SoundPage::ImageWidth(kCommonImage);
  const int timbreHeight = timbreImage ? timbreImage->m_height : 0;
  // Makes one common panel with a centred title across its full width and returns it, so that the
  // caller can add controls to the same container.
  auto panel = [&](int y, int height, const char* title) {
    SoundPagePanel p = SoundPage::AddPanel(*this, kCommonImage, 6, y, w, height);
    p.container->framed = mode == 4;
    SoundPage::PlaceLabel(*this, p.container,
                          p.creater.CreateLabel(0, 3, title, w, kLabelHeight, kTitleLabel, kCentre, kCentre, -1));
    return p;
  };
  auto label = [&](SoundPagePanel& p, int x, int y, const char* text) {
    SoundPage::PlaceLabel(*this, p.container,
                          p.creater.CreateLabel(x, y, text, w - 19, kLabelHeight, kValueLabel, kLeft, kCentre, -1));
  };
  // All types on these panels are common ones, so index 0 is passed throughout.
  auto bind = [&](SoundPagePanel& p, CHfcControl* control, int type) {
    SoundPage::PlaceControl(*this, p.container, control, mode, GetParamId(type, 0));
  };

  SoundPagePanel xyMode = panel(5, 60, "X-Y Mode");
  bind(xyMode, xyMode.creater.CreateSwitch(34, 24, "Switch_ON_L", 2, GetParamId(kXYMode, 0), 0), kXYMode);
  label(xyMode, 19, 42, "Hold");
  bind(xyMode, xyMode.creater.CreateCheckBox(3, 42, GetParamId(kHold, 0), 0), kHold);

  SoundPagePanel volume = panel(68, 60, "Volume Control");
  label(volume, 19, 24, "Volume Control");
  bind(volume, volume.creater.CreateCheckBox(3, 24, GetParamId(kVolumeControl, 0), 0), kVolumeControl);
  label(volume, 19, 42, "Equal Amount");
  bind(volume, volume.creater.CreateCheckBox(3, 42, GetParamId(kEqualAmount, 0), 0), kEqualAmount);

  // As tall as the two timbre rows, less the two panels above it.
  SoundPagePanel cc = panel(131, 2 * timbreHeight - 122, "CC Control");
  label(cc, 19, 24, "CC Control");
  bind(cc, cc.creater.CreateCheckBox(3, 24, GetParamId(kCCControl, 0), 0), kCCControl);
  struct Axis {
    int y;
    const char* mode;
    const char* plus;
    const char* minus;
    int modeType, plusType, minusType;
  };
  // Both axes share one layout, with every offset counted from the axis's y. The Y block sits 100
  // below the X block, so the -X selector is at 46 + 76 = 122 and the -Y selector at 146 + 76 =
  // 222.
  for (const Axis& a : {Axis{46, "X Mode", "+X CC Assign", "-X CC Assign", kXMode, kPlusXAssign, kMinusXAssign},
                        Axis{146, "Y Mode", "+Y CC Assign", "-Y CC Assign", kYMode, kPlusYAssign, kMinusYAssign}}) {
    label(cc, 3, a.y, a.mode);
    bind(cc, cc.creater.CreateDropdownList(2, a.y + 14, kModeDropdown, GetParamId(a.modeType, 0)), a.modeType);
    label(cc, 3, a.y + 31, a.plus);
    bind(
        cc,
        cc.creater.CreateSoundSelector(2, a.y + 45, kParamListSelector, kCCSelectorStyle, GetParamId(a.plusType, 0), 0),
        a.plusType);
    label(cc, 3, a.y + 62, a.minus);
    bind(cc,
         cc.creater.CreateSoundSelector(2, a.y + 76, kParamListSelector, kCCSelectorStyle, GetParamId(a.minusType, 0),
                                        0),
         a.minusType);
  }
}

// Relies on the order of ParamType: types 0-8 index the common array directly, and types 9-13
// become offsets 0-4 within a timbre's block. For example, kProgXYVolume (11) of timbre 2 gives
// timbreBase + 2 + 512. Graph ids are one apart rather than 256. The index is not range-checked.
int CombiMultiXYLayer::LookUp(const IdTable& table, int type, int index) {
  constexpr int kTimbreStride = 256;
  if (type >= kVolumeControl && type <= kMinusYAssign) return table.common[type];
  if (type >= kXYAssign && type <= kProgXYCC) return table.timbreBase + (type - kXYAssign) + kTimbreStride * index;
  if (type == kXYMode) return table.xyMode;
  if (type == kHold) return table.hold;
  if (type == kGraph) return table.graphBase + index;
  return -1;
}

void CombiMultiXYLayer::UpdateControls(int id) {
  const Z6200::eMode mode = GetTargetMode();
  const int equalId = GetParamId(kEqualAmount, 0);
  if (id == -1 || id == equalId) {
    // The value is read from the parameter rather than passed in, so the same code serves both a
    // single change and a full update with -1.
    const bool equal = GetParamValue(mode, equalId) != 0;
    // One common switch governs the center volume of every timbre, so the loop covers them all.
    for (int t = 0; t < kTracks; ++t) SoundPage::EnableControl(*this, GetParamId(kCenterVolume, t), !equal);
  }
  // Mode 0 uses only the + assignment, mode 1 only the - one, any other both.
  const int axes[2][3] = {{kXMode, kPlusXAssign, kMinusXAssign}, {kYMode, kPlusYAssign, kMinusYAssign}};
  for (const auto& axis : axes) {
    const int modeId = GetParamId(axis[0], 0);
    // A change of one axis's mode leaves the other axis's selectors untouched; -1 lets both
    // through.
    if (id != -1 && id != modeId) continue;
    const int value = GetParamValue(mode, modeId);
    SoundPage::EnableControl(*this, GetParamId(axis[1], 0), value != 1);
    SoundPage::EnableControl(*this, GetParamId(axis[2], 0), value != 0);
  }
}

void CombiMultiXYLayer::UpdateControlStatus() { UpdateControls(-1); }

void CombiMultiXYLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // Only these three ids affect other controls. The base call below is made for every change,
  // including these.
  if (id == GetParamId(kEqualAmount, 0) || id == GetParamId(kXMode, 0) || id == GetParamId(kYMode, 0))
    UpdateControls(id);
  CombiMultiLayerBase::OnSectionParamChanged(section, id);
}
