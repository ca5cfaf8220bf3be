/*
 * Lays out the system settings page and ties each bound control to the parameter whose id it also
 * carries as its control id. OnCreate builds the panels from top to bottom through
 * CreateSetupControls, which hands the mixer to CreateAudioInputControls; the panel widths derive
 * from the title-bar picture. This code acts on parameter values at one point only: after a
 * refresh it reads master tune back from the parameter and rewrites the frequency label.
 */
#include "editor/pages/global/GlobalSystemLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalPageMenus.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "gui/controls/CHfcControl.h"

namespace {

// Ids from 0x80000000 up do not fit an int and turn negative: 0x80000100 becomes -2147483392. The
// explicit cast is needed because a braced int array such as kMemoryProtectIds rejects an implicit
// narrowing.
constexpr int Id(unsigned id) { return static_cast<int>(id); }

// Rows of a group body, 18 pixels apart.
constexpr int kRowY[] = {7, 25, 43, 61, 79, 97};
// The name column ends where the controls begin: 10 + 110 = 120.
constexpr int kNameX = 10, kNameWidth = 110, kControlX = 120, kPreferenceControlX = 106;
constexpr int kCheckLabelX = 28;
// Holds all six rows: the last starts at 97 and its 13-pixel label ends at 110, leaving 12 pixels
// below.
constexpr int kBodyHeight = 122;
constexpr int kTitleWidth = 100;

// Label styles: names, group titles, headings, the mixer's captions and row names.
constexpr int kStyleName = 0, kStyleHeading = 2, kStyleMixer = 3;

// Drop-down width classes: 96, 65 and 40 pixels.
constexpr int kList96 = 4, kList65 = 6, kList40 = 7;

// Paired by index with kMemoryProtectIds, so both arrays must be reordered together. The ids do
// not ascend in display order: Song, third on the page, is 0x80000209, while Drum Kit after it is
// 0x80000207.
constexpr const char* kMemoryProtectNames[] = {"Program", "Combination", "Song", "Drum Kit", "PLEXA GE"};
constexpr int kMemoryProtectIds[] = {Id(0x80000205), Id(0x80000206), Id(0x80000209), Id(0x80000207), Id(0x80000208)};

// One name per mixer row, so the count must match kAudioInputRows.
constexpr const char* kAudioInputNames[] = {"Analog 1",  "Analog 2",   "S/P DIF L",
                                            "S/P DIF R", "FireWire L", "FireWire R"};
// The sixth row starts at 43 + 5 x 18 = 133 and its label ends at 146, inside the 160-pixel mixer
// panel.
constexpr int kMixerCaptionY = 26, kMixerRowY = 43, kMixerNameWidth = 65, kMixerCaptionWidth = 80;

// One mixer column: caption, its x, the control's x and the parameter's offset from the row's base.
enum class Column { kMute, kBar, kList };
struct MixerColumn {
  const char* caption;
  int captionX, controlX, offset;
  Column kind;
};
// Columns stand in display order, not parameter order. A row's eight parameters are consecutive
// and the offsets count back from the last one: in row 0, with base 0x407, Level is 0x400, Pan
// 0x401, Send1 0x402, Send2 0x403, Bus 0x404, FX Bus 0x405, Aux Bus 0x406 and Play/Mute 0x407.
constexpr MixerColumn kMixerColumns[] = {
    {"Play/Mute", 75, 80, 0, Column::kMute}, {"Pan", 138, 138, -6, Column::kBar},
    {"Level", 249, 249, -7, Column::kBar},   {"Bus", 370, 370, -3, Column::kList},
    {"FX Bus", 425, 425, -2, Column::kList}, {"Aux Bus", 475, 475, -1, Column::kList},
    {"Send1", 542, 542, -5, Column::kBar},   {"Send2", 653, 653, -4, Column::kBar},
};

// An id is needed only for a label that is looked up later; on this page that is the master-tune
// read-out, and the others keep -1.
XEStaticText* Label(XEControlCreater& creater, int x, int y, const char* text, int width, int style, int id = -1) {
  return creater.CreateLabel(x, y, text, width, 13, style, 0, 1, id);
}

}  // namespace

// Entry i is 440 x 2^((i - 50) / 1200), rounded to two decimals: entry 0 is -50 cents, entry 50 is
// 440.00 and entry 100 is +50 cents.
const float GlobalSystemLayer::kMasterTuneTable[101] = {
    427.47f, 427.72f, 427.97f, 428.22f, 428.46f, 428.71f, 428.96f, 429.21f, 429.45f, 429.70f, 429.95f, 430.20f, 430.45f,
    430.70f, 430.94f, 431.19f, 431.44f, 431.69f, 431.94f, 432.19f, 432.44f, 432.69f, 432.94f, 433.19f, 433.44f, 433.69f,
    433.94f, 434.19f, 434.44f, 434.70f, 434.95f, 435.20f, 435.45f, 435.70f, 435.95f, 436.20f, 436.46f, 436.71f, 436.96f,
    437.21f, 437.47f, 437.72f, 437.97f, 438.22f, 438.48f, 438.73f, 438.98f, 439.24f, 439.49f, 439.75f, 440.00f, 440.25f,
    440.51f, 440.76f, 441.02f, 441.27f, 441.53f, 441.78f, 442.04f, 442.29f, 442.55f, 442.80f, 443.06f, 443.32f, 443.57f,
    443.83f, 444.09f, 444.34f, 444.60f, 444.86f, 445.11f, 445.37f, 445.63f, 445.88f, 446.14f, 446.40f, 446.66f, 446.92f,
    447.17f, 447.43f, 447.69f, 447.95f, 448.21f, 448.47f, 448.73f, 448.99f, 449.25f, 449.50f, 449.76f, 450.02f, 450.28f,
    450.54f, 450.81f, 451.07f, 451.33f, 451.59f, 451.85f, 452.11f, 452.37f, 452.63f, 452.89f,
};

GlobalSystemLayer::GlobalSystemLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

bool GlobalSystemLayer::OnCreate() {
  CreateSetupControls();
  return GlobalPageLayerBase::OnCreate();
}

void GlobalSystemLayer::CreateSetupControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int w = ImageWidth(kTitleBarImage);
  // q is a quarter of the page width and n half of the System column less its gaps. With a title
  // bar 800 wide, q is 200 and n is 195: Basic covers 6 to 234, PLEXA 237 to 415, and the two
  // System panels start at 418 and 633.
  const int q = w / 4, n = (w / 2 - 10) / 2;
  // One id serves as both control id and parameter id, so the value passed here must be the one
  // the control was created with.
  auto control = [&](CHfcControl* made, int id) { PlaceControl(*this, nullptr, made, mode, id); };
  auto label = [&](XEControlCreater& creater, int x, int y, const char* text, int width, int style, int id = -1) {
    PlaceLabel(*this, nullptr, Label(creater, x, y, text, width, style, id));
  };
  // The box stands at the name column and its text 18 pixels to the right, which is why the label
  // does not use kNameX.
  auto checkBox = [&](XEControlCreater& creater, int y, int id, const char* text) {
    label(creater, kCheckLabelX, y, text, kNameWidth, kStyleName);
    control(creater.CreateCheckBox(kNameX, y, id, 0), id);
  };

  // Basic: the read-out label first, so that the first refresh of master tune already rewrites it.
  GlobalPagePanels::AddTitleBar(*this, 6, 5, q + 28, "Basic", kTitleWidth);
  XEControlCreater basic = AddPanel(*this, kBodyImage, 6, 25, q + 28, kBodyHeight).creater;
  label(basic, kNameX, kRowY[0], "Master Tune [440.00Hz]", kNameWidth, kStyleName, kMasterTuneLabelId);
  // The bar's range must stay within the 101 entries of kMasterTuneTable, or the read-out would
  // stop at an end while the value moved on.
  control(basic.CreateHorizontalValueBar(kControlX, kRowY[0], -50, 50, 0, kMasterTuneId, false), kMasterTuneId);
  label(basic, kNameX, kRowY[1], "Key Transpose", kNameWidth, kStyleName);
  control(basic.CreateHorizontalValueBar(kControlX, kRowY[1], -12, 12, 0, Id(0x80000101), false), Id(0x80000101));
  label(basic, kNameX, kRowY[2], "Velocity Curve", kNameWidth, kStyleName);
  control(basic.CreateDropdownList(kControlX, kRowY[2], kList96, Id(0x80000102)), Id(0x80000102));
  label(basic, kNameX, kRowY[3], "AfterTouch Curve", kNameWidth, kStyleName);
  control(basic.CreateDropdownList(kControlX, kRowY[3], kList96, Id(0x80000103)), Id(0x80000103));

  GlobalPagePanels::AddTitleBar(*this, q + 37, 5, q - 22, "PLEXA", kTitleWidth);
  XEControlCreater plexa = AddPanel(*this, kBodyImage, q + 37, 25, q - 22, kBodyHeight).creater;
  checkBox(plexa, kRowY[0], Id(0x80000109), "All PLEXA Off");
  label(plexa, kNameX, kRowY[1], "Load PLEXA when changing:", 160, kStyleHeading);
  checkBox(plexa, kRowY[2], Id(0x80000107), "Program");
  checkBox(plexa, kRowY[3], Id(0x80000108), "Combination");

  GlobalPagePanels::AddTitleBar(*this, 2 * q + 18, 5, w / 2 - 11, "System", kTitleWidth);
  XEControlCreater preference = AddPanel(*this, kBodyImage, 2 * q + 18, 25, n + 19, kBodyHeight).creater;
  label(preference, kNameX, kRowY[0], "System Preference", 120, kStyleHeading);
  label(preference, kNameX, kRowY[1], "Bank Map", 96, kStyleName);
  control(preference.CreateDropdownList(kPreferenceControlX, kRowY[1], kList96, Id(0x80000200)), Id(0x80000200));
  label(preference, kNameX, kRowY[2], "System Clock", kNameWidth, kStyleName);
  control(preference.CreateDropdownList(kPreferenceControlX, kRowY[2], kList96, Id(0x80000201)), Id(0x80000201));
  label(preference, kNameX, kRowY[3], "Power On Mode", kNameWidth, kStyleName);
  control(preference.CreateDropdownList(kPreferenceControlX, kRowY[3], kList96, Id(0x80000202)), Id(0x80000202));
  checkBox(preference, kRowY[4], Id(0x80000203), "Beep Enable");
  checkBox(preference, kRowY[5], Id(0x80000204), "Auto Optimize RAM");

  XEControlCreater protect = AddPanel(*this, kBodyImage, 2 * q + n + 38, 25, n - 20, kBodyHeight).creater;
  label(protect, kNameX, kRowY[0], "Memory Protect", 120, kStyleHeading);
  // Row 0 holds the heading, so entry r goes to row r + 1; five entries use up the six rows of
  // kRowY.
  for (int r = 0; r < 5; ++r) checkBox(protect, kRowY[r + 1], kMemoryProtectIds[r], kMemoryProtectNames[r]);

  // The lower half is stacked by hand: the title at 151, the mixer from 171 to 331 and the output
  // panel from 332 to 390. A change to one height means moving what lies below it.
  GlobalPagePanels::AddTitleBar(*this, 6, 151, w, "Audio", kTitleWidth);
  CreateAudioInputControls(6, 171, w);
  XEControlCreater output = AddPanel(*this, kBodyImage, 6, 332, w, 58).creater;
  label(output, kNameX, kRowY[0], "Audio Output", 100, kStyleHeading);
  label(output, kNameX, kRowY[1], "L/R Bus Indv.Out Assign", kNameWidth, kStyleName);
  control(output.CreateDropdownList(kControlX, kRowY[1], kList65, Id(0x80001600)), Id(0x80001600));
}

void GlobalSystemLayer::CreateAudioInputControls(int x, int y, int width) {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  XEControlCreater mixer = AddPanel(*this, kBodyImage, x, y, width, 160).creater;
  PlaceLabel(*this, nullptr, Label(mixer, kNameX, kRowY[0], "Audio Input", 100, kStyleHeading));
  for (const MixerColumn& c : kMixerColumns)
    PlaceLabel(*this, nullptr, Label(mixer, c.captionX, kMixerCaptionY, c.caption, kMixerCaptionWidth, kStyleMixer));
  for (int r = 0; r < kAudioInputRows; ++r) {
    const int rowY = kMixerRowY + 18 * r;
    // Rows are 0x100 apart: row 0 is based at 0x407 and row 5 at 0x907, so the Level of row 5 is
    // 0x900.
    const int base = kAudioInputBase + 0x100 * r;
    PlaceLabel(*this, nullptr, Label(mixer, kNameX, rowY, kAudioInputNames[r], kMixerNameWidth, kStyleMixer));
    for (const MixerColumn& c : kMixerColumns) {
      const int id = base + c.offset;
      CHfcControl* made = nullptr;
      // The kind decides only which control is made; position and id come from the table. The bars
      // share the range 0 to 127, Pan included.
      switch (c.kind) {
        case Column::kMute: made = mixer.CreateSwitch(c.controlX, rowY, "Switch_Mute", 2, id, 0); break;
        case Column::kBar: made = mixer.CreateHorizontalValueBar(c.controlX, rowY, 0, 127, 0, id, false); break;
        case Column::kList: made = mixer.CreateDropdownList(c.controlX, rowY, kList40, id); break;
      }
      PlaceControl(*this, nullptr, made, mode, id);
    }
  }
}

// Needs no page or synthesizer, so the text can be produced for a value alone.
std::string GlobalSystemLayer::MasterTuneText(int cents) {
  // Clamping comes before the shift, which keeps the index within 0 to 100: -50 gives 0
  // (427.47Hz), 0 gives 50 (440.00Hz), and 70 is treated as 50 and gives 100 (452.89Hz).
  const int index = std::clamp(cents, -50, 50) + 50;
  char text[40];
  std::snprintf(text, sizeof text, "Master Tune [%.2fHz]", static_cast<double>(kMasterTuneTable[index]));
  return text;
}

void GlobalSystemLayer::UpdateMasterTuneLabel() {
  CHfcControl* readOut = GetControlById(kMasterTuneLabelId, 0);
  // While the page is being built a refresh can arrive before the label exists; it is then simply
  // passed over.
  if (!readOut) return;
  // The value comes from the parameter rather than from the bar, so the text follows a change
  // whatever caused it.
  std::string text = MasterTuneText(GetParamValue(GetTargetMode(), kMasterTuneId));
  readOut->SetPtrValue(text.data(), true);
}

void GlobalSystemLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int) {
  // The arguments are not examined: rewriting the label for an unrelated parameter costs little
  // and gives the same text.
  UpdateMasterTuneLabel();
}

void GlobalSystemLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  GlobalPageMenus::AppendGlobalDataList(list, false);
}
