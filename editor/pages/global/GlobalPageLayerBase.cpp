/*
 * Adds an optional dump switch to a page and handles its press: confirmation, one remote command,
 * and an alert if that command fails. The switch is recognised by its id in the value handler;
 * everything else passes on to the tab page.
 */
#include "editor/pages/global/GlobalPageLayerBase.h"

#include <string>

#include "editor/controls/XEControlCreater.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "platform/services/HfcAlert.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

// The transfer statuses the utility menu names in its error alerts.
constexpr unsigned long kStatusModeWrong = 0xC0000004ul;
constexpr unsigned long kStatusWriteProtected = 0xC0000002ul;
constexpr long kButtonsOK = 0, kButtonsOKCancel = 1;
constexpr long kIconStop = 4, kIconNote = 5;

}  // namespace

// Without a switch the id is -1, and the handler tests the flag before the id, so a control that
// happens to carry -1 is not taken for the switch.
GlobalPageLayerBase::GlobalPageLayerBase(Z6200::IRemoteSynth* synth, bool hasDumpSwitch)
    : EditTabPageLayerBase(synth, kTargetMode),
      mHasDumpSwitch(hasDumpSwitch),
      mDumpSwitchId(hasDumpSwitch ? kDumpSwitchId : -1) {}

bool GlobalPageLayerBase::OnCreate() {
  if (mHasDumpSwitch) CreateDumpSwitch();
  return EditTabPageLayerBase::OnCreate();
}

bool GlobalPageLayerBase::CreateDumpSwitch() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  CHfcCtrlSwitch* dump = factory.CreateSwitch(kDumpSwitchX, kDumpSwitchY, kDumpSwitchSkin, 1, mDumpSwitchId, 0);
  if (!dump) return true;
  // A switch the page did not accept still belongs to this method, so it is destroyed and deleted
  // here.
  if (!AddControl(dump, false)) {
    dump->Destroy();
    delete dump;
    return true;
  }
  dump->m_pListener = this;
  dump->Show(false);
  return true;
}

void GlobalPageLayerBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!mHasDumpSwitch || !control || control->GetControlId() != mDumpSwitchId)
    return EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
  // The release: the press did everything.
  if (value >= 0) return;
  if (HfcMessageBoxForWindow(kDumpQuestion, XEUtils::mProductName.c_str(), GetParentWindow(), kButtonsOKCancel,
                             kIconNote) == kHfcAlertDefault)
    DumpGlobalData();
  // The switch has no binding: this writes nothing.
  EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalPageLayerBase::DumpGlobalData() {
  if (!m_pSynth) return;
  // Starts at 0 so that a failure that sets no status still gives the plain " Error" text.
  unsigned long status = 0;
  if (m_pSynth->ExecCommand(kDumpCommand, 0, 0, 0, 0, &status)) return;
  const char* suffix = status == kStatusModeWrong        ? " Error! Mode is Wrong"
                       : status == kStatusWriteProtected ? " Error! Write Protected."
                                                         : " Error";
  // The question doubles as the alert's opening: status 0xC0000002 gives "Dump Global Setting
  // Error! Write Protected."
  const std::string text = std::string(kDumpQuestion) + suffix;
  HfcMessageBoxForWindow(text.c_str(), XEUtils::mProductName.c_str(), GetParentWindow(), kButtonsOK, kIconStop);
}
