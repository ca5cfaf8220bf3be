/*
 * Lays out three LFO panels from small tables and adds one form sub-page per LFO. A panel number
 * leads through kFirstColumn and kColumnCount to a row of kColumnIds, whose four ids bind the
 * column's controls to their parameters. After that the page has no state of its own to maintain.
 */
#include "editor/pages/program/ProgLFOsLayer.h"

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"

namespace {

constexpr const char* kPanelTitles[3] = {"OSC1", "OSC2", "Common"};
constexpr const char* kColumnTitles[5] = {"LFO1", "LFO2", "LFO1", "LFO2", "LFO"};
// Panel i owns kColumnCount[i] columns starting here. The second column of OSC2 is 2 + 1 = 3, so
// it takes the title "LFO2" and the ids from 0x1500 on.
constexpr int kFirstColumn[3] = {0, 2, 4};
constexpr int kColumnCount[3] = {2, 2, 1};
constexpr const char* kRowLabels[4] = {"Waveform", "Frequency", "Start Phase", "Shape"};
constexpr int kSelectorSkin = 0;  // the 108-pixel LCD selector

}  // namespace

ProgLFOsLayer::ProgLFOsLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgLFOsLayer::OnCreate() {
  CraeteLFOsControls();
  CreateSublevelTab();
  UpdateControlStatus();
  // Registered after the controls and sub-pages exist, so that no notification from the synth
  // meets a half-built page.
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void ProgLFOsLayer::CraeteLFOsControls() {
  const Z6200::eMode mode = GetTargetMode();
  for (int i = 0; i < 3; ++i) {
    // Panels start at x 6, 313 and 620, three pixels apart; the last, narrower one ends at 804.
    const int x0 = 6 + kPanelStep * i;
    SoundPage::AddTitleBar(*this, x0, 5, kPanelWidths[i], kPanelTitles[i], 80);
    SoundPagePanel body = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x0, 25, kPanelWidths[i], 101);
    for (int r = 0; r < 4; ++r)
      SoundPage::PlaceLabel(*this, body.container,
                            body.creater.CreateLabel(10, 18 + 18 * r, kRowLabels[r], 60, 13, 0, 0, 1, -1));
    for (int c = 0; c < kColumnCount[i]; ++c) {
      const int column = kFirstColumn[i] + c;
      const int x = kColumnX + kColumnStep * c;
      const int(&ids)[4] = kColumnIds[column];
      SoundPage::PlaceLabel(*this, body.container,
                            body.creater.CreateLabel(x, 0, kColumnTitles[column], 60, 13, 2, 0, 2, -1));
      SoundPage::PlaceControl(*this, body.container,
                              body.creater.CreateSoundSelector(x, 18, kWaveformSelector, kSelectorSkin, ids[0], 0),
                              mode, ids[0]);
      // Row 0 is the waveform selector placed above, so the bars start at 1. Row r uses ids[r] at
      // y = 18 + 18 * r, the same height as kRowLabels[r]; the label order and the id order must
      // change together.
      for (int r = 1; r < 4; ++r)
        SoundPage::PlaceControl(*this, body.container,
                                body.creater.CreateHorizontalValueBar(x, 18 + 18 * r, 0, 100, 0, ids[r], false), mode,
                                ids[r]);
    }
  }
}

void ProgLFOsLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_LFOs", 130, 76);
  for (int formId : kSubPageForms) FormSubPages::Add(*this, formId, GetTargetMode());
}

void ProgLFOsLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kNoOscillator);
}
