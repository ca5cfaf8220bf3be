/*
 * Builds the oscillator, mixer, pitch, portamento and virtual patch panels, then applies the rules
 * that tie OSC1's controls to its wave and modulation type. The wave decides whether the
 * modulation list and the audio input list are enabled; wave and modulation type together choose
 * the names of the two control rows. These rules run once from OnCreate and afterwards from the
 * section notifications, not from the edit handlers. They read the parameters afresh each time, so
 * no copy of the wave or type is kept here.
 */
#include "editor/pages/tessel/TesselProgPitchLayer.h"

#include <string>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"

namespace {

// Waves 0-3 name the controls by the modulation type, waves 4-7 by the wave itself.
constexpr const char* Ctrl1LabelStandardStr[4] = {"Waveform Modulation", "Cross Modulation Depth", "Unison Detune",
                                                  "VPM Depth"};
constexpr const char* Ctrl2LabelStandardStr[4] = {"LFO1 Modulation Intensity", "LFO1 Modulation Intensity",
                                                  "Unison Phase", "VPM Harmonics"};
// Indexed by wave - 4, so the first entry belongs to wave 4 and the last to wave 7.
constexpr const char* Ctrl1LabelStr[4] = {"Formant Width", "Resonance", "---", "Gain"};
constexpr const char* Ctrl2LabelStr[4] = {"Formant Offset", "LPF/HPF Mix", "Wave Select", "Balance"};

constexpr int kStandardWaves = 4;
constexpr int kWaves = 8;
constexpr int kModTypes = 4;

// Wave 2 with modulation type 3 takes standard[3], so control 1 reads "VPM Depth". Wave 5 takes
// byWave[1], "Resonance", whatever the type. An unreadable wave (-1), or a type outside 0 to 3 on
// a standard wave, gives "---". Taking the tables as references to arrays of exactly 4 makes the
// compiler reject a table of another length.
std::string Lookup(const char* const (&standard)[4], const char* const (&byWave)[4], int wave, int modType) {
  if (wave >= 0 && wave < kStandardWaves) return modType >= 0 && modType < kModTypes ? standard[modType] : "---";
  if (wave >= kStandardWaves && wave < kWaves) return byWave[wave - kStandardWaves];
  return "---";
}

// Label kinds and list styles of the page.
constexpr int kPlainLabel = 0, kCaptionLabel = 2;
constexpr int kLeft = 0, kRight = 2, kCentred = 1;
constexpr int kList80 = 5, kList96 = 4;
constexpr int kParamSelector = 12, kLcd96Skin = 13;
constexpr int kRow = 18;

}  // namespace

TesselProgPitchLayer::TesselProgPitchLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool TesselProgPitchLayer::OnCreate() {
  CreateSetupControls();
  SynchronizeAllControlWithParam(nullptr, true);
  // The names and list states are right from the start, not only after the first change of the
  // wave or modulation type.
  UpdateControls(-1);
  // Subscribes after the first refresh, so notifications find the lists and labels in place.
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

std::string TesselProgPitchLayer::GetCtrl1Label(int wave, int modType) {
  return Lookup(Ctrl1LabelStandardStr, Ctrl1LabelStr, wave, modType);
}

std::string TesselProgPitchLayer::GetCtrl2Label(int wave, int modType) {
  return Lookup(Ctrl2LabelStandardStr, Ctrl2LabelStr, wave, modType);
}

void TesselProgPitchLayer::CreateSetupControls() {
  const Z6200::eMode mode = GetTargetMode();
  // The helpers return the concrete control type, so that the few controls the OSC1 rules need can
  // be kept in members. The casts rely on each creater call making that very type.
  auto label = [&](SoundPagePanel& panel, int x, int y, const std::string& text, int w, int kind, int align = kLeft) {
    return static_cast<XEStaticText*>(
        SoundPage::PlaceLabel(*this, nullptr, panel.creater.CreateLabel(x, y, text, w, 13, kind, align, kCentred, -1)));
  };
  // Binds a control to the id it was created with; the helpers below pass the same id to both
  // steps.
  auto control = [&](CHfcControl* made, int id) { return SoundPage::PlaceControl(*this, nullptr, made, mode, id); };
  auto list = [&](SoundPagePanel& panel, int x, int y, int style, int id) {
    return static_cast<XEDropdownList*>(control(panel.creater.CreateDropdownList(x, y, style, id), id));
  };
  auto bar = [&](SoundPagePanel& panel, int x, int y, int w, int id) {
    return static_cast<CXBCtrlHorizontalValueBar*>(
        control(panel.creater.CreateHorizontalValueBar(x, y, w, 0, 100, 0, id, false), id));
  };
  auto selector = [&](SoundPagePanel& panel, int x, int y, int id) {
    return static_cast<XESoundSelector*>(
        control(panel.creater.CreateSoundSelector(x, y, kParamSelector, kLcd96Skin, id, 0), id));
  };

  // OSC1: wave, modulation type, audio-input source, then the two wave-dependent controls.
  SoundPage::AddTitleBar(*this, 6, 5, 324, "OSC1", 80);
  SoundPagePanel wave = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 25, 324, 43);
  label(wave, 10, 7, "Waveform", 60, kPlainLabel);
  list(wave, 70, 7, kList80, kWaveId);
  label(wave, 10, 25, "OSC Mod", 60, kPlainLabel);
  // Kept because UpdateOSCMod enables or disables this list as the wave changes.
  m_pOSCModList = list(wave, 70, 25, kList80, kModTypeId);
  label(wave, 160, 7, "Audio In", 50, kPlainLabel, kRight);
  m_pAudioInList = list(wave, 220, 7, kList96, kAudioInId);

  SoundPagePanel controls = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 69, 324, 45);
  for (int n = 1; n <= 2; ++n) label(controls, 10, 7 + kRow * (n - 1), "Control " + std::to_string(n), 60, kCaptionLabel);
  // The text here and in the next label only fills the space: UpdateOSCCtrlLabel replaces both
  // before OnCreate returns.
  m_pCtrl1Label = label(controls, 70, 7, "CTRL1CTRL1CTRL1", 150, kPlainLabel);
  m_pCtrl2Label = label(controls, 70, 25, "CTRL2CTRL2CTRL2", 150, kPlainLabel);
  m_pCtrl1Bar = bar(controls, 220, 7, 96, kControl1Id);
  m_pCtrl2Bar = bar(controls, 220, 25, 96, kControl2Id);
  // Stands in the same place as the control 2 bar, (220, 25), but is bound through kVTRXWaveId.
  m_pVTRXSelector = selector(controls, 220, 25, kVTRXWaveId);

  // OSC2.
  SoundPage::AddTitleBar(*this, 333, 5, 324, "OSC2", 80);
  SoundPagePanel osc2 = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 333, 25, 324, 89);
  {
    static constexpr int ids[2] = {0x2700, 0x2701};
    static constexpr const char* names[2] = {"Waveform", "OSC Mod"};
    for (int i = 0; i < 2; ++i) {
      label(osc2, 10, 7 + kRow * i, names[i], 60, kPlainLabel);
      list(osc2, 70, 7 + kRow * i, kList80, ids[i]);
    }
  }
  {
    static constexpr int ids[2] = {0x2702, 0x2703};
    static constexpr const char* names[2] = {"Semitone", "Tune"};
    for (int i = 0; i < 2; ++i) {
      label(osc2, 170, 7 + kRow * i, names[i], 60, kPlainLabel);
      bar(osc2, 220, 7 + kRow * i, 96, ids[i]);
    }
  }

  // Mixer.
  SoundPage::AddTitleBar(*this, 660, 5, 144, "Mixer", 80);
  SoundPagePanel mixer = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 660, 25, 144, 89);
  {
    static constexpr int ids[3] = {0x2800, 0x2801, 0x2802};
    static constexpr const char* names[3] = {"OSC1", "OSC2", "Noise"};
    for (int i = 0; i < 3; ++i) {
      label(mixer, 10, 7 + kRow * i, names[i], 30, kPlainLabel);
      bar(mixer, 40, 7 + kRow * i, 96, ids[i]);
    }
  }

  // Pitch: the vibrato row's bar is narrower.
  SoundPage::AddTitleBar(*this, 6, 117, 395, "Pitch", 80);
  SoundPagePanel pitch = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 137, 395, 89);
  {
    // The ids skip 0x2502: that parameter, Analog Tune, is placed by itself below, to the right of
    // the Tune row.
    static constexpr int ids[4] = {0x2500, 0x2501, 0x2503, 0x2504};
    static constexpr const char* names[4] = {"Transpose", "Tune [cents]", "JS+Y Vibrato Int [cents]", "Bend Range"};
    for (int i = 0; i < 4; ++i) {
      label(pitch, 10, 7 + kRow * i, names[i], 110, kPlainLabel);
      bar(pitch, 120, 7 + kRow * i, i == 2 ? 88 : 96, ids[i]);
    }
  }
  label(pitch, 230, 25, "Analog Tune", 60, kPlainLabel);
  bar(pitch, 290, 25, 96, 0x2502);

  // Portamento.
  SoundPage::AddTitleBar(*this, 6, 229, 395, "Portamento", 80);
  SoundPagePanel portamento = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 249, 395, 68);
  label(portamento, 10, 7, "Time", 110, kPlainLabel);
  bar(portamento, 120, 7, 96, 0x2505);
  label(portamento, 10, 25, "Curve", 110, kPlainLabel);
  list(portamento, 120, 25, kList96, 0x2506);

  // Virtual patches: one column each for sources, destinations and intensities, rows 1 to 8.
  SoundPage::AddTitleBar(*this, 404, 117, 399, "Virtual Patch", 80);
  struct Column {
    int x, w;
    const char* heading;
    int headingWidth;
    int idOffset;
  };
  const Column columns[3] = {
      {404, 132, "Source", 60, 0}, {537, 132, "Destination", 64, 1}, {670, 133, "Intensity", 60, 2}};
  // Walks column by column, so each patch's three parameters end up in three different panels,
  // lined up by the shared row height.
  for (const Column& c : columns) {
    SoundPagePanel column = SoundPage::AddPanel(*this, SoundPage::kBodyImage, c.x, 137, c.w, 180);
    label(column, 22, 7, c.heading, c.headingWidth, kCaptionLabel);
    for (int n = 1; n <= 8; ++n) {
      const int y = 25 + kRow * (n - 1);
      // Each patch's ids lie 0x100 after the one before, and the column adds its offset: the
      // intensity of patch 8 is 0x3200 + 0x700 + 2 = 0x3902.
      const int id = 0x3200 + 0x100 * (n - 1) + c.idOffset;
      label(column, 10, y, std::to_string(n), 12, kPlainLabel);
      if (c.idOffset == 2)
        bar(column, 22, y, 96, id);
      else
        selector(column, 22, y, id);
    }
  }
}

// --- OSC1 rules ----------------------------------------------------------------------------------

void TesselProgPitchLayer::UpdateControls(int id) {
  // The wave affects both lists and the names, while the modulation type affects the names alone.
  // -1 asks for everything; other ids change nothing here.
  if (id == kWaveId || id == -1) {
    UpdateOSCMod();
    UpdateOSCCtrlLabel();
    UpdateAudioInDropDownList();
  } else if (id == kModTypeId) {
    UpdateOSCCtrlLabel();
  }
}

void TesselProgPitchLayer::UpdateOSCMod() {
  if (!m_pOSCModList) return;
  // Unsigned: an unreadable wave (-1) disables the list too.
  if (static_cast<unsigned>(GetParamValue(GetTargetMode(), kWaveId)) > 3)
    m_pOSCModList->Disable(true);
  else
    m_pOSCModList->Enable(true);
}

// The source list only applies while OSC1 plays the audio input, so each other wave value disables
// it.
void TesselProgPitchLayer::UpdateAudioInDropDownList() {
  if (!m_pAudioInList) return;
  if (GetParamValue(GetTargetMode(), kWaveId) == kWaveAudioIn)
    m_pAudioInList->Enable(true);
  else
    m_pAudioInList->Disable(true);
}

void TesselProgPitchLayer::UpdateOSCCtrlLabel() {
  const int wave = GetParamValue(GetTargetMode(), kWaveId);
  const int modType = GetParamValue(GetTargetMode(), kModTypeId);
  // Named, non-const strings, because data() must give a writable pointer that stays valid through
  // the SetPtrValue calls below.
  std::string text1 = GetCtrl1Label(wave, modType);
  std::string text2 = GetCtrl2Label(wave, modType);
  if (m_pCtrl1Label) {
    // The text is set even when the label is about to be hidden, so it is never out of date when
    // shown. The explicit Show brings it back once the wave leaves kWaveVTRX.
    m_pCtrl1Label->SetPtrValue(text1.data(), true);
    if (wave == kWaveVTRX)
      m_pCtrl1Label->Hide(true);
    else
      m_pCtrl1Label->Show(true);
  }
  if (m_pCtrl2Label) m_pCtrl2Label->SetPtrValue(text2.data(), true);
}

// --- Edits and notifications ---------------------------------------------------------------------

void TesselProgPitchLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // Calls XESynthLayer directly, not ProgEditLayer as the section handlers do. The OSC1 rules are
  // not applied here; they follow when OnSectionParamChanged reports the new value.
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
}

void TesselProgPitchLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  XESynthLayer::OnHfcCtrlPtrValueChanged(control, value);
}

void TesselProgPitchLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}

void TesselProgPitchLayer::OnSectionReinitialized(Z6200::ISection* section) {
  // The same three refreshes as UpdateControls(-1), since a reinitialised section may hold a
  // different wave and modulation type.
  UpdateOSCMod();
  UpdateOSCCtrlLabel();
  UpdateAudioInDropDownList();
  ProgEditLayer::OnSectionReinitialized(section);
}

void TesselProgPitchLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // Applies the OSC1 rules before the base class handles the change, and passes each id on whether
  // or not a rule used it.
  UpdateControls(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
}
