/*
 * Lays out three envelope rows on the left and two LFO boxes on the right, and ties an envelope
 * graph to each envelope's parameters. Ids come from two sources: offsets added to a base per
 * envelope or LFO, and absolute ids in the table ids and in kWaveformIds. Both must name the same
 * parameters, so a change to kEGBase, kLFOBase or kStride has to be matched in the tables.
 * OnCreate builds everything first, then refreshes status and values, and registers with the synth
 * last.
 */
#include "editor/pages/tessel/TesselProgEGLFOLayer.h"

#include <string>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/tessel/TesselPageLabels.h"
#include "editor/shell/EnvelopeGraphManager.h"

namespace {

// The modulation rows' offsets from their envelope's base, the LFO rows' ids, then the graphs' point
// rows (levels, then times, of points 0 to 5; -1 where no parameter drives the point) in the order
// EG3, EG2, EG1.
constexpr int ids[45] = {
    5,      7,      6,                       // modulation rows
    0x3004, 0x3002, 0x3001,                  // LFO1 Frequency, Phase, Shape
    0x3104, 0x3102, 0x3101,                  // LFO2
    -1,     -1,     0x2F02, -1, -1,     -1,  // EG3 levels
    -1,     0x2F00, 0x2F01, -1, 0x2F03, -1,  // EG3 times
    -1,     -1,     0x2E02, -1, -1,     -1,  // EG2 levels
    -1,     0x2E00, 0x2E01, -1, 0x2E03, -1,  // EG2 times
    -1,     -1,     0x2D02, -1, -1,     -1,  // EG1 levels
    -1,     0x2D00, 0x2D01, -1, 0x2D03, -1,  // EG1 times
};
// Start indexes into ids. The modulation entries are offsets to be added to a base, while the
// entries after them are complete ids to be used as they are.
constexpr int kModulationRows = 0;
constexpr int kLFORows = 3;
// Each envelope takes 12 entries, six levels and then six times, so the starts are 9, 9 + 12 = 21
// and 21 + 12 = 33, and the table ends at 45. Inserting entries earlier in the table shifts these
// starts.
constexpr int kEG3Rows = 9, kEG2Rows = 21, kEG1Rows = 33;

constexpr const char* kEGTitles[3] = {"EG1 (Filter)", "EG2 (Amp)", "EG3"};
// The order must match the first three entries of ids: offsets 5, 7 and 6, so Keyboard Track is
// offset 7 and Velocity Intensity offset 6.
constexpr const char* kModulationLabels[3] = {"Level Velocity Intensity", "Decay/Release Time Keyboard Track",
                                              "Decay/Release Time Velocity Intensity"};
constexpr const char* kLFOTitles[2] = {"LFO1", "LFO2"};
constexpr const char* kLFORowLabels[3] = {"Frequency", "Phase", "Shape"};
constexpr int kWaveformIds[2] = {0x3000, 0x3100};

// The envelope box's rows: label and field at y, the parameter's offset from the envelope's base.
struct EGRow {
  int y;
  const char* label;
  int offset;
};
// Listed in display order, not id order. The graph tables drive the same parameters: sustain
// (offset 2) is the level of point 2, while attack (0), decay (1) and release (3) are the times of
// points 1, 2 and 4.
constexpr EGRow kEGRows[4] = {
    {43, "Sustain Level", 2}, {61, "Attack Time", 0}, {79, "Decay Time", 1}, {97, "Release Time", 3}};
constexpr int kCurveOffset = 4;
constexpr int kEnvelopeKind = 3;  // the five-point envelope with its peak pinned at the top
constexpr int kNarrowList = 6;    // "DropdownList_65X13"
constexpr int kList = 4;          // "DropdownList_96X13"
constexpr int kSelectorKind = 12, kSelectorAfterColon = 4;

}  // namespace

TesselProgEGLFOLayer::TesselProgEGLFOLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool TesselProgEGLFOLayer::OnCreate() {
  CreateControls();
  UpdateControlStatus();
  // Linked controls were already synchronised one by one as they were placed; this pass runs once
  // all controls and graph managers exist.
  SynchronizeAllControlWithParam(nullptr, true);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void TesselProgEGLFOLayer::CreateControls() {
  using SoundPage::PlaceControl;
  using TesselPage::Item;
  using TesselPage::Title;
  const Z6200::eMode mode = GetTargetMode();
  const int titleWidth = SoundPage::ImageWidth(SoundPage::kTitleBarImage);
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);

  SoundPagePanel strip = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 6, 5, 565, titleHeight);
  Title(*this, nullptr, strip.creater, 5, 5, "EG", 80, 1);
  // Each pass builds one envelope row: the box with graph and fields, and the modulation panel
  // beside it. Rows start at y 25, 148 and 271; boxes are 121 high, which leaves 2 pixels between
  // them.
  for (int n = 0; n < 3; ++n) {
    const int base = kEGBase + kStride * n;
    const int y = 25 + 123 * n;
    SoundPagePanel box = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, y, 309, 121);
    Title(*this, nullptr, box.creater, 10, 7, kEGTitles[n], 100, 2);
    // The graph is made with the box's creater, so (10, 30) counts from the box's corner, but it
    // is not put into the box's group.
    if (n == 0) CreateEG1Control(10, 30, box.creater);
    if (n == 1) CreateEG2Control(10, 30, box.creater);
    if (n == 2) CreateEG3Control(10, 30, box.creater);
    Item(*this, box.container, box.creater, 160, 25, "Curve", 70);
    PlaceControl(*this, box.container, box.creater.CreateDropdownList(230, 25, kNarrowList, base + kCurveOffset), mode,
                 base + kCurveOffset);
    for (const EGRow& row : kEGRows) {
      Item(*this, box.container, box.creater, 160, row.y, row.label, 70);
      PlaceControl(*this, box.container, box.creater.CreateTextEdit(230, row.y, 40, 13, base + row.offset, false), mode,
                   base + row.offset);
    }

    // Starts 1 pixel right of the box, which ends at 6 + 309 = 315, and ends at 316 + 255 = 571,
    // level with the EG title strip (6 + 565).
    SoundPagePanel modulation = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 316, y, 255, 121);
    Title(*this, nullptr, modulation.creater, 10, 7, "EG" + std::to_string(n + 1) + " Level/Time Modulation", 150, 2);
    for (int k = 0; k < 3; ++k) {
      const int id = base + ids[kModulationRows + k];
      Item(*this, modulation.container, modulation.creater, 10, 25 + 18 * k, kModulationLabels[k], 191);
      PlaceControl(*this, modulation.container, modulation.creater.CreateTextEdit(201, 25 + 18 * k, 40, 13, id, false),
                   mode, id);
    }
  }

  // The LFO column fills the rest of the title image's width.
  const int lfoWidth = titleWidth - 568;
  SoundPagePanel lfoStrip = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 574, 5, lfoWidth, titleHeight);
  Title(*this, nullptr, lfoStrip.creater, 5, 5, "LFO", 80, 1);
  for (int m = 0; m < 2; ++m) {
    const int base = kLFOBase + kStride * m;
    // The boxes start at y 25 and 209; the second ends at 209 + 183 = 392, the same bottom edge as
    // the third envelope row (271 + 121).
    SoundPagePanel box = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 574, 25 + 184 * m, lfoWidth, 183);
    XEControlContainer* group = box.container;
    XEControlCreater& c = box.creater;
    Title(*this, nullptr, c, 10, 7, kLFOTitles[m], 100, 2);
    Item(*this, group, c, 10, 25, "Waveform", 110);
    PlaceControl(*this, group, c.CreateDropdownList(120, 25, kList, kWaveformIds[m]), mode, kWaveformIds[m]);
    for (int k = 0; k < 3; ++k) {
      // Three entries per LFO: for LFO2 (m = 1) and Shape (k = 2) the index is 3 + 3 + 2 = 8,
      // which holds 0x3101.
      const int id = ids[kLFORows + 3 * m + k];
      Item(*this, group, c, 10, 43 + 18 * k, kLFORowLabels[k], 110);
      PlaceControl(*this, group, c.CreateHorizontalValueBar(120, 43 + 18 * k, 96, 0, 100, 0, id, false), mode, id);
    }
    Item(*this, group, c, 10, 97, "Key Sync.", 110);
    // From here on the ids are offsets from the LFO's base again: 3 for key sync, 5 for the sync
    // check box and 6 for the base note.
    PlaceControl(*this, group, c.CreateDropdownList(120, 97, kList, base + 3), mode, base + 3);
    Title(*this, nullptr, c, 10, 123, "Frequency MIDI/Tempo Sync.", 170, 2);
    Item(*this, group, c, 28, 141, "MIDI/Tempo Sync.", 80);
    PlaceControl(*this, group, c.CreateCheckBox(10, 141, base + 5, 0), mode, base + 5);
    Item(*this, group, c, 10, 159, "Base Note", 110);
    PlaceControl(*this, group, c.CreateSoundSelector(120, 159, kSelectorKind, kSelectorAfterColon, base + 6, 0), mode,
                 base + 6);
  }
}

void TesselProgEGLFOLayer::CreateEG1Control(int x, int y, XEControlCreater& creater) {
  // The table holds the envelopes in reverse, EG3 first, so envelope number 0 takes the last rows.
  // The times begin six entries after the levels.
  CreateEGGraph(0, x, y, creater, &ids[kEG1Rows], &ids[kEG1Rows + 6]);
}

void TesselProgEGLFOLayer::CreateEG2Control(int x, int y, XEControlCreater& creater) {
  CreateEGGraph(1, x, y, creater, &ids[kEG2Rows], &ids[kEG2Rows + 6]);
}

void TesselProgEGLFOLayer::CreateEG3Control(int x, int y, XEControlCreater& creater) {
  CreateEGGraph(2, x, y, creater, &ids[kEG3Rows], &ids[kEG3Rows + 6]);
}

void TesselProgEGLFOLayer::CreateEGGraph(int n, int x, int y, XEControlCreater& creater, const int* levelIds,
                                         const int* timeIds) {
  // The graph's own id is kGraphId + n with n from 0 to 2, so the three graphs stay distinct on
  // the page.
  CXBCtrlEnvelopeGraph* graph = creater.CreateEnvelopeGraph(x, y, kEnvelopeKind, kGraphId + n);
  if (!graph) return;
  SoundPage::PlaceControl(*this, nullptr, graph, GetTargetMode(), -1);
  // Both pointers must lead to six ids, one per point, with -1 for none. They point into the table
  // ids, which exists for the whole run of the program, so they stay valid however long the
  // manager lives.
  AddEnvelopeGraphManager(new EnvelopeGraphManager(this, graph, levelIds, timeIds));
}

void TesselProgEGLFOLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
