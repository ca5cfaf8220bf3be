// The sound browser's list, its choosing and its ending.

#include "editor/browsers/BlueBrowserBase.h"

#include <cstdio>
#include <utility>

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/EditorTime.h"
#include "editor/shell/XEUtils.h"
#include "editor/shell/XEUtilsModel.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Sound.h"
#include "platform/services/HfcAlert.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

// Where a stored combination and a stored program keep their category byte.
constexpr unsigned kCombiCategoryOffset = 5608;
constexpr unsigned kProgCategoryOffset = 3266;
constexpr int kLastCategory = 17;
// A new song is made by the synthesizer's create-song command under this name.
constexpr int kCommandNewSong = 13;
constexpr unsigned long kStatusWriteProtected = 0xC0000002u;
char kNewSongName[] = "NEW SONG";

}  // namespace

bool BlueBrowserBase::bNowProcessing = false;

BlueBrowserBase::BlueBrowserBase(Z6200::IRemoteSynth* synth, BlueBrowserData* data, const std::string& caption,
                                 UnsentEdit::Teller teller)
    : CTabPageLayer(synth, caption), m_pData(data), m_teller(std::move(teller)) {}

int BlueBrowserBase::ItemValue(const Z6200::SOUNDINDEX& sound) {
  if (sound.bank == 255 || sound.number == 255) return -1;
  return sound.bank * 256 + sound.number;
}

int BlueBrowserBase::GetCategory(Z6200::IRemoteSynth* synth, int mode, int bank, int number) {
  unsigned offset = 0;
  if (mode == 0)
    offset = kCombiCategoryOffset;
  else if (mode == 2)
    offset = kProgCategoryOffset;
  else
    return -1;
  unsigned char byte = 0;
  if (!XEReadStoredBytes(synth, mode, bank, number, offset, &byte, 1)) return -1;
  const int category = byte & 0x1F;
  return category > kLastCategory ? kLastCategory : category;
}

int BlueBrowserBase::ScrollMaximum(int count, int rows, int columns) {
  if (rows <= 0) return 0;
  const int maximum = columns == 1 ? count - rows : (count + rows - 1) / rows - columns;
  return maximum < 0 ? 0 : maximum;
}

void BlueBrowserBase::RequestSetCurrentSound(const Z6200::SOUNDINDEX& sound) {
  if (m_pData) {
    m_pData->SetCurrentSound(sound);
    m_pData->UpdateSelection();
  }
  EditorSleep(BlueBrowserData::kSelectPauseMs);
}

void BlueBrowserBase::InitSoundListControl() {
  if (!m_pSynth || !m_pList) return;
  const int mode = m_pSynth->GetSoundMode();
  Z6200::IBankList* banks = m_pSynth->GetAllSounds(mode);
  if (!banks) return;
  const int categoryFilter = m_pData ? m_pData->m_categoryFilter : -1;
  const int bankFilter = m_pData ? m_pData->m_bankFilter : -1;
  m_pList->ClearItems();
  m_pSelectedItem = nullptr;
  bool selectable = true;
  for (unsigned i = 0; i < banks->GetCount(); ++i) {
    const int bankIndex = static_cast<int>(i);
    // Only programs know banks the synthesizer refuses to change to.
    if (mode == 2) selectable = m_pSynth->IsEnableProgramChangeBank(2, Z6200::eBankID(bankIndex));
    Z6200::IBank* bank = banks->GetAt(i);
    if (!bank || (bankFilter != -1 && bankFilter != bankIndex)) continue;
    for (unsigned j = 0; j < bank->GetCount(); ++j) {
      const int number = static_cast<int>(j);
      if (categoryFilter != -1 && GetCategory(m_pSynth, mode, bankIndex, number) != categoryFilter) continue;
      CHfcCtrlListItem* item = m_pList->AddItem();
      if (!item) break;
      std::string caption = XEUtils::GetBankProgNumberAsString(m_pSynth, mode, bankIndex, number);
      if (selectable) {
        item->SetValue(ItemValue({static_cast<std::uint8_t>(bankIndex), static_cast<std::uint8_t>(number)}));
        std::string name;
        XEReadStoredName(m_pSynth, bank, number, &name);
        caption += " " + name;
      }
      item->SetCaption(caption.c_str());
      item->SetVisible(true);
      // A refused bank's sounds show their place only and cannot be chosen.
      if (!selectable) item->SetEnabled(false);
    }
  }
  if (m_pScrollBar) {
    m_pScrollBar->SetMaxIntValue(ScrollMaximum(m_pList->GetNumItems(), m_nRows, m_nColumns), false);
    m_pScrollBar->SetIntValue(0, true);
  }
  m_pList->SetCurrentLine(0);
}

bool BlueBrowserBase::SelectItemByValue(int value) {
  if (!m_pList) return false;
  for (int i = 0; i < m_pList->GetNumItems(); ++i) {
    CHfcCtrlListItem* item = m_pList->GetItem(i);
    // A greyed item keeps value 0, which is also the value of the first sound of bank 0: it never
    // stands in for that sound when the filters left the sound out.
    if (!item->IsEnabled() || item->GetValue() != value) continue;
    m_pList->SetItemSelected(i, true);
    m_pSelectedItem = item;
    m_pList->AutoScroll(i, CHfcCtrlList::kScrollMinimal);
    SyncScrollBar();
    return true;
  }
  return false;
}

void BlueBrowserBase::SyncScrollBar() {
  if (m_pList && m_pScrollBar) m_pScrollBar->SetIntValue(m_pList->GetCurrentLine(), true);
}

void BlueBrowserBase::OnUpdateSelection() {
  if (!m_pList) return;
  const int selected = m_pList->GetSelectedItemIndex();
  if (selected >= 0) m_pList->SetItemSelected(selected, false);
  m_pSelectedItem = nullptr;
  const Z6200::SOUNDINDEX sound = m_pData ? m_pData->GetCurrentSound() : BlueBrowserData::kNoSound;
  if (sound == BlueBrowserData::kNoSound) {
    if (m_pOKSwitch) {
      m_pOKSwitch->SetIntValue(0, true);
      m_pOKSwitch->Disable(true);
    }
  } else {
    if (!SelectItemByValue(ItemValue(sound))) {
      // Nothing to show: back to the first column.
      m_pList->AutoScroll(0, CHfcCtrlList::kScrollMinimal);
      SyncScrollBar();
    }
    if (m_pOKSwitch) {
      m_pOKSwitch->Enable(true);
      m_pOKSwitch->SetIntValue(1, true);
    }
  }
  if (m_pCancelSwitch) {
    m_pCancelSwitch->Enable(true);
    m_pCancelSwitch->SetIntValue(1, true);
  }
  m_pList->SetDirty(true);
}

void BlueBrowserBase::AttachControl(CHfcControl* control, bool listen) {
  if (!control) return;
  if (listen) control->m_pListener = this;
  AddControl(control, false);
  control->Show(false);
}

bool BlueBrowserBase::CreateOKSwitch() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  m_pOKSwitch = Attach(factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kIdOK, 0));
  if (!m_pOKSwitch) return false;
  m_pOKSwitch->SetIntValue(0, false);
  m_pOKSwitch->Disable(false);
  return true;
}

bool BlueBrowserBase::CreateCancelSwitch() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  m_pCancelSwitch = Attach(factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kIdCancel, 0));
  if (!m_pCancelSwitch) return false;
  m_pCancelSwitch->SetIntValue(1, false);
  m_pCancelSwitch->Enable(false);
  return true;
}

bool BlueBrowserBase::OnHfcCtrlKeyDown(CHfcControl*, int key, int, int) {
  if (key != kKeyEscape) return false;
  OnCancel();
  return true;
}

void BlueBrowserBase::DisableInput(bool detachList) {
  if (m_pList) {
    m_pList->Disable(true);
    if (detachList) m_pList->m_pListener = nullptr;
  }
  for (CHfcControl* control : {static_cast<CHfcControl*>(m_pScrollBar), static_cast<CHfcControl*>(m_pOKSwitch),
                               static_cast<CHfcControl*>(m_pCancelSwitch)})
    if (control) control->Disable(true);
}

void BlueBrowserBase::OfferNewSong(const Z6200::SOUNDINDEX& song) {
  char caption[8];
  std::snprintf(caption, sizeof caption, "S%03d", song.number);
  if (HfcMessageBoxForWindow("Create New Song?", caption, GetParentWindow(), 1, 5) != kHfcAlertDefault) return;
  DisableInput(false);
  // A restore the host gave while the question stood ran at the answer: it may have put a song of its own there, which
  // the new one would replace, or left another mode (the new song is made, and becomes current, in the sequencer).
  if (m_pSynth->IsEnableProgramChangeProgBank(Z6200::eModeMulti, Z6200::eBankID(song.bank), song.number)) {
    Tell(std::string("Create New Song Error\nThe project the host restored while the question stood has a song at ") +
             caption + ": it is kept, and no new song was made.",
         caption);
    return;
  }
  if (m_pSynth->GetMode() != Z6200::eModeMulti) m_pSynth->PutMode(Z6200::eModeMulti);
  unsigned long status = 0;
  if (m_pSynth->ExecCommand(kCommandNewSong, 4, song.bank, song.number, 255, &status)) {
    m_pSynth->RenameMultiName(song.number, kNewSongName);
    m_pSynth->ExecCommand(kCommandNewSong, 4, song.bank, song.number, 255, nullptr);
    m_pSynth->SetMultiEmptyStat(song.number);
    m_pSynth->PutCurSound(song);
  } else {
    Tell(status == kStatusWriteProtected ? "Create New Song Error\nWrite Protected." : "Create New Song Error",
         caption);
  }
}

void BlueBrowserBase::Tell(const std::string& text, const char* caption) {
  // Told as a failed write is: the host may have closed the window while the song's send waited. Under the song's
  // number, as its question was: the text names no song.
  if (m_teller)
    m_teller(text, 4, caption);
  else
    HfcMessageBoxForWindow(text.c_str(), caption, GetParentWindow(), 0, 4);
}

void BlueBrowserBase::OnOK() {
  // An alert below runs a nested event loop in which OK could be pressed again.
  if (bNowProcessing) return;
  bNowProcessing = true;
  if (m_pSynth && m_pSynth->GetMode() == 4) {
    const Z6200::SOUNDINDEX song = m_pData ? m_pData->GetCurrentSound() : BlueBrowserData::kNoSound;
    if (!m_pSynth->IsEnableProgramChangeProgBank(4, Z6200::eBankID(song.bank), song.number)) {
      // The audition ends first, as OK ends it: the new song, and a restore the host gives under the question, come
      // after its end, which would otherwise take the mode and the current song back to what they were as it began.
      if (m_pData) m_pData->OKAudition();
      OfferNewSong(song);
    }
  } else {
    DisableInput(true);
  }
  if (m_pData) m_pData->OKAudition();
  EndModal();
  bNowProcessing = false;
}

void BlueBrowserBase::OnCancel() {
  if (m_pData) m_pData->CancelAudition();
  EndModal();
}

void BlueBrowserBase::OnCategoryChanged(int category) {
  if (!m_pData) return;
  m_pData->m_categoryFilter = category;
  m_pData->UpdateAllBrowsers(nullptr, false);
}

void BlueBrowserBase::OnBankChanged(int bank) {
  if (!m_pData) return;
  m_pData->m_bankFilter = bank;
  m_pData->UpdateAllBrowsers(nullptr, false);
}

bool BlueBrowserBase::OnHfcCtrlEvent(CHfcControl* control, int type, int value, void* item) {
  if (!m_pList || control != m_pList) return true;
  switch (type) {
    case kHfcCtrlListEvent_Select: {
      if (!item || value != 1) return false;
      const int itemValue = static_cast<CHfcCtrlListItem*>(item)->GetValue();
      RequestSetCurrentSound(
          {static_cast<std::uint8_t>((itemValue >> 8) & 0xFF), static_cast<std::uint8_t>(itemValue & 0xFF)});
      return true;
    }
    case kHfcCtrlListEvent_Execute: OnOK(); return true;
    case kHfcCtrlListEvent_ScrollRequest:
      m_pList->AutoScroll(value, CHfcCtrlList::kScrollMinimal);
      SyncScrollBar();
      return true;
    default: return true;
  }
}

void BlueBrowserBase::OnIdle(unsigned long elapsedMs) { CTabPageLayer::OnIdle(elapsedMs); }

void BlueBrowserBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && control == m_pScrollBar) {
    if (m_pList) m_pList->SetCurrentLine(value);
    m_pScrollBar->SetIntValue(value, true);
    return;
  }
  CTabPageLayer::OnHfcCtrlIntValueChanged(control, value);
}

bool BlueBrowserBase::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  return XESynthLayer::PreMouseLButtonDown(mouse, x, y, modifiers);
}

bool BlueBrowserBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  if (control && control == m_pOKSwitch)
    OnOK();
  else if (control && control == m_pCancelSwitch)
    OnCancel();
  return CTabPageLayer::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}
