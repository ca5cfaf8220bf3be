/*
 * Builds the common page in code as a set of adjoining panels, which small local helpers fill with
 * labels and bound controls. The ids come from the derived class through GetParamId, asked by
 * type, pad and slot, so one layout serves both modes; the mode itself decides only the frames and
 * the input channel row. Creation runs once from OnCreate, ahead of the base class's part.
 */
#include "editor/pages/combimulti/CombiMultiCommonLayer.h"

#include <string>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/shell/XEControlContainer.h"

namespace {

constexpr int kLabelHeight = 13;
// Label kinds of the factory: parameter names, section titles, group titles.
constexpr int kNameLabel = 0, kSectionLabel = 1, kGroupLabel = 2;
constexpr int kLeft = 0, kCentre = 1;
constexpr int kEntryWidth = 37;
// Drop-down styles and sound-selector kinds and skins of the factory.
constexpr int kList96 = 4, kList115 = 2, kList108 = 3, kList65 = 6;
constexpr int kPatternSelector = 9, kAssignSelector = 12;
constexpr int kSelector96 = 4, kSelector108 = 0, kSelector129 = 5;

}  // namespace

CombiMultiCommonLayer::CombiMultiCommonLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode)
    : CombiMultiLayerBase(synth, mode, false) {}

bool CombiMultiCommonLayer::OnCreate() {
  // The controls exist before the base class's OnCreate runs. This cannot move into the
  // constructor: GetParamId is pure virtual here, and the derived override is not yet in reach
  // while this class is being constructed.
  CreateSetupControls();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiCommonLayer::CreateSetupControls() {
  const Z6200::eMode mode = GetTargetMode();
  const bool framed = mode == 4;
  // The layout is derived from the image sizes: W and H are the title strip's, B is the body
  // image's width. The left half starts at x 6 and the right half at W / 2 + 7.
  const int W = SoundPage::ImageWidth(SoundPage::kTitleBarImage);
  const int H = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const int B = SoundPage::ImageWidth(SoundPage::kBodyImage);

  // Panels pass through this helper so that they all get the same frame setting: framed in a multi
  // setup, unframed in a combination.
  auto panel = [&](const char* image, int x, int y, int w, int h) {
    SoundPagePanel p = SoundPage::AddPanel(*this, image, x, y, w, h);
    p.container->framed = framed;
    return p;
  };
  auto label = [&](SoundPagePanel& p, int x, int y, const std::string& text, int w, int kind, int hAlign) {
    SoundPage::PlaceLabel(*this, p.container,
                          p.creater.CreateLabel(x, y, text, w, kLabelHeight, kind, hAlign, kCentre, -1));
  };
  // A control bound to the parameter of its type; the control carries the parameter's id.
  auto bind = [&](SoundPagePanel& p, CHfcControl* control, int id) {
    // Callers give the same id to the factory and to this helper; the two must agree, or the
    // control would carry one parameter's id and be linked to another.
    SoundPage::PlaceControl(*this, p.container, control, mode, id);
  };
  // Types that belong to no pad leave both arguments at 0.
  auto id = [&](int type, int pad = 0, int slot = 0) { return GetParamId(type, pad, slot); };

  SoundPagePanel drumTrack = panel(SoundPage::kTitleBarImage, 6, 5, W / 2 - 2, H);
  label(drumTrack, 5, 5, "Drum Track", 150, kSectionLabel, kLeft);

  SoundPagePanel pattern = panel(SoundPage::kBodyImage, 6, H + 5, B / 4, 163);
  label(pattern, 5, 5, "Drum Pattern", 150, kGroupLabel, kLeft);
  label(pattern, 6, 23, "Pattern Bank", 80, kNameLabel, kLeft);
  bind(pattern, pattern.creater.CreateDropdownList(86, 23, kList96, id(kPatternBank)), id(kPatternBank));
  label(pattern, 6, 39, "Pattern No", 80, kNameLabel, kLeft);
  bind(pattern, pattern.creater.CreateSoundSelector(86, 39, kPatternSelector, kSelector96, id(kPatternNo), 0),
       id(kPatternNo));
  label(pattern, 6, 55, "Shift", 80, kNameLabel, kLeft);
  bind(pattern, pattern.creater.CreateHorizontalValueBar(86, 55, 0, 100, 0, id(kShift), false), id(kShift));
  // Only a multi setup's drum track has an input channel; the output row keeps its place.
  if (mode == 4) {
    // In a combination GetParamId answers -1 for this type, so a list created there would have no
    // parameter to bind to.
    label(pattern, 6, 71, "MIDI Input Ch", 80, kNameLabel, kLeft);
    bind(pattern, pattern.creater.CreateDropdownList(86, 71, kList96, id(kMIDIInputCh)), id(kMIDIInputCh));
  }
  label(pattern, 6, 87, "MIDI Output Ch", 80, kNameLabel, kLeft);
  bind(pattern, pattern.creater.CreateDropdownList(86, 87, kList96, id(kMIDIOutputCh)), id(kMIDIOutputCh));

  SoundPagePanel trigger = panel(SoundPage::kBodyImage, B / 4 + 7, H + 5, B / 4 - 2, 73);
  label(trigger, 5, 5, "Trigger", 150, kGroupLabel, kLeft);
  label(trigger, 6, 23, "Trigger Mode", 65, kNameLabel, kLeft);
  bind(trigger, trigger.creater.CreateDropdownList(71, 23, kList115, id(kTriggerMode)), id(kTriggerMode));
  label(trigger, 23, 39, "Sync", 80, kNameLabel, kLeft);
  bind(trigger, trigger.creater.CreateCheckBox(6, 39, id(kSync), 0), id(kSync));
  label(trigger, 6, 55, "Latch Mode", 65, kNameLabel, kLeft);
  bind(trigger, trigger.creater.CreateDropdownList(71, 55, kList115, id(kLatchMode)), id(kLatchMode));

  // The trigger panel ends at H + 78, so this one starts one pixel below it, and its height of 89
  // brings it to H + 168, level with the bottom of the pattern panel.
  SoundPagePanel zone = panel(SoundPage::kBodyImage, B / 4 + 7, H + 79, B / 4 - 2, 89);
  label(zone, 5, 5, "Zone", 150, kGroupLabel, kLeft);
  const char* const zoneLabels[4] = {"Keyboard Btm", "Keyboard Top", "Velocity Btm", "Velocity Top"};
  // The four zone types are consecutive, 12 to 15, so r picks label, type and row together: r = 2
  // is the lower velocity limit at y 55. Reordering the enum would put labels beside the wrong
  // values.
  for (int r = 0; r < 4; ++r) {
    const int zoneId = id(kKeyboardBottom + r);
    label(zone, 6, 23 + 16 * r, zoneLabels[r], 80, kNameLabel, kLeft);
    bind(zone, zone.creater.CreateTextEdit(86, 23 + 16 * r, kEntryWidth, kLabelHeight, zoneId, false), zoneId);
  }

  SoundPagePanel controllers = panel(SoundPage::kTitleBarImage, W / 2 + 7, 5, W / 2 - 1, H);
  label(controllers, 5, 5, "Controllers", 150, kSectionLabel, kLeft);

  SoundPagePanel switches = panel(SoundPage::kBodyImage, W / 2 + 7, H + 5, B / 4, 163);
  label(switches, 5, 5, "Panel Switch Assign", 150, kGroupLabel, kLeft);
  for (int s = 0; s < 2; ++s) {
    // A switch takes three rows of 16 pixels, so the second one has its on/off box at y 71, its
    // assignment at 87 and its mode at 103.
    const int y = 23 + 48 * s;
    const std::string name = "SW" + std::to_string(s + 1);
    const int on = id(s == 0 ? kSW1 : kSW2), assign = id(s == 0 ? kSW1Assign : kSW2Assign);
    const int switchMode = id(s == 0 ? kSW1Mode : kSW2Mode);
    label(switches, 23, y, name, 80, kNameLabel, kLeft);
    bind(switches, switches.creater.CreateCheckBox(6, y, on, 0), on);
    label(switches, 6, y + 16, name + " Assign", 70, kNameLabel, kLeft);
    bind(switches, switches.creater.CreateSoundSelector(76, y + 16, kAssignSelector, kSelector108, assign, 0), assign);
    label(switches, 6, y + 32, name + " Mode", 70, kNameLabel, kLeft);
    bind(switches, switches.creater.CreateDropdownList(76, y + 32, kList108, switchMode), switchMode);
  }

  SoundPagePanel sliders = panel(SoundPage::kBodyImage, W / 2 + B / 4 + 8, H + 5, B / 4 - 1, 163);
  label(sliders, 5, 5, "Realtime Control Slider Assign", 180, kGroupLabel, kLeft);
  for (int i = 0; i < 4; ++i) {
    const int y = 23 + 16 * i;
    // The slider types are consecutive too: i = 3 asks for type 25, the last one before
    // kTypeCount, and is labelled "Slider8".
    const int assign = id(kSlider5Assign + i);
    label(sliders, 6, y, "Slider" + std::to_string(i + 5), 50, kNameLabel, kLeft);
    bind(sliders, sliders.creater.CreateSoundSelector(56, y, kAssignSelector, kSelector129, assign, 0), assign);
  }

  SoundPagePanel pad = panel(SoundPage::kTitleBarImage, 6, 191, W, H);
  label(pad, 5, 5, "Pad", 50, kSectionLabel, kLeft);
  // The strip itself starts at x 6, so the first number, at W - 695 within it, falls at W - 689,
  // exactly where the first pad column begins. Numbers and columns share the width of 86 and the
  // step of 87, so a change to one needs the same change to the other.
  for (int n = 1; n <= kPads; ++n) label(pad, W - 695 + 87 * (n - 1), 2, std::to_string(n), 86, kGroupLabel, kCentre);

  // Ends at W - 690, one pixel short of the first pad column.
  SoundPagePanel channel = panel(SoundPage::kBodyImage, 6, H + 191, W - 696, 156);
  label(channel, 6, 4, "MIDI Channel", 80, kNameLabel, kLeft);
  // These captions must keep the row spacing of the entries in the pad columns: n = 1 sits at y 21
  // beside slot 0, n = 8 at y 140 beside slot 7.
  for (int n = 1; n <= kNoteSlots; ++n)
    label(channel, 6, 21 + 17 * (n - 1), "Note" + std::to_string(n) + " Note/Velocity", 95, kNameLabel, kLeft);

  SoundPagePanel padMode = panel(SoundPage::kBodyImage, 6, H + 348, W - 695, 25);
  label(padMode, 6, 7, "Pad Mode", 80, kNameLabel, kLeft);

  // Pads and slots count from 0 here, as GetParamId takes them, while the headings and captions
  // show them from 1.
  for (int p = 0; p < kPads; ++p) {
    // The step of 87 leaves a one-pixel gap between columns. The eighth starts at W - 80 and ends
    // at W + 6, flush with the right edge of the title strip.
    SoundPagePanel column = panel(SoundPage::kBodyImage, W - 689 + 87 * p, H + 191, 86, 156);
    bind(column, column.creater.CreateDropdownList(5, 4, kList65, id(kPadChannel, p)), id(kPadChannel, p));
    for (int n = 0; n < kNoteSlots; ++n) {
      const int note = id(kPadNote, p, n), velocity = id(kPadVelocity, p, n);
      // Two entries of width 37 share the row: the note covers x 5 to 42 and the velocity starts
      // at 43, ending at 80 inside the 86-pixel column.
      bind(column, column.creater.CreateTextEdit(5, 21 + 17 * n, kEntryWidth, kLabelHeight, note, false), note);
      bind(column, column.creater.CreateTextEdit(43, 21 + 17 * n, kEntryWidth, kLabelHeight, velocity, false),
           velocity);
    }
  }

  // The pad mode is one parameter for all eight pads, so a single panel spans the columns: 695
  // pixels from W - 689 reach W + 6, the eighth column's right edge.
  SoundPagePanel padModeValue = panel(SoundPage::kBodyImage, W - 689, H + 348, 695, 25);
  bind(padModeValue, padModeValue.creater.CreateDropdownList(5, 7, kList96, id(kPadMode)), id(kPadMode));
}
