#include "editor/browsers/RenameBrowser.h"

#include <utility>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/ParamDesc.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "platform/services/HfcAlert.h"
#include "remote/synth/IRemoteSynth.h"

RenameBrowser::RenameBrowser(Z6200::IRemoteSynth* synth, int kind, const std::string& caption,
                             UnsentEdit::Teller teller)
    : CTabPageLayer(synth, caption), m_kind(kind), m_teller(std::move(teller)) {}

Z6200::IGlobalArraySection* RenameBrowser::Section() {
  if (!m_pSynth) return nullptr;
  switch (m_kind) {
    case kDrumKit: return m_pSynth->GetDrumKits();
    case kFormantMotion: return m_pSynth->GetFormantMotion();
    case kExtControls: return m_pSynth->GetExtControls();
    default: return nullptr;
  }
}

int RenameBrowser::TransmitCommand() const {
  switch (m_kind) {
    case kDrumKit: return 18;
    case kFormantMotion: return 23;
    default: return 26;
  }
}

const char* RenameBrowser::TransmitCommandName() const {
  switch (m_kind) {
    case kDrumKit: return "Transmit Drum Kit";
    case kFormantMotion: return "Transmit Current Formant Motion";
    default: return "Transmit Global Data";
  }
}

void RenameBrowser::Tell(const std::string& text) {
  if (m_teller)
    m_teller(text, kStopIcon, {});
  else
    HfcMessageBoxForWindow(text.c_str(), XEUtils::mProductName.c_str(), GetParentWindow(), 0, kStopIcon);
}

std::string RenameBrowser::FixedName(const char* text) {
  std::string name(text ? text : "");
  name.resize(kNameLength, '\0');
  return name;
}

bool RenameBrowser::OnCreate() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  if (CHfcControl* label =
          factory.CreateStaticText(15, 45, 100, 13, "New Name", "FontGeneva10", 0xFF6178C2u, 0, 0, -1)) {
    AddControl(label, false);
    label->Show(false);
  }
  if (CHfcCtrlCharEditText* field = factory.CreateTextEdit(37, 63, 164, 16, kIdName, false)) {
    AddControl(field, false);
    field->m_pListener = this;
    field->Show(false);
    field->GetEngine()->m_iAlignment = 0;
    std::string name;
    if (Z6200::IGlobalArraySection* section = Section()) {
      const auto index = static_cast<unsigned>(section->GetSelection() & 0xFFFFFFFFu);
      Z6200::IBank* names = section->GetNames();
      if (Z6200::ISound* item = names ? names->GetAt(index) : nullptr) name = item->GetName();
    }
    field->SetPtrValue(const_cast<char*>(name.c_str()), false);
    m_openedName = static_cast<const char*>(field->GetPtrValue());
  }
  auto button = [&](int x, const char* skin, int id) -> CHfcControl* {
    CHfcControl* control = factory.CreateSwitch(x, 385, skin, 2, id, 0);
    if (!control) return nullptr;
    AddControl(control, false);
    control->m_pListener = this;
    control->Show(false);
    control->SetIntValue(1, false);
    control->Enable(false);
    return control;
  };
  m_pCancelSwitch = button(49, "Switch_Blue_Cancel", kIdCancel);
  m_pOKSwitch = button(140, "Switch_Blue_OK", kIdOK);
  return true;
}

bool RenameBrowser::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  if (!control) return false;
  if (control->GetControlId() == kIdCancel)
    OnCancel();
  else if (control->GetControlId() == kIdOK)
    OnOK();
  return false;
}

void RenameBrowser::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!control || control->GetControlId() != kIdName) return;
  // Padding with zero bytes leaves the visible text as it was.
  const std::string name = FixedName(static_cast<const char*>(value));
  control->SetPtrValue(const_cast<char*>(name.c_str()), true);
}

bool RenameBrowser::HoldsTypedText() {
  auto* field = dynamic_cast<CHfcCtrlCharEditText*>(GetControlById(kIdName, 0));
  return field && (field->IsEditing() || static_cast<const char*>(field->GetPtrValue()) != m_openedName);
}

void RenameBrowser::OnOK() {
  // A name still being typed is the one confirmed.
  if (auto* typing = dynamic_cast<CHfcCtrlCharEditText*>(GetControlById(kIdName, 0))) typing->ConfirmEdit();
  if (m_pOKSwitch) m_pOKSwitch->Disable(true);
  if (m_pCancelSwitch) m_pCancelSwitch->Disable(true);
  // The item the dialog showed, and the name typed for it, as the user confirmed them.
  Z6200::IGlobalArraySection* section = Section();
  const auto index = section ? static_cast<unsigned>(section->GetSelection() & 0xFFFFFFFFu) : 0u;
  CHfcControl* field = GetControlById(kIdName, 0);
  const std::string name = FixedName(field ? static_cast<const char*>(field->GetPtrValue()) : nullptr);
  // The host's writes kept while the dialog stood (a restore) are done first: the new name goes over what they left.
  m_hold.reset();
  CMessageThread::RunReleasedHostCalls();
  // The instance's close came while they ran: nothing is started that nobody is left to see.
  if (HfcAlertsEnded()) section = nullptr;
  if (section) {
    Z6200::PARAMDESC desc{};
    // A locked item (a formant motion without the board that plays it) keeps its name, and the dialog says so.
    if (section->GetParamDesc(kIdItemName, &desc) && (desc.flags & Z6200::kParamFlagsLocked) != 0) {
      HfcMessageBoxForWindow("Rename Error! (locked)", XEUtils::mProductName.c_str(), GetParentWindow(), 0, 4);
    } else {
      // A restore may have selected another item: the name goes to the one the dialog showed.
      if (static_cast<unsigned>(section->GetSelection() & 0xFFFFFFFFu) != index) section->PutCurSel(index);
      section->PutParamS(kIdItemName, name.c_str());
      // Offline the name is kept in the model as every offline edit is, with nothing to send; connected, the item
      // goes to the synthesizer. The editor keeps the name whether the send succeeds or not, and so the page shows it;
      // a send that fails says so, and what brings the name to the synthesizer.
      const bool sent = !m_pSynth->GetConnected() ||
                        m_pSynth->ExecCommand(TransmitCommand(), static_cast<int>(index), 0, 0, 0, nullptr);
      section->PutCurSel(index);
      if (!sent)
        Tell("Rename Error!" +
             UnsentEdit::Explanation(m_pSynth, "The editor keeps the new name; the synthesizer may not hold it yet",
                                     std::string(TransmitCommandName()) + " sends it."));
    }
  }
  EndModal();
}

void RenameBrowser::OnCancel() { EndModal(); }
