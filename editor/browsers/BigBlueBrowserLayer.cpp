// The sound browser's layout, switches and refresh.

#include "editor/browsers/BigBlueBrowserLayer.h"

#include <algorithm>
#include <utility>

#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "gui/CHfcBmp.h"
#include "model/Sound.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

constexpr std::uint32_t kLabelColour = 0xff6178c2u;
constexpr std::uint32_t kCaptionColour = 0xff000000u;
constexpr const char* kCategorySkin = "Switch_Blue_106X17";
constexpr const char* kBankSkin = "Switch_Blue_52X17";

// One of two stacked frames.
int FrameHeight(CHfcBmp* image) { return image ? image->m_height / 2 : 0; }

}  // namespace

BigBlueBrowserLayer::BigBlueBrowserLayer(Z6200::IRemoteSynth* synth, BlueBrowserData* data, const std::string& caption,
                                         UnsentEdit::Teller teller)
    : BlueBrowserBase(synth, data, caption, std::move(teller)) {
  // The base's list code reads these two for its scroll range, so they have to match the size
  // OnCreate gives the list control. With 23 rows and 3 columns, 100 sounds need 5 columns and the
  // bar runs from 0 to 2.
  m_nRows = kListRows;
  m_nColumns = kListColumns;
}

// Each switch of a group shares the group's control id and differs by its sub id alone. The two
// arrays keep the switches by that same index, so a null entry stands for one that could not be
// created and is passed over wherever a group is walked.
void BigBlueBrowserLayer::CreateSwitchGroups() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  // The frames overlap by one pixel so neighbouring switches share their border.
  CHfcBmp* categoryImage = ResourceManager::LoadImageFromCache(kCategorySkin);
  // An image 34 pixels high holds two frames of 17, and the switches then stand 16 apart.
  const int categoryStep = FrameHeight(categoryImage) - 1;
  for (int k = 0; k < kCategorySwitches; ++k) {
    CHfcCtrlTextSwitch* control =
        factory.CreateTextSwitch(10, 30 + k * categoryStep, kCategorySkin, 2, FontManager::FontName_HelvB11,
                                 kCaptionColour, kIdCategorySwitch, 0, 0, 1);
    // The press handler reads this number back to learn which switch of the group was hit.
    if (control) control->SetSubId(k);
    m_apCategorySwitch[k] = Attach(control);
  }
  CHfcBmp* bankImage = ResourceManager::LoadImageFromCache(kBankSkin);
  const int bankStep = FrameHeight(bankImage) - 1;
  const int bankWidth = bankImage ? bankImage->m_width : 0;
  for (int k = 0; k < kBankSwitches; ++k) {
    // The grid fills downwards: k / 19 is the column and k % 19 the row, so switch 20 stands in
    // the second column, second from the top.
    CHfcCtrlTextSwitch* control =
        factory.CreateTextSwitch(120 + (k / kBankSwitchRows) * bankWidth, 30 + (k % kBankSwitchRows) * bankStep,
                                 kBankSkin, 2, FontManager::FontName_HelvB11, kCaptionColour, kIdBankSwitch, 0, 0, 1);
    if (control) control->SetSubId(k);
    m_apBankSwitch[k] = Attach(control);
  }
  for (CHfcCtrlTextSwitch* first : {m_apCategorySwitch[0], m_apBankSwitch[0]})
    if (first) first->SetIntValue(1, false);
}

bool BigBlueBrowserLayer::OnCreate() {
  // The list is filled further down, so no rebuild needs to be pending for the first idle call.
  m_bRebuild = false;
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  Attach(factory.CreateStaticText(13, 19, 100, 0, "CATEGORY", FontManager::FontName_Geneva10, kLabelColour, 0, 0, -1),
         false);
  Attach(factory.CreateStaticText(123, 19, 100, 0, "BANK", FontManager::FontName_Geneva10, kLabelColour, 0, 0, -1),
         false);
  CreateSwitchGroups();
  m_pList = Attach(factory.CreateListControl(235, 20, 561, 353, 0, kListColumns, kListRows, true, kIdList));
  m_pScrollBar = Attach(factory.CreateScrollBar(236, 387, 561, 0, 0, kIdScrollBar));
  if (m_pScrollBar) {
    m_pScrollBar->Enable(false);
    // With several columns the bar counts columns, not sounds, so a page is the three columns in
    // view.
    m_pScrollBar->SetPageSize(kListColumns, false);
  }
  m_pSelectionText = Attach(factory.CreateStaticText(17, 344, 200, 0, "", FontManager::FontName_HelvB11, kLabelColour,
                                                     0, 0, kIdSelectionText));
  m_pCategoryText = Attach(factory.CreateStaticText(17, 364, 200, 0, "", FontManager::FontName_Geneva9_for_Controls,
                                                    kLabelColour, 0, 0, kIdCategoryText));
  CreateOKSwitch();
  CreateCancelSwitch();
  // This must come before the fill: the list is built from both filters, and the selection update
  // reads the sound. The browser therefore opens unfiltered, with nothing chosen and OK disabled.
  if (m_pData) {
    m_pData->SetCurrentSound(BlueBrowserData::kNoSound);
    m_pData->m_categoryFilter = -1;
    m_pData->m_bankFilter = -1;
  }
  UpdateCategorySwitch();
  UpdateBankSwitch();
  InitSoundListControl();
  OnUpdateSelection();
  // Registered once the controls exist and are filled; OnDestroy takes it back.
  if (m_pSynth) m_pSynth->AdviseSink(this);
  // Nobody keeps the key focus the page had before the browser opened.
  SetFocus(this);
  ReleaseFocus(this);
  return CTabPageLayer::OnCreate();
}

bool BigBlueBrowserLayer::OnDestroy() {
  const bool result = CTabPageLayer::OnDestroy();
  // The controls went with the page.
  m_pList = nullptr;
  m_pScrollBar = nullptr;
  m_pOKSwitch = m_pCancelSwitch = nullptr;
  m_pSelectedItem = nullptr;
  m_pSelectionText = m_pCategoryText = nullptr;
  std::fill(std::begin(m_apCategorySwitch), std::end(m_apCategorySwitch), nullptr);
  std::fill(std::begin(m_apBankSwitch), std::end(m_apBankSwitch), nullptr);
  // The pointers are cleared before the audition ends, so a refresh arriving from here on meets
  // null checks instead of controls that are gone.
  if (m_pSynth) {
    if (m_pSynth->GetAuditionState()) m_pSynth->EndAudition(false);
    m_pSynth->UnadviseSink(this);
  }
  return result;
}

void BigBlueBrowserLayer::OnIdle(unsigned long elapsedMs) {
  // UpdateBrowser just raises this flag, so several requests between two idle calls cost one
  // rebuild.
  if (m_bRebuild) {
    CHfcCtrlListItem* selected = m_pList ? m_pList->GetSelectedItem() : nullptr;
    // The value is kept rather than the item, because the rebuild clears all items. -1 means
    // nothing was selected.
    const int remembered = selected ? selected->GetValue() : -1;
    InitSoundListControl();
    if (remembered != -1) SelectItemByValue(remembered);
    // Reached when nothing was selected before, or when the new filters left the remembered sound
    // out. OK then has nothing to confirm, while Cancel stays available.
    if (!m_pList || !m_pList->GetSelectedItem()) {
      if (m_pOKSwitch) {
        m_pOKSwitch->SetIntValue(0, true);
        m_pOKSwitch->Disable(true);
      }
      // The filters left the auditioned sound out: the previous sound comes back. The recorded
      // sound is cleared when the audition's end is replayed.
      if (m_pSynth && m_pSynth->GetAuditionState()) m_pSynth->EndAudition(false);
      if (m_pCancelSwitch) {
        m_pCancelSwitch->Enable(true);
        m_pCancelSwitch->SetIntValue(1, true);
      }
    }
    m_bRebuild = false;
    SetRedrawFlag(true);
  }
  CTabPageLayer::OnIdle(elapsedMs);
}

bool BigBlueBrowserLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  const int id = control ? control->GetControlId() : -1;
  if (id == kIdCategorySwitch || id == kIdBankSwitch) {
    const bool category = id == kIdCategorySwitch;
    CHfcCtrlTextSwitch* const* group = category ? m_apCategorySwitch : m_apBankSwitch;
    const int count = category ? kCategorySwitches : kBankSwitches;
    const int k = control->GetSubId();
    // Switch k stands for filter k - 1: "ALL" gives -1, which the list takes as no filter, and
    // switch 5 gives category or bank 4. The group is relit at once; the list follows on a later
    // idle call, after the base has stored the filter and asked the browsers to update.
    LightFilter(group, count, k - 1);
    if (category)
      OnCategoryChanged(k - 1);
    else
      OnBankChanged(k - 1);
    return true;
  }
  return BlueBrowserBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

void BigBlueBrowserLayer::LightFilter(CHfcCtrlTextSwitch* const* switches, int count, int filter) {
  // Setting all the others to 0 makes the group act as radio buttons. Filter -1 lights switch 0,
  // filter 3 lights switch 4.
  for (int k = 0; k < count; ++k)
    if (switches[k]) switches[k]->SetIntValue(k - 1 == filter ? 1 : 0, true);
}

void BigBlueBrowserLayer::SetCaption(CHfcCtrlTextSwitch* control, const std::string& caption, bool enabled) {
  if (!control) return;
  control->SetPtrValue(const_cast<char*>(caption.c_str()), true);
  if (enabled) {
    control->Enable(true);
  } else {
    // Put out before it is disabled, so a switch that cannot be chosen never stays lit.
    control->SetIntValue(0, true);
    control->Disable(true);
  }
}

void BigBlueBrowserLayer::UpdateBrowser(bool full) {
  // A full update renews the captions, which depend on the sound mode, and sets both filters back
  // to -1. It has to precede the relighting below, which shows whatever filters are then in force.
  if (full) {
    UpdateCategorySwitch();
    UpdateBankSwitch();
  }
  if (m_pData) {
    LightFilter(m_apCategorySwitch, kCategorySwitches, m_pData->m_categoryFilter);
    LightFilter(m_apBankSwitch, kBankSwitches, m_pData->m_bankFilter);
  }
  m_bRebuild = true;
}

void BigBlueBrowserLayer::OnUpdateSelection() {
  // The base selects the list item that the texts below are taken from, so it runs first.
  BlueBrowserBase::OnUpdateSelection();
  const int mode = m_pSynth ? m_pSynth->GetSoundMode() : -1;
  // 255 marks "no sound", as in ItemValue, and stays in place when no item is selected.
  int bank = 255, number = 255;
  std::string selection = "UNSELECTED";
  // The text follows the list's selection, not the shared sound: a chosen sound that the filters
  // hide reads as UNSELECTED.
  if (CHfcCtrlListItem* item = m_pList ? m_pList->GetSelectedItem() : nullptr) {
    // An item's value is bank * 256 + number, so 517 is bank 2, number 5.
    bank = (item->GetValue() >> 8) & 0xFF;
    number = item->GetValue() & 0xFF;
    selection = XEUtils::GetBankProgNumberAsString(m_pSynth, mode, bank, number) + " " +
                XEUtils::GetProgramName(m_pSynth, mode, bank, number, false, false);
  }
  std::string category;
  XEUtils::GetCategoryName(category, m_pSynth, mode, XEUtils::GetCategory(m_pSynth, mode, bank, number), true);
  category = "Category " + category;
  if (m_pSelectionText) m_pSelectionText->SetPtrValue(selection.data(), true);
  if (m_pCategoryText) m_pCategoryText->SetPtrValue(category.data(), true);
}

void BigBlueBrowserLayer::UpdateCategorySwitch() {
  // A category number has meaning within one sound mode, so the old filter is dropped along with
  // the old names.
  if (m_pData) m_pData->m_categoryFilter = -1;
  const int mode = m_pSynth ? m_pSynth->GetSoundMode() : -1;
  SetCaption(m_apCategorySwitch[0], "ALL", true);
  // The 18 switches after "ALL" cover categories 0 to 17, the same top value GetCategory limits a
  // stored category to. One without a name in this mode is blanked and disabled.
  for (int k = 1; k < kCategorySwitches; ++k) {
    std::string name;
    if (XEUtils::GetCategoryName(name, m_pSynth, mode, k - 1, true))
      SetCaption(m_apCategorySwitch[k], name, true);
    else
      SetCaption(m_apCategorySwitch[k], "", false);
  }
  LightFilter(m_apCategorySwitch, kCategorySwitches, -1);
}

void BigBlueBrowserLayer::UpdateBankSwitch() {
  // The filter is reset even when there is no synthesizer or bank list; the captions then stay as
  // they were.
  if (m_pData) m_pData->m_bankFilter = -1;
  if (!m_pSynth) return;
  const int mode = m_pSynth->GetSoundMode();
  Z6200::IBankList* banks = m_pSynth->GetAllSounds(mode);
  if (!banks) return;
  const int count = static_cast<int>(banks->GetCount());
  SetCaption(m_apBankSwitch[0], "ALL", true);
  for (int k = 1; k < kBankSwitches; ++k) {
    const int bank = k - 1;
    // The range is checked before the bank is fetched. With fewer than two banks no bank switch is
    // offered, since "ALL" already covers a single one. Banks from 24 on have no switch and are
    // listed under "ALL".
    Z6200::IBank* entry = bank < count && count >= 2 ? banks->GetAt(static_cast<unsigned>(bank)) : nullptr;
    if (!entry) {
      SetCaption(m_apBankSwitch[k], "", false);
      continue;
    }
    // The same test InitSoundListControl makes for programs. A refused bank keeps its name on a
    // disabled switch, unlike an absent one, which is blank.
    const bool enabled = mode != 2 || m_pSynth->IsEnableProgramChangeBank(2, Z6200::eBankID(bank));
    SetCaption(m_apBankSwitch[k], entry->GetName(), enabled);
  }
  LightFilter(m_apBankSwitch, kBankSwitches, -1);
}
