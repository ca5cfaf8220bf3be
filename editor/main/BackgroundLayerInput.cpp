// The front panel played by the user: mode, number, arrows and bank menu select sounds, the
// keyboard and wheels play, the real-time knobs and switches edit (and automate) the real-time
// controls, the Plexa switches edit the Plexa settings, and the browse, utility and logo switches
// open what they stand for.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/browsers/BlueBrowserData.h"
#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/shell/EditorTime.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlWheel.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "model/Sound.h"
#include "model/Section.h"
#include "plugin/CParameter.h"
#include "plugin/Z62Vst.h"
#include "sections/CurrentPlexaEditBuf.h"
#include "sections/PlexaRemote.h"

namespace {

constexpr int kModeSequencer = 4;
// Switches and keys report a press by this top bit of the value; the bits below it carry the rest,
// such as the key's note number.
constexpr unsigned kPressBit = 0x80000000u;
// A click above the keyboard strip ends a running audition; the keyboard and wheels play into it.
constexpr int kKeyboardStripTop = 528;
// These pauses add up. An arrow click waits 50 in the step itself and 50 more in its handler,
// while an arrow key waits 50 and then 100.
constexpr unsigned kStepPauseMs = 50;
constexpr unsigned kArrowPauseMs = 50;
constexpr unsigned kTypedPauseMs = 100;
constexpr int kCharUpArrow = 30;
constexpr int kCharDownArrow = 31;

bool IsProgramMode(int mode) { return mode == 2 || mode == 3; }

}  // namespace

// Guards the panel's mode, sound, browse and utility actions, which are refused while a song
// plays.
bool BackgroundLayer::IsSongRunning() const {
  return m_pSynth && m_pSynth->GetMode() == kModeSequencer && m_pSynth->GetSongRunning();
}

// --- Presses -----------------------------------------------------------------------------------

bool BackgroundLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (!control) return false;
  const int id = control->GetControlId();
  const int index = control->GetSubId();
  if (id >= kIdModeSwitch && id < kIdModeSwitch + 4) {
    if (IsSongRunning()) return false;
    // The lock is held for the whole mode change and must be released before returning.
    m_modeLock.Lock();
    OnGUIModeChanged(index);
    m_modeLock.Unlock();
    return false;
  }
  switch (id) {
    case kIdArrowUp:
    case kIdArrowDown:
      if (id == kIdArrowUp)
        ProgramNumberInc();
      else
        ProgramNumberDec();
      EditorSleep(kArrowPauseMs);
      return false;
    case kIdCategory:
      // The press time doubles as a latch: while one is recorded, a further press is swallowed.
      if (m_catSwitchPressTime != kNoPressTime) return true;
      control->SetIntValue(1, true);
      m_catSwitchPressTime = EditorMilliseconds();
      // The browser's filter is preset to the category of the current sound.
      if (m_pBlueBrowserData && m_pSynth)
        m_pBlueBrowserData->m_categoryFilter = XEUtils::GetCurSoundCategory(m_pSynth, m_pSynth->GetSoundMode());
      return false;
    case kIdBank:
      if (m_bankSwitchPressTime != kNoPressTime) return true;
      control->SetIntValue(1, true);
      // Recorded before the menu opens, so that a second press arriving meanwhile meets the latch
      // above.
      m_bankSwitchPressTime = EditorMilliseconds();
      if (m_pBlueBrowserData && m_pSynth) m_pBlueBrowserData->m_bankFilter = m_pSynth->GetCurSound().bank;
      OnBankSwitch(control);
      return true;
    case kIdTempo: return XEUtils::IsClockExternal(m_pSynth);
    case kIdUtilitySwitch:
      if (IsSongRunning()) return true;
      // The switch is lit just for the length of the call and put out on return, unlike the browse
      // switch below, which stays lit when this handler returns.
      control->SetIntValue(1, true);
      OnUtilitySwitch();
      control->SetIntValue(0, true);
      return true;
    case kIdBrowseSwitch:
      if (GetGUIMode() == 3 || IsSongRunning()) return true;
      control->SetIntValue(1, true);
      OpenBlueBrowser();
      return true;
    case kIdLogo: OnLogoSwitch(control); return true;
    default: break;
  }
  if (id >= kIdRTKnobSelect && id < kIdRTKnobSelect + 7) {
    for (int i = 0; i < 7; ++i)
      if (m_apRTKnobSelectSwitch[i]) m_apRTKnobSelectSwitch[i]->SetIntValue(i == index ? 1 : 0, true);
    Z6200::ISection* rtc = m_pSynth ? m_pSynth->GetRealtimeControl() : nullptr;
    // In the program modes switches 2 to 6 store groups 1 to 5, the reverse of the shift in
    // UpdateRealtimeControllers: switch 3 stores 2, and 2 lights switch 3 again. The mode can be
    // asked here because a non-null rtc implies a synthesizer.
    if (rtc) rtc->PutParamI(0x8000, index > 1 && IsProgramMode(m_pSynth->GetMode()) ? index - 1 : index);
  }
  return false;
}

// A held arrow steps like a click but skips the click's extra pause, leaving the one inside the
// step.
bool BackgroundLayer::OnHfcCtrlMouseLButtonLongDown(CHfcControl* control, int, int, int) {
  if (!control) return false;
  if (control->GetControlId() == kIdArrowDown) ProgramNumberDec();
  if (control->GetControlId() == kIdArrowUp) ProgramNumberInc();
  return false;
}

bool BackgroundLayer::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int, int, int) {
  if (!control) return false;
  const int id = control->GetControlId();
  // The name is shown, never typed; the tempo follows the external clock.
  return id == kIdSoundName || (id == kIdTempo && XEUtils::IsClockExternal(m_pSynth));
}

bool BackgroundLayer::OnHfcCtrlKeyDown(CHfcControl* control, int character, int, int) {
  if (!control) return false;
  const int id = control->GetControlId();
  if (id != kIdProgNumber && id != kIdSoundName) return false;
  if (character == kCharDownArrow || character == kCharUpArrow) {
    // The down arrow steps to a lower number and the up arrow to a higher one. The step returns
    // the number it reached, which is then written into the control that had the key.
    const int number = character == kCharDownArrow ? ProgramNumberDec() : ProgramNumberInc();
    EditorSleep(kTypedPauseMs);
    control->SetIntValue(number, true);
    return true;
  }
  control->SetIntValue(control->GetIntValue(), true);
  return false;
}

// Brackets a knob gesture for the plug-in host together with OnHfcCtrlEndEdit; both must compute
// the same index, or the host is left with an open edit. The index is the distance from the first
// knob's id, the numbering SetAutomation also uses, and ids outside 0 to 15 are ignored.
void BackgroundLayer::OnHfcCtrlBeginEdit(CHfcControl* control) {
  const int index = control ? control->GetControlId() - kIdRealTimeKnob : -1;
  auto* plugin = dynamic_cast<AudioEffectX*>(m_pEffect);
  if (plugin && index >= 0 && index < 16) plugin->beginEdit(index);
}

void BackgroundLayer::OnHfcCtrlEndEdit(CHfcControl* control) {
  const int index = control ? control->GetControlId() - kIdRealTimeKnob : -1;
  auto* plugin = dynamic_cast<AudioEffectX*>(m_pEffect);
  if (plugin && index >= 0 && index < 16) plugin->endEdit(index);
}

bool BackgroundLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  // A press at y = 527 ends the audition and one at 528 does not. The press then goes on to the
  // base class in both cases.
  if (y < kKeyboardStripTop && m_pSynth && m_pSynth->GetAuditionState()) m_pSynth->EndAudition(false);
  return XESynthLayer::PreMouseLButtonDown(mouse, x, y, modifiers);
}

// --- Menus of the panel ----------------------------------------------------------------------------

void BackgroundLayer::OnLogoSwitch(CHfcControl* control) {
  CHfcPopupMenu menu;
  if (!menu.Create(0, false)) return;
  menu.InsertItem(0, kLogoAllSoundOff, "All Sound Off", 0);
  menu.InsertItem(1, kLogoAbout, ("About " + GetProductName()).c_str(), 0);
  const tagHfcRect& rect = control->GetControlRect();
  const int command = XEUtils::TrackPopupMenu(&menu, rect.left, rect.top, GetParentWindow());
  menu.Destroy();
  // A result of 0 or less means nothing was chosen. While the about layer exists, both commands
  // are ignored, All Sound Off included.
  if (command <= 0 || m_pAboutLayer) return;
  if (command == kLogoAbout) PostCommand(XECommand{XECommand::kAbout, 0, 0, 0});
  if (command == kLogoAllSoundOff) AllSoundOff();
}

void BackgroundLayer::OnBankSwitch(CHfcControl* control) {
  if (!m_pSynth || !control) return;
  const int soundMode = m_pSynth->GetSoundMode();
  // The sequencer's sounds have no banks to choose from, and UpdateSoundDisplay disables the bank
  // field in that mode too.
  if (soundMode == kModeSequencer) return;
  Z6200::IBankList* banks = m_pSynth->GetAllSounds(soundMode);
  if (!banks) return;
  const Z6200::SOUNDINDEX current = m_pSynth->GetCurSound();
  CHfcPopupMenu menu;
  if (!menu.Create(0, false)) return;
  const int count = static_cast<int>(banks->GetCount());
  for (int i = 0; i < count; ++i) {
    // Banks that cannot be selected stay in the list greyed, which keeps item positions equal to
    // bank indexes. The test applies to the program modes alone.
    const bool refused = IsProgramMode(soundMode) && !m_pSynth->IsEnableProgramChangeBank(soundMode, Z6200::eBankID(i));
    Z6200::IBank* bank = banks->GetAt(static_cast<unsigned>(i));
    const std::string name = bank ? bank->GetName() : std::string();
    // An empty text is refused by the menu: a blank keeps the positions in step with the banks.
    menu.InsertItem(i, i + 1, name.empty() ? " " : name.c_str(), refused ? CHfcPopupMenu::kItemDisabled : 0);
    if (i == current.bank) menu.CheckItem(i, true);
  }
  const tagHfcRect& rect = control->GetControlRect();
  const int command = XEUtils::TrackPopupMenu(&menu, rect.left, rect.bottom, GetParentWindow());
  menu.Destroy();
  // Commands are bank index plus one, so that 0 can mean no choice: command 3 selects bank 2.
  // Picking the current bank changes nothing, and a new bank keeps the current number.
  if (command >= 1 && command <= count && command != current.bank + 1)
    ChangeCurrentSound(Z6200::SOUNDINDEX{static_cast<std::uint8_t>(command - 1), current.number});
}

// --- Sound selection ---------------------------------------------------------------------------------

void BackgroundLayer::ChangeCurrentSound(const Z6200::SOUNDINDEX& sound) {
  if (!m_pSynth || IsSongRunning()) return;
  m_pSynth->PutCurSound(sound);
}

// Looks upward for the next enabled number in the bank; when there is none, it goes to number 0 of
// the next bank. From bank 1, number 127, the counter reaches 128 at once and the result is bank
// 2, number 0, if that bank is enabled.
int BackgroundLayer::ProgramNumberInc() {
  if (!m_pSynth) return 0;
  Z6200::SOUNDINDEX sound = m_pSynth->GetCurSound();
  const int soundMode = m_pSynth->GetSoundMode();
  const int bankCount = XEUtils::GetBankCount(m_pSynth, soundMode);
  std::uint8_t number = sound.number;
  std::uint8_t bank = sound.bank;
  bool found = false;
  // The 8-bit counter reaches 128 before it could wrap, so the search ends.
  while (!found) {
    ++number;
    if (number >= 128) break;
    found = m_pSynth->IsEnableProgramChangeProgram(soundMode, number);
  }
  if (!found) {
    number = 0;
    // Some bank value is accepted in every mode; 256 tries cover them all.
    for (int tries = 0; tries < 256; ++tries) {
      // The counter moves before the test, so the bank left behind is tried last.
      ++bank;
      if (m_pSynth->IsEnableProgramChangeBank(soundMode, Z6200::eBankID(bank))) break;
    }
    // Past the last bank the selection wraps round to the first.
    if (bank > bankCount - 1) bank = 0;
  }
  ChangeCurrentSound(Z6200::SOUNDINDEX{bank, number});
  EditorSleep(kStepPauseMs);
  return number;
}

int BackgroundLayer::ProgramNumberDec() {
  if (!m_pSynth) return 0;
  Z6200::SOUNDINDEX sound = m_pSynth->GetCurSound();
  const int soundMode = m_pSynth->GetSoundMode();
  const int bankCount = XEUtils::GetBankCount(m_pSynth, soundMode);
  std::uint8_t number = sound.number;
  std::uint8_t bank = sound.bank;
  // The old number is tested and then lowered. From 5 this gives 4 in the same bank; from 0 the
  // byte wraps to 255 and is replaced by 127, in an earlier bank.
  if (number-- == 0) {
    number = 127;
    for (int tries = 0; tries < 256; ++tries) {
      --bank;
      if (m_pSynth->IsEnableProgramChangeBank(soundMode, Z6200::eBankID(bank))) break;
    }
    // Going below bank 0 wraps the byte to 255, and its set top bit is what reveals the wrap. The
    // last bank is then taken.
    if (bank & 0x80) bank = static_cast<std::uint8_t>(bankCount - 1);
  }
  // Ends at 255 when nothing down to 0 is enabled.
  while (number <= 127 && !m_pSynth->IsEnableProgramChangeProgram(soundMode, number)) --number;
  ChangeCurrentSound(Z6200::SOUNDINDEX{bank, number});
  EditorSleep(kStepPauseMs);
  return number;
}

// --- Values ------------------------------------------------------------------------------------------

int BackgroundLayer::GetPanelMidiChannel() {
  if (!m_pSynth) return 0;
  switch (m_pSynth->GetSoundMode()) {
    case 0:
    case 2: return m_pSynth->GetGlobalChannel() & 0x0F;
    case 4: {
      Z6200::ISoundSection* multi = m_pSynth->GetEditBuffer(4);
      if (!multi) return 0;
      // Parameter 0x5900 holds the selected track, and the tracks' channel ids lie 256 apart:
      // track 2 has 0x2504. The same id then serves to find the section and to read from it.
      const int id = 0x2304 + 256 * multi->GetParamI(0x5900);
      Z6200::ISection* track = nullptr;
      if (!multi->FindSectionByPID(id, &track) || !track) return 0;
      return track->GetParamI(id) & 0x0F;
    }
    default: return 0;
  }
}

std::array<unsigned char, 3> BackgroundLayer::MakeWheelMessage(int wheel, int value, int max, int channel) {
  const auto ch = static_cast<unsigned char>(channel & 0x0F);
  // Wheel 1 is split at its middle: the upper half sends controller 1, the lower half controller
  // 2, each rising away from the centre. With max 100, value 75 sends 63 on controller 1, 25 sends
  // 64 on controller 2, and 50 sends 0 on controller 2.
  if (wheel == 1) {
    if (value > max / 2)
      return {static_cast<unsigned char>(0xB0 + ch), 1, static_cast<unsigned char>((2 * value - max) * 127 / max)};
    return {static_cast<unsigned char>(0xB0 + ch), 2, static_cast<unsigned char>(127 - value * 254 / max)};
  }
  // The wheel rests at kPitchWheelRest, not at its midpoint: scaled in two halves so that the rest
  // sends the centre 0x2000 and the ends 0 and 0x3FFF.
  const int rest = std::clamp(kPitchWheelRest, 1, std::max(1, max - 1));
  // With the value held within 0 to max and the rest kept off both ends, the bend stays within 14
  // bits and neither division meets a zero.
  value = std::clamp(value, 0, max);
  const int bend = value <= rest ? value * 0x2000 / rest : 0x2000 + (value - rest) * 0x1FFF / (max - rest);
  // Pitch bend sends the low seven bits first: the centre 0x2000 goes out as 0x00, 0x40.
  return {static_cast<unsigned char>(0xE0 + ch), static_cast<unsigned char>(bend & 0x7F),
          static_cast<unsigned char>((bend >> 7) & 0x7F)};
}

// Takes a value changed by the user and writes it to the synthesizer, so the control must not be
// null. The refresh methods do the reverse, and the two sides have to agree on offsets, inversions
// and parameter ids.
void BackgroundLayer::OnPanelValueChanged(CHfcControl* control, int value) {
  const int id = control->GetControlId();
  const int index = control->GetSubId();
  const bool press = (static_cast<unsigned>(value) & kPressBit) != 0;
  // True when no bit but the press bit is set, so pressing a module or scene switch that is
  // already lit has no effect.
  const bool pressOnUnlit = static_cast<unsigned>(value) == kPressBit;
  if (!m_pSynth) return;
  Z6200::ISection* rtc = m_pSynth->GetRealtimeControl();
  auto* plexaSynth = dynamic_cast<Z6200::IPlexaRemoteSynth*>(m_pSynth);

  if (id == kIdProgNumber) {
    ChangeCurrentSound(Z6200::SOUNDINDEX{m_pSynth->GetCurSound().bank, static_cast<std::uint8_t>(value & 0xFF)});
  } else if (id == kIdTempo) {
    XEUtils::SetTempo(m_pSynth, value);
  } else if (id >= kIdRealTimeKnob && id < kIdRealTimeKnob + 8) {
    const int p = 0x8011 + (id - kIdRealTimeKnob);
    Z6200::PARAMDESC desc{};
    // The knob counts from 0, so the minimum is added back: 13 on a range of -10 to 10 stores 3.
    // Without a description nothing is written.
    if (rtc && rtc->GetParamDesc(p, &desc)) rtc->PutParamI(p, value + desc.minValue);
    SetAutomation(id);
  } else if (id >= kIdRealTimeSwitch && id < kIdRealTimeSwitch + 8) {
    if (!press || !rtc) return;
    const int k = id - kIdRealTimeSwitch;
    // Turns the lit state back into the stored value, using the same inversion as the display. In
    // mode 2, group 0, switch 1 lit means the parameter is 0, so the press stores 1 and the switch
    // goes dark.
    const int shown = GetMixerSwitchValue(control->GetIntValue() != 0, m_pSynth->GetMode(), rtc->GetParamI(0x8000), k);
    rtc->PutParamI(0x8019 + k, shown == 0 ? 1 : 0);
    control->SetIntValue(control->GetIntValue() ? 0 : 1, true);
    SetAutomation(id);
  } else if (id >= kIdModuleSwitch && id <= kIdSceneSwitch + 7) {
    if (!pressOnUnlit || !plexaSynth) return;
    Z6200::CCurrentPlexaEditBuf plexa(plexaSynth, m_pSynth->GetSoundMode());
    const int modules = plexa.ModuleCount();
    if (id < kIdModuleIndicator) {
      if (modules < 2) return;
      plexa.SetCommonValue(5, index);
      for (int j = 0; j < 5; ++j)
        if (m_apModuleSwitch[j]) m_apModuleSwitch[j]->SetIntValue(j == index ? 1 : 0, true);
    } else if (id == kIdModuleIndicator) {
      // Each press moves on by one and wraps: 3 goes to 4, and 4 goes to 0, the common settings.
      if (modules > 1) plexa.SetCommonValue(5, (plexa.GetCommonValue(5) + 1) % 5);
    } else {
      int scene = -1;
      if (index <= 7) {
        // The scene is stored where UpdateRealtimeControllers reads it: in common value 2 for
        // module 0, otherwise in value 99 of the chosen module. If the module is out of range,
        // nothing is stored and the scene switches all go dark.
        const int module = plexa.GetCommonValue(5);
        if (module == 0) {
          plexa.SetCommonValue(2, index);
          scene = index;
        } else if (module >= 1 && module <= modules) {
          plexa.SetModuleValue(module - 1, 99, index);
          scene = index;
        }
      }
      for (int j = 0; j < 8; ++j)
        if (m_apSceneSwitch[j]) m_apSceneSwitch[j]->SetIntValue(j == scene ? 1 : 0, true);
    }
  } else if (id == kIdDrumSwitch || id == kIdPlexaSwitch || id == kIdLatchSwitch) {
    if (!press) return;
    // The new state is the opposite of what the switch shows, not of what the synthesizer holds.
    const int v = control->GetIntValue() == 0 ? 1 : 0;
    if (id == kIdDrumSwitch) {
      const int soundMode = m_pSynth->GetSoundMode();
      const int drumId = soundMode == 0 ? 0x200A : soundMode == 4 ? 0x1F0A : soundMode == 2 ? 0x190A : -1;
      Z6200::ISoundSection* buffer = drumId != -1 ? m_pSynth->GetEditBuffer(soundMode) : nullptr;
      if (buffer) buffer->PutParamI(drumId, v);
    } else if (plexaSynth) {
      Z6200::CCurrentPlexaEditBuf plexa(plexaSynth, m_pSynth->GetSoundMode());
      plexa.SetCommonValue(id == kIdPlexaSwitch ? 4 : 3, v);
    }
    control->SetIntValue(v, true);
  } else if (id == kIdKeyboard) {
    const int channel = GetPanelMidiChannel();
    // On channel 3 a press sends 0x93 and a release 0x83, both with velocity 64.
    const auto status = static_cast<std::uint8_t>((press ? 0x90 : 0x80) + channel);
    if (auto* plugin = dynamic_cast<Z62Vst*>(m_pEffect))
      plugin->MidiInFromGUI(status, static_cast<std::uint8_t>(value & 0x7F), 64);
  } else if (id == kIdWheel) {
    control->SetIntValue(value, true);
    const std::array<unsigned char, 3> bytes =
        MakeWheelMessage(index, value, control->GetMaxIntValue(), GetPanelMidiChannel());
    m_pSynth->MIDIOut(bytes.data(), 3);
    // The synthesizer and the registered receivers get the same three bytes.
    for (IMIDIReceiver* receiver : m_midiReceivers) receiver->OnMidiIn(bytes[0], bytes[1], bytes[2]);
  }
}

// Reports a knob or switch to the plug-in host. It has to run after the parameter is written,
// because it reads the value back from the automation section instead of taking it from the
// control.
void BackgroundLayer::SetAutomation(int id) {
  const int index = id - kIdRealTimeKnob;
  if (index < 0 || index > 15 || !m_pSynth || !m_pEffect) return;
  Z6200::ISection* rtc = m_pSynth->GetRealtimeControl();
  const int group = rtc ? rtc->GetParamI(0x8000) : -1;
  // Stored group 3 is automated in every mode, group 2 in the program modes alone; edits in other
  // groups are not reported.
  if (!((group == 2 && IsProgramMode(m_pSynth->GetMode())) || group == 3)) return;
  float value = 0.0f;
  Z6200::ISection* automation = m_pSynth->GetAutomation();
  Z6200::PARAMDESC desc{};
  // The conversion takes the number of steps, not the maximum: a range of 0 to 127 passes 128. If
  // the section or description is missing, 0 is reported.
  if (automation && automation->GetParamDescByIndex(static_cast<unsigned>(index), &desc))
    value =
        CParameter::RegulateFromInt(automation->GetParamI(desc.id), desc.maxValue - desc.minValue + 1, desc.minValue);
  m_pEffect->setParameterAutomated(index, value);
}

// --- Text ----------------------------------------------------------------------------------------------

int BackgroundLayer::ParseTempoText(const char* text) {
  if (!text) return 0;
  int whole = 0;
  if (std::sscanf(text, "%d", &whole) != 1) whole = 0;
  const char* dot = std::strchr(text, '.');
  int fraction = 0;
  if (dot) {
    // Hundredths: one digit counts tenths, two as typed, further digits are dropped.
    int digits = 0;
    for (const char* c = dot + 1; digits < 2 && *c >= '0' && *c <= '9'; ++c, ++digits)
      fraction = fraction * 10 + (*c - '0');
    if (digits == 1) fraction *= 10;
  }
  // The fraction has to follow the sign: "-1.25" gives -125. For "-0.5" the whole part is 0 and
  // has lost its sign, so the leading minus is looked up in the text.
  return whole * 100 + (whole < 0 || (whole == 0 && text[0] == '-') ? -fraction : fraction);
}

void BackgroundLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!control || !m_pSynth) return;
  const char* text = value ? static_cast<const char*>(value) : "";
  const int id = control->GetControlId();
  if (id == kIdTempo) {
    XEUtils::SetTempo(m_pSynth, ParseTempoText(text));
  } else if (id == kIdProgNumber) {
    const std::uint8_t bank = m_pSynth->GetCurSound().bank;
    // Whatever was typed ends up within 0 to 127, so the narrowing to a byte below loses nothing.
    // The bank stays the current one.
    const int number = std::clamp(XEUtils::GetProgramNumberByString(m_pSynth, m_pSynth->GetMode(), bank, text), 0, 127);
    ChangeCurrentSound(Z6200::SOUNDINDEX{bank, static_cast<std::uint8_t>(number)});
    EditorSleep(kTypedPauseMs);
  }
}
