/*
 * Builds a column of equaliser controls for each track and binds the control of each row to a
 * parameter id. OnCreate makes the controls first and then lets the base class finish.
 * CreateSetupControls walks one static table of rows per track and asks the subclass, through
 * GetParamId, which id belongs to a row. RowOfIndex turns the same index into an offset within a
 * track's ids, for subclasses to use.
 */
#include "editor/pages/combimulti/CombiMultiEQLayer.h"

#include "editor/controls/XEKnob.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace {

// The rows of the indexes: the ids are not in column order.
constexpr int kRows[CombiMultiEQLayer::kIndexCount] = {0x2C, 0x2E, 0x2D, 0x32, 0x2F, 0x31, 0x30};
constexpr int kLabelWidth = 46, kLabelHeight = 13;
constexpr int kIndicatorY = 5;
// The full-size light is centred on 13 pixels in a combination, on its own 16 in a multi setup.
constexpr int kCombiIndicatorWidth = 13, kMultiIndicatorWidth = 16;

enum class Kind { kCheckBox, kKnob, kEntry };
struct Row {
  const char* label;
  int labelY;
  Kind kind;
  int x, y;
  int index;
};
// Positions count from the column's own corner, so one table serves each track. The index alone
// decides which parameter a row edits; the order of the rows has no effect on that.
constexpr Row kColumn[] = {
    {"Prog EQ", 38, Kind::kCheckBox, 18, 53, CombiMultiEQLayer::kProgEQ},
    {"Bypass", 73, Kind::kCheckBox, 18, 88, CombiMultiEQLayer::kBypass},
    {"Input Trim", 108, Kind::kKnob, 6, 123, CombiMultiEQLayer::kInputTrim},
    {"High Gain", 168, Kind::kKnob, 6, 183, CombiMultiEQLayer::kHighGain},
    {"Mid Freq", 228, Kind::kEntry, 4, 246, CombiMultiEQLayer::kMidFreq},
    {"Mid Gain", 266, Kind::kKnob, 6, 281, CombiMultiEQLayer::kMidGain},
    {"Low Gain", 326, Kind::kKnob, 6, 341, CombiMultiEQLayer::kLowGain},
};

}  // namespace

CombiMultiEQLayer::CombiMultiEQLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups) {}

// The range check comes before the table read, so a bad index yields -1. For example kHighGain, 3,
// gives 0x32, while kMidFreq, 4, gives 0x2F.
int CombiMultiEQLayer::RowOfIndex(int index) { return index >= 0 && index < kIndexCount ? kRows[index] : -1; }

bool CombiMultiEQLayer::OnCreate() {
  CreateSetupControls();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiEQLayer::CreateSetupControls() {
  const Z6200::eMode mode = GetTargetMode();
  for (int t = 0; t < GetNumTracks(); ++t) {
    SoundPagePanel column = SoundPage::AddPanel(*this, kColumnImage, kColumnX + kColumnStep * t, kColumnY, 0, 0);
    column.container->framed = mode == 4;
    // Integer division picks the shift group: with eight tracks to a group, track index 7 falls in
    // group 0 and 8 in group 1.
    AddTrackShiftList(t / kTracksPerGroup, column.container);
    CreateTimbreNumbers(&column.creater, column.container, t);

    auto label = [&](int y, const char* text) {
      SoundPage::PlaceLabel(*this, column.container,
                            column.creater.CreateLabel(1, y, text, kLabelWidth, kLabelHeight, 0, 1, 1, -1));
    };
    label(25, "Auto Load");
    for (const Row& row : kColumn) {
      label(row.labelY, row.label);
      const int id = GetParamId(row.index, t);
      CHfcControl* control = nullptr;
      switch (row.kind) {
        case Kind::kCheckBox: control = column.creater.CreateCheckBox(row.x, row.y, id, 0); break;
        case Kind::kKnob: control = column.creater.CreateKnob(row.x, row.y, 0, 100, 0, false, 3, id); break;
        case Kind::kEntry: control = column.creater.CreateTextEdit(row.x, row.y, 40, kLabelHeight, id, false); break;
      }
      SoundPage::PlaceControl(*this, column.container, control, mode, id);
    }
  }
}

void CombiMultiEQLayer::CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int track) {
  if (!creater || !container) return;
  const int lightWidth = GetTargetMode() == 4 ? kMultiIndicatorWidth : kCombiIndicatorWidth;
  // Centred by integer division: a container 45 pixels wide would put the light at x 16 in a
  // combination and at x 14 in a multi setup.
  AddTrackIndicator(*creater, container, track, (container->width - lightWidth) / 2, kIndicatorY, false);
}
