// The front panel's controls, built over the panel image when the main window layer is created.

#include <cstring>
#include <string>

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XERTCSlider.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/FrontPanelKeyboardTables.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlKeyboard.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "gui/controls/CHfcCtrlWheel.h"

namespace {

const char* const kBaseImageName = "Background_Base";

// The index in this table is the GUI mode index used across the layer: 0 combi, 1 multi, 2
// program, 3 global. kModeSelectSwitchPos, m_apModeSwitch and m_apMainTab follow the same order,
// so a change here has to be made in all of them.
const char* const kModeSelectSwitchImageName[4] = {"Switch_ModeSelect_COMBI", "Switch_ModeSelect_MULTI",
                                                   "Switch_ModeSelect_PROG", "Switch_ModeSelect_GLOBAL"};
// Each pair is x, then y. Index order is not left to right: program, index 2, stands at x 63
// between combi at 19 and multi at 107, with global below it.
const int kModeSelectSwitchPos[4][2] = {{19, 14}, {107, 14}, {63, 14}, {63, 45}};
const char* const kRTKnobSelectSwitchImageName[7] = {
    "Switch_Select_MixerT1", "Switch_Select_MixerT9", "Switch_Select_MixerInput", "Switch_Select_RTC",
    "Switch_Select_Ext",     "Switch_Select_ToneA",   "Switch_Select_Plexa"};
const char* const kRTSwitchImageName[8] = {"Switch_RTC_1", "Switch_RTC_2", "Switch_RTC_3", "Switch_RTC_4",
                                           "Switch_RTC_5", "Switch_RTC_6", "Switch_RTC_7", "Switch_RTC_8"};
// The first five images belong to the selectable modules. The sixth is the one-state indicator,
// which CreateModuleSelectSwitches picks out by index 5.
const char* const kModuleSelectSwitchImageName[6] = {"Switch_Module_Master", "Switch_Module_A", "Switch_Module_B",
                                                     "Switch_Module_C",      "Switch_Module_D", "Switch_Module"};
const char* const kSceneSelectSwitchImageName[8] = {"Switch_Scene_1", "Switch_Scene_2", "Switch_Scene_3",
                                                    "Switch_Scene_4", "Switch_Scene_5", "Switch_Scene_6",
                                                    "Switch_Scene_7", "Switch_Scene_8"};
const char* const kDrumSwitchImageName = "Switch_Drum";
const char* const kPlexaSwitchImageName = "Switch_Plexa";
const char* const kLatchSwitchImageName = "Switch_Latch";
const char* const kLinkedLEDImageName = "LED_Linked";

// Every real-time switch takes its background from one place of the panel image.
constexpr int kRTSwitchBackX = 19;
constexpr int kRTSwitchBackY = 10;

// CreateEditText hands this to selectionColor; the characters themselves get kFocusColor through
// textColor.
constexpr std::uint32_t kTextColor = 0xFF6178C2u;
constexpr std::uint32_t kFocusColor = 0xFF0000FFu;

CHfcBmp* Image(const char* name) { return ResourceManager::LoadImageFromCache(name); }

// A text field in a bitmap font over the panel image; null when the font is missing.
CHfcCtrlCharEditText* CreateEditText(int x, int y, int width, int height, int maxChars, const char* fontName,
                                     CHfcBmp* base, int id) {
  FontManager* fonts = FontManager::mInstance;
  // Both the font entry and its strip bitmap must exist, because the strip becomes fontBmp below.
  // A missing font manager ends in the same null result.
  tagHfcBmpFontInfo* font = fonts ? fonts->GetBmpFontInfo(fontName) : nullptr;
  if (!font || !font->strip) return nullptr;
  tagHfcCtrlCharEditTextParamEx2 param;
  param.x = x;
  param.y = y;
  param.width = width;
  param.height = height;
  param.fontBmp = font->strip;
  param.backBmp = base;
  // The panel image starts at the layer's origin, so a field's background lies at the field's own
  // position: one at (167, 30) copies from (167, 30).
  param.backSrcX = x;
  param.backSrcY = y;
  param.rows = 1;
  param.columns = maxChars;
  // The range stays empty here; the field helper in CreateMainLCD sets the real limits once the
  // control exists.
  param.intMin = 0;
  param.intMax = 0;
  param.selectionColor = kTextColor;
  param.backFillColor = 0;
  param.cursorColor = 0xFFFFFFFFu;
  param.coarseStep = 1.0;
  param.fineStep = 0.1;
  param.reserved2 = 1;
  param.proportional = true;
  param.font = font;
  param.textColor = kFocusColor;
  auto* field = new CHfcCtrlCharEditText();
  if (!field->CreateEx2(&param, id, 0)) {
    delete field;
    return nullptr;
  }
  field->SetFocusColor(kFocusColor);
  field->SetFocusMergin(1);
  return field;
}

}  // namespace

// Null is accepted and ignored, so callers can pass the result of a factory straight in. Setting
// the layer as listener is what brings the control's value changes to OnHfcCtrlIntValueChanged.
void BackgroundLayer::Attach(CHfcControl* control, bool showNow) {
  if (!control) return;
  AddControl(control, false);
  control->m_pListener = this;
  control->Show(showNow);
}

// Builds a switch whose values run from 0 to states - 1, so two states give 0 and 1 and one state
// gives only 0. The result is never null, which lets callers set a value on it without a check. bx
// and by say where in the panel image the background is taken from.
CHfcCtrlSwitch* BackgroundLayer::CreatePanelSwitch(int x, int y, const char* image, int states, int id, int secondId,
                                                   int bx, int by) {
  tagHfcCtrlSwitchParamEx param;
  param.x = x;
  param.y = y;
  param.bmp = Image(image);
  param.backBmp = Image(kBaseImageName);
  param.backSrcX = bx;
  param.backSrcY = by;
  param.states = states;
  param.onePerState = true;
  param.hasDisabledFrame = false;
  // A missing image leaves a switch that draws nothing; it is attached and kept all the same.
  auto* control = new CHfcCtrlSwitch();
  control->CreateEx(&param, id, secondId);
  control->SetMinIntValue(0, false);
  control->SetMaxIntValue(states - 1, false);
  Attach(control);
  control->SetIntValue(0, false);
  return control;
}

// The builders run one after another and a false result does not stop the rest: without the knob
// strip the panel still gets its module, scene and other switches. Browse, utility, keyboard,
// wheels and logo have builders that are not called from here.
bool BackgroundLayer::CreateMainPanel() {
  CreateModeSelectSwitches();
  CreateMainLCD();
  CreateRTKnobSelectSwitches();
  CreateRealTimeKnobs();
  CreateModuleSelectSwitches();
  CreateSceneSelectSwitches();
  CreatePanelSwitches();
  return true;
}

bool BackgroundLayer::CreateModeSelectSwitches() {
  for (int i = 0; i < 4; ++i)
    m_apModeSwitch[i] = CreatePanelSwitch(kModeSelectSwitchPos[i][0], kModeSelectSwitchPos[i][1],
                                          kModeSelectSwitchImageName[i], 2, kIdModeSwitch + i, i);
  // One mode switch has to be lit from the start, because GetGUIMode finds the current strip by
  // looking for the switch with value 1.
  m_apModeSwitch[0]->SetIntValue(1, false);
  return true;
}

bool BackgroundLayer::CreateMainLCD() {
  CHfcBmp* base = GetBaseImage();
  XEControlCreater creater(base, 0, 0);
  auto field = [&](int x, int y, int w, int h, int chars, const char* font, int id, const char* filter, int min,
                   int max) {
    CHfcCtrlCharEditText* text = CreateEditText(x, y, w, h, chars, font, base, id);
    if (!text) return static_cast<CHfcCtrlCharEditText*>(nullptr);
    // The filter lists the characters the field takes; the numeric limits are set separately
    // below.
    if (CHfcEditTextEngine* engine = text->GetEngine()) engine->SetInputFilter(filter);
    text->SetMinIntValue(min, true);
    text->SetMaxIntValue(max, true);
    return text;
  };
  Attach(field(167, 30, 21, 12, 3, FontManager::FontName_ArialB12, kIdProgNumber, "0123456789", 0, 127));
  Attach(field(192, 30, 180, 12, 24, FontManager::FontName_ArialB12, kIdSoundName, "0123456789", 0, 127));
  for (int i = 0; i < 2; ++i) {
    CHfcCtrlSwitch* arrow =
        creater.CreateSwitch(373, 24 + 13 * i, i == 0 ? "Switch_Arrow_Up" : "Switch_Arrow_Down", 1, kIdArrowUp + i, 0);
    if (!arrow) continue;
    Attach(arrow, true);
    // An arrow has one state and a range of 0 to 0, so its value carries no information; the two
    // are told apart by id, kIdArrowUp and the one after it.
    arrow->SetMinIntValue(0, true);
    arrow->SetMaxIntValue(0, true);
    arrow->SetIntValue(0, true);
  }
  Attach(creater.CreateTextSwitch(190, 55, "DropdownList_Cat_137X13", 1, FontManager::FontName_Geneva9, kFocusColor,
                                  kIdCategory, 13, 0, 0),
         true);
  Attach(creater.CreateTextSwitch(157, 55, "DropdownList_Bank_25X13", 1, FontManager::FontName_Geneva9, kFocusColor,
                                  kIdBank, 10, 0, 0),
         true);
  // The field is tested before use because the cursor is set on it directly, not only through
  // Attach. Its filter also admits a dot, unlike those of the two fields above.
  if (CHfcCtrlCharEditText* tempo =
          field(353, 58, 32, 0, 6, FontManager::FontName_Geneva9, kIdTempo, "0123456789.", 4000, 30000)) {
    tempo->SetMouseDownCursorId(10);
    Attach(tempo);
  }
  return true;
}

// The switches form one column with a step of 9, from y 15 for the first to 15 + 9 * 6 = 69 for
// the last. The first starts lit.
bool BackgroundLayer::CreateRTKnobSelectSwitches() {
  for (int i = 0; i < 7; ++i)
    m_apRTKnobSelectSwitch[i] =
        CreatePanelSwitch(397, 15 + 9 * i, kRTKnobSelectSwitchImageName[i], 2, kIdRTKnobSelect + i, i);
  m_apRTKnobSelectSwitch[0]->SetIntValue(1, false);
  return true;
}

bool BackgroundLayer::CreateRealTimeKnobs() {
  CHfcBmp* strip = Image("Knob_RealTimeKnob");
  // Leaving here also skips the eight switches above the knobs, since both are built in the same
  // loop; neither array is written.
  if (!strip) return false;
  for (int k = 0; k < 8; ++k) {
    tagHfcCtrlKnobParam param;
    // Knobs are 27 apart, so the last one is at 459 + 27 * 7 = 648, with its switch one pixel
    // further left at 647.
    param.x = 459 + 27 * k;
    param.y = 26;
    param.stripBmp = strip;
    param.backBmp = GetBaseImage();
    param.backX = param.x;
    param.backY = param.y;
    param.frames = 127;
    param.minValue = 0;
    param.maxValue = 127;
    param.step = 1;
    auto* knob = new XERTCSlider();
    knob->Create(&param, kIdRealTimeKnob + k, 0);
    Attach(knob);
    m_apRealTimeKnob[k] = knob;
    m_apRealTimeSwitch[k] = CreatePanelSwitch(458 + 27 * k, 13, kRTSwitchImageName[k], 2, kIdRealTimeSwitch + k, k,
                                              kRTSwitchBackX, kRTSwitchBackY);
  }
  return true;
}

bool BackgroundLayer::CreateModuleSelectSwitches() {
  for (int i = 0; i < 5; ++i)
    m_apModuleSwitch[i] =
        CreatePanelSwitch(727, 17 + 9 * i, kModuleSelectSwitchImageName[i], 2, kIdModuleSwitch + i, i);
  m_apModuleSwitch[0]->SetIntValue(1, false);
  m_pModuleIndicator = CreatePanelSwitch(725, 64, kModuleSelectSwitchImageName[5], 1, kIdModuleIndicator, 0);
  return true;
}

bool BackgroundLayer::CreateSceneSelectSwitches() {
  // The scenes fill two columns of four, downwards first: index 5 gives column 1, row 1, which is
  // x 786 and y 35.
  for (int i = 0; i < 8; ++i)
    m_apSceneSwitch[i] = CreatePanelSwitch(769 + 17 * (i / 4), 21 + 14 * (i % 4), kSceneSelectSwitchImageName[i], 2,
                                           kIdSceneSwitch + i, i);
  m_apSceneSwitch[0]->SetIntValue(1, false);
  // The label is a one-state switch. Its pointer is not kept, because nothing here changes it
  // later.
  CreatePanelSwitch(769, 13, "Label_Scene", 1, kIdSceneLabel, 0);
  return true;
}

bool BackgroundLayer::CreatePanelSwitches() {
  m_pDrumSwitch = CreatePanelSwitch(682, 12, kDrumSwitchImageName, 2, kIdDrumSwitch, 0);
  m_pPlexaSwitch = CreatePanelSwitch(682, 40, kPlexaSwitchImageName, 2, kIdPlexaSwitch, 0);
  m_pLatchSwitch = CreatePanelSwitch(682, 60, kLatchSwitchImageName, 2, kIdLatchSwitch, 0);
  m_pLinkedLED = CreatePanelSwitch(689, 33, kLinkedLEDImageName, 2, kIdLinkedLED, 0);
  return true;
}

bool BackgroundLayer::CreateBlueBrowsers() {
  XEControlCreater creater(GetBaseImage(), 0, 0);
  Attach(creater.CreateSwitch(19, 45, "Switch_Browse", 2, kIdBrowseSwitch, 0));
  // One shared state for the layer's whole life; it hears the synthesizer from now on, also while
  // no sound browser is open.
  if (!m_pBlueBrowserData) m_pBlueBrowserData = new BlueBrowserData(m_pSynth);
  // The sink is registered only after the data object exists. Without a synthesizer the object is
  // still made, but it is subscribed to nothing.
  if (m_pSynth) m_pSynth->AdviseSink(m_pBlueBrowserData);
  return true;
}

bool BackgroundLayer::CreateUtilitySwitch() {
  XEControlCreater creater(GetBaseImage(), 0, 0);
  Attach(creater.CreateSwitch(107, 45, "Switch_Utility", 2, kIdUtilitySwitch, 0));
  return true;
}

bool BackgroundLayer::CreateKeyboardControl() {
  CHfcBmp* image = Image("ControllerKeyboard");
  if (!image) return false;
  tagHfcCtrlKeyboardParam param;
  param.x = 131;
  param.y = 529;
  param.m_pBmpKeys = image;
  // Counts and tables belong together: the tables go in without a length of their own, so a count
  // must change along with its table.
  param.noteCount = kFrontPanelKeyCount;
  param.stripCount = kFrontPanelKeyStripCount;
  param.strips = kFrontPanelKeyStrips;
  param.notes = kFrontPanelKeyPairs;
  param.keyMap = FrontPanelKeyMap();
  param.baseNote = kFrontPanelLowestNote;
  auto* keyboard = new CHfcCtrlKeyboard();
  // A keyboard that cannot be created is freed before it is attached, and m_pKeyboard keeps its
  // earlier value.
  if (!keyboard->Create(&param, kIdKeyboard, 0)) {
    delete keyboard;
    return false;
  }
  Attach(keyboard);
  m_pKeyboard = keyboard;
  return true;
}

bool BackgroundLayer::CreateWheelControls() {
  CHfcBmp* image = Image("ControllerWheel");
  for (int i = 0; i < 2; ++i) {
    tagHfcCtrlWheelParam param;
    param.x = i == 0 ? 72 : 96;
    param.y = 531;
    param.stripBmp = image;
    param.frames = 128;
    param.minValue = 0;
    param.maxValue = kWheelMax;
    param.step = 10;
    // Wheel 0 springs back to kPitchWheelRest; wheel 1 has rest value 0 and stays where it is
    // left.
    param.restValue = i == 0 ? kPitchWheelRest : 0;
    param.springBack = i == 0 ? 1 : 0;
    auto* wheel = new CHfcCtrlWheel();
    // Both wheels share kIdWheel and differ only in the second id. If the second fails, the first
    // is already attached and stays.
    if (!wheel->Create(&param, kIdWheel, i)) {
      delete wheel;
      return false;
    }
    Attach(wheel);
    wheel->SetIntValue(param.restValue, false);
    m_apWheel[i] = wheel;
  }
  // This replaces the rest value set in the loop, so the second wheel starts at half its range.
  // The early return above guarantees that the pointer is set by now.
  m_apWheel[1]->SetIntValue(kWheelMax / 2, true);
  return true;
}

bool BackgroundLayer::CreateLogoSwitches() {
  XEControlCreater creater(GetBaseImage(), 0, 0);
  Attach(creater.CreateSwitch(4, 545, "Image_Logo_J7", 6, kIdLogo, 0), true);
  return true;
}
