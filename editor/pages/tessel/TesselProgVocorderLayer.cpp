/*
 * Builds the vocoder edit page: audio inputs, carrier, modulator, output mix, filter, formant hold
 * values, and a pan and level strip for each channel. Most groups are short tables of fields, each
 * naming a control type, a place within its panel and a kind that GetParamId turns into a
 * parameter id. OnCreate builds everything first, then brings the controls in line with the
 * parameters, and then registers the page with the synth. After that the code here takes no part
 * in handling edits.
 */
#include "editor/pages/tessel/TesselProgVocorderLayer.h"

#include <string>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/tessel/TesselPageLabels.h"
#include "gui/controls/CHfcControl.h"

namespace {

// The single settings by kind; kind 3 stands for none.
constexpr int kSettingIds[23] = {0x2304, 0x2305, 0x3E00, -1,     0x3E02, 0x3E03, 0x3E04, 0x3E05,
                                 0x3E06, 0x3E07, 0x3E08, 0x3E09, 0x3E0A, 0x4000, 0x4004, 0x4005,
                                 0x4001, 0x4002, 0x4003, 0x3E0B, 0x3E0D, 0x3E0E, 0x3E0C};
// These carry on directly after the 23 entries of kSettingIds, so kPan doubles as the table's size
// in GetParamId. A new single setting must push all three up by one.
constexpr int kPan = 23, kLevel = 24, kFormantHold = 25;
constexpr int kList = 4, kNarrowList = 6;  // "DropdownList_96X13", "DropdownList_65X13"
constexpr int kFormantBrowser = 7, kParameterBrowser = 12;
constexpr int kSelectorAfterColon = 4, kSelectorWholeText = 13;
constexpr const char* kChannelImage = "Container_EQ_Timbre";
constexpr int kChannelStripY = 240;

// Chooses the creation call in the place lambda of CreateSetupControls; a new value needs a case
// there, or its control stays null.
enum class Make { kList, kNarrowList, kBar, kCheckBox, kFormantSelector, kSourceSelector };

// One control of a group: x and y count from the panel's corner, and kind is an argument for
// GetParamId, not a parameter id.
struct Field {
  Make make;
  int x, y, kind;
};

}  // namespace

TesselProgVocorderLayer::TesselProgVocorderLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

// The channel matters only from kPan on and is not range-checked. The table is needed because the
// kinds do not follow the id order: kinds 19 to 22 are 0x3E0B, 0x3E0D, 0x3E0E and 0x3E0C. Kind 3
// and kinds outside the known range give -1.
int TesselProgVocorderLayer::GetParamId(int kind, int channel) {
  if (kind >= 0 && kind < kPan) return kSettingIds[kind];
  // Pan and level of a channel interleave; the formant hold values follow one another.
  if (kind == kPan) return 0x3F00 + 2 * channel;
  // The third channel, number 2, has its pan at 0x3F04 and its level at 0x3F05, while its formant
  // hold value is at 0x4008.
  if (kind == kLevel) return 0x3F01 + 2 * channel;
  if (kind == kFormantHold) return 0x4006 + channel;
  return -1;
}

bool TesselProgVocorderLayer::OnCreate() {
  CreateSetupControls();
  // Needs the finished controls, so it cannot move ahead of CreateSetupControls.
  SynchronizeAllControlWithParam(nullptr, true);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  // Names the CTabPageLayer version directly, so a step added to ProgEditLayer::OnCreate would not
  // run for this page.
  return CTabPageLayer::OnCreate();
}

void TesselProgVocorderLayer::CreateSetupControls() {
  using TesselPage::Item;
  const Z6200::eMode mode = GetTargetMode();
  const int w = SoundPage::ImageWidth(SoundPage::kTitleBarImage);
  // The title bar's height h sets the rows below it. The three columns start at 6, 205 and 406 and
  // all end at 2 * h + 149, so a change in one panel's height must be balanced within its column.
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const auto panel = [this](const char* image, int x, int y, int width, int height) {
    return SoundPage::AddPanel(*this, image, x, y, width, height);
  };
  const char* body = SoundPage::kBodyImage;
  const char* bar = SoundPage::kTitleBarImage;
  // Every control of a group in the order given, bound to its kind's parameter.
  const auto place = [&](SoundPagePanel& group, std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
      const int id = GetParamId(f.kind, 0);
      XEControlCreater& c = group.creater;
      CHfcControl* control = nullptr;
      switch (f.make) {
        case Make::kList: control = c.CreateDropdownList(f.x, f.y, kList, id); break;
        case Make::kNarrowList: control = c.CreateDropdownList(f.x, f.y, kNarrowList, id); break;
        // The range 0 to 100 is only a start value, which binding replaces by that of the
        // parameter.
        case Make::kBar: control = c.CreateHorizontalValueBar(f.x, f.y, 96, 0, 100, 0, id, false); break;
        case Make::kCheckBox: control = c.CreateCheckBox(f.x, f.y, id, 0); break;
        case Make::kFormantSelector:
          control = c.CreateSoundSelector(f.x, f.y, kFormantBrowser, kSelectorAfterColon, id, 0);
          break;
        case Make::kSourceSelector:
          control = c.CreateSoundSelector(f.x, f.y, kParameterBrowser, kSelectorWholeText, id, 0);
          break;
      }
      // Also enters the control in the group's container, where the play page enters just its
      // titles and graphs.
      SoundPage::PlaceControl(*this, group.container, control, mode, id);
    }
  };
  const auto label = [&](SoundPagePanel& group, int x, int y, const char* text, int width, int kind = 0,
                         int vAlign = 1) {
    Item(*this, group.container, group.creater, x, y, text, width, kind, 0, vAlign);
  };

  SoundPagePanel inputStrip = panel(bar, 6, 5, w, h);
  label(inputStrip, 5, 5, "Audio In OSC & Vocoder Source", 200, 1);
  SoundPagePanel input = panel(body, 6, h + 5, w, 25);
  label(input, 10, 7, "Audio Inputs", 80);
  label(input, 211, 7, "AUX Bus", 80);
  place(input, {{Make::kList, 90, 7, 0}, {Make::kList, 291, 7, 1}});

  SoundPagePanel vocoderStrip = panel(bar, 6, h + 33, w, h);
  label(vocoderStrip, 5, 5, "Vocoder", 50, 1);
  SoundPagePanel switchRow = panel(body, 6, 2 * h + 33, 198, 29);
  label(switchRow, 30, 8, "Vocoder", 70);
  // Kind 2 is 0x3E00, the same switch that the play page shows in its vocoder panel.
  place(switchRow, {{Make::kCheckBox, 10, 8, 2}});

  // Source 1 is the voice itself: it has a level but no choice.
  SoundPagePanel carrier = panel(body, 6, 2 * h + 63, 198, 86);
  label(carrier, 9, 7, "Carrier Input", 80, 2);
  label(carrier, 10, 37, "Source 1 Level ", 80);
  label(carrier, 10, 52, "Source 2 ", 80);
  label(carrier, 10, 67, "Source 2 Level ", 80);
  // The coordinates decide where a field appears, not its position in the table: the list at y 52
  // stands first but shows below the bar at y 37.
  place(carrier, {{Make::kList, 90, 52, 5}, {Make::kBar, 90, 37, 4}, {Make::kBar, 90, 67, 6}});

  SoundPagePanel modulator = panel(body, 205, 2 * h + 33, 200, 116);
  label(modulator, 9, 7, "Modulator", 80, 2, 0);
  label(modulator, 10, 22, "Modulator", 80);
  label(modulator, 10, 37, "Source", 80);
  label(modulator, 10, 82, "Gate Sens", 80);
  label(modulator, 10, 97, "Threshold", 80);
  label(modulator, 10, 52, "Formant", 80);
  label(modulator, 10, 67, "Play Mode", 80);
  place(modulator, {{Make::kList, 90, 22, 7},
                    {Make::kList, 90, 37, 8},
                    {Make::kFormantSelector, 90, 52, 9},
                    {Make::kList, 90, 67, 10},
                    {Make::kBar, 90, 82, 11},
                    {Make::kBar, 90, 97, 12}});

  SoundPagePanel output = panel(body, 406, 2 * h + 33, 398, 50);
  label(output, 8, 5, "Out Mix", 80, 2, 0);
  label(output, 10, 20, "Vocoder Output", 80);
  label(output, 10, 35, "Mod. HPF Gate", 80);
  label(output, 210, 20, "Mod. Direct Mix", 80);
  label(output, 210, 35, "Mod. High Mix", 80);
  place(output, {{Make::kBar, 90, 20, 19},
                 {Make::kBar, 290, 20, 21},
                 {Make::kBar, 290, 35, 22},
                 {Make::kNarrowList, 90, 35, 20}});

  SoundPagePanel filter = panel(body, 406, 2 * h + 84, 398, 65);
  label(filter, 9, 5, "Filter", 80, 2, 0);
  label(filter, 10, 19, "Formant Shift", 80);
  label(filter, 10, 34, "Resonance", 80);
  label(filter, 10, 49, "E.Follower Sens", 80);
  label(filter, 210, 19, "Freq. Offset", 80);
  label(filter, 210, 34, "Mod. Source", 80);
  label(filter, 210, 49, "Mod. Intensity", 80);
  // Kind 17, the modulation source, is picked in a browser rather than a list, hence the one
  // kSourceSelector on the page.
  place(filter, {{Make::kBar, 90, 19, 13},
                 {Make::kBar, 290, 19, 16},
                 {Make::kBar, 90, 34, 14},
                 {Make::kBar, 90, 49, 15},
                 {Make::kBar, 290, 49, 18},
                 {Make::kSourceSelector, 290, 34, 17}});

  // The formant hold values are only shown: the fields take no focus and tell the page nothing.
  SoundPagePanel hold = panel(body, 6, 2 * h + 150, w, 47);
  label(hold, 5, 7, "Formant Hold Data", 200, 2, 0);
  for (int c = 0; c < kChannels; ++c) {
    const int id = GetParamId(kFormantHold, c);
    CHfcControl* field = SoundPage::PlaceControl(
        *this, hold.container, hold.creater.CreateTextEdit(4 + 50 * c, 25, 40, 13, id, true), mode, id);
    // Cleared after PlaceControl, so that no listener set there remains. The field is still bound
    // to its id and can show the value.
    if (field) field->m_pListener = nullptr;
  }

  // The channels start at a fixed place, below the formant hold values.
  SoundPagePanel channelStrip = panel(bar, 6, kChannelStripY, w, h);
  label(channelStrip, 5, 5, "Pan & Level", 100, 1);
  const int channelWidth = SoundPage::ImageWidth(kChannelImage);
  for (int c = 0; c < kChannels; ++c) {
    // The height shrinks by as much as the start moves down, so the strips end at 240 + 152 = 392
    // for any title bar height.
    SoundPagePanel channel = panel(kChannelImage, 6 + 50 * c, kChannelStripY + h, channelWidth, 152 - h);
    Item(*this, channel.container, channel.creater, 0, 5, std::to_string(c + 1), 48, 1, 1, 1);
    Item(*this, channel.container, channel.creater, 0, 25, "Pan", 48, 0, 1, 1);
    Item(*this, channel.container, channel.creater, 0, 78, "Level", 48, 0, 1, 1);
    // Each knob sits 12 pixels below its caption: 37 under "Pan" at 25, and 90 under "Level" at
    // 78.
    for (const auto& [y, kind] : {std::pair{37, kPan}, std::pair{90, kLevel}}) {
      const int id = GetParamId(kind, c);
      SoundPage::PlaceControl(*this, channel.container, channel.creater.CreateKnob(6, y, 0, 100, 0, false, 3, id), mode,
                              id);
    }
  }
}

void TesselProgVocorderLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
