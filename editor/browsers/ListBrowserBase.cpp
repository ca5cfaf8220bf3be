// The list browser base: build, selection with live audition, scrolling, filters, OK and Cancel.

#include "editor/browsers/ListBrowserBase.h"

#include <algorithm>

#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/StringConverter.h"
#include "remote/synth/IRemoteSynth.h"

namespace {
constexpr int kSwitchY = 385, kOKX = 140, kCancelX = 49;
constexpr int kLabelY = 8, kLabelWidth = 100;
constexpr unsigned kLabelColour = 0xFFBF5941u;
constexpr int kDropdownY = 19, kDropdownStyle = 12;
}  // namespace

const ListBrowserScheme RedBrowserBase::kScheme{1, "Switch_Red_OK", "Switch_Red_Cancel"};
const ListBrowserScheme ParamBrowserBase::kScheme{2, "Switch_Param_OK", "Switch_Param_Cancel"};

ListBrowserBase::ListBrowserBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption,
                                 bool filterRow, const ListBrowserScheme& scheme)
    : CTabPageLayer(synth, std::move(caption)), m_bFilterRow(filterRow), m_iParamId(paramId), m_scheme(scheme) {
  SetTargetMode(mode);
  // Taken before any pick can write: OnCreate marks the item with this value, and CancelAndClose
  // writes it back when no audition of this browser's restores it.
  m_iInitialValue = GetParamValue(mode, paramId);
}

// --- Build ---------------------------------------------------------------------------------------

bool ListBrowserBase::OnCreate() {
  // The list is filled further down, so a refill still pending would only repeat that work on the
  // next idle.
  m_bInitRequested = false;
  int y = kFilterListY, height = kFilterListHeight;
  if (!m_bFilterRow) {
    m_iRows = kRowsPlain;
    y = kPlainListY;
    height = kPlainListHeight;
  }
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  m_pList =
      factory.CreateListControl(kListX, y, kListWidth, height, m_scheme.style, m_iColumns, m_iRows, false, kListId);
  if (m_pList) {
    AddControl(m_pList, false);
    m_pList->m_pListener = this;
    m_pList->Show(false);
  }
  m_pScrollBar = factory.CreateScrollBar(kScrollBarX, y, height, 1, m_scheme.style, kScrollBarId);
  if (m_pScrollBar) {
    AddControl(m_pScrollBar, false);
    m_pScrollBar->m_pListener = this;
    m_pScrollBar->Enable(false);
    m_pScrollBar->Show(false);
    m_pScrollBar->SetPageSize(kScrollPage, false);
  }
  // Called once the list and the scroll bar exist, because FinishListFill sets the range of the
  // one from the item count of the other. A derived class must have its filter control in place by
  // now.
  InitListControl();
  if (m_pList) {
    const int count = m_pList->GetNumItems();
    for (int i = 0; i < count; ++i) {
      // Compared by value and not by position, since a derived class decides which values get an
      // item.
      if (m_pList->GetItem(i)->GetValue() != m_iInitialValue) continue;
      // Marked only: the browser opens without an audition or a write.
      m_pList->SetItemSelected(i, true);
      // Aims some items past the marked one so that its followers show too; the last item caps it.
      // With 50 items and the mark on index 49, the target stays 49.
      ScrollListTo(std::min(i + kInitialLookAhead, count - 1));
      break;
    }
  }
  m_pOKSwitch = factory.CreateSwitch(kOKX, kSwitchY, m_scheme.okImage, 2, kOKId, 0);
  if (m_pOKSwitch) {
    AddControl(m_pOKSwitch, false);
    m_pOKSwitch->Show(false);
    m_pOKSwitch->m_pListener = this;
    m_pOKSwitch->Enable(false);
    m_pOKSwitch->SetIntValue(1, false);
  }
  m_pCancelSwitch = factory.CreateSwitch(kCancelX, kSwitchY, m_scheme.cancelImage, 2, kCancelId, 0);
  if (m_pCancelSwitch) {
    AddControl(m_pCancelSwitch, false);
    m_pCancelSwitch->Show(false);
    m_pCancelSwitch->m_pListener = this;
    m_pCancelSwitch->SetIntValue(1, false);
  }
  // The page takes the key focus and lets it go, so that no control keeps it.
  SetFocus(this);
  ReleaseFocus(this);
  return true;
}

void ListBrowserBase::AddFilterLabel(int x, const char* text) {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  XEStaticText* label =
      factory.CreateStaticText(x, kLabelY, kLabelWidth, 0, text, "FontGeneva10", kLabelColour, 0, 0, -1);
  if (!label) return;
  AddControl(label, false);
  label->Show(false);
}

// Null when the factory makes no control. The caller must also register the result with
// SetFilterControl, as a value change is taken for a filter change only when it comes from
// m_pFilter.
XEDropdownList* ListBrowserBase::AddFilterDropdown(int x, int id) {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  XEDropdownList* list = factory.CreateDropdownList(x, kDropdownY, kDropdownStyle, id);
  if (!list) return nullptr;
  AddControl(list, false);
  list->m_pListener = this;
  list->Show(false);
  return list;
}

// ALL comes first and takes -1, so the value of each other entry equals its category index. With
// 16 names the values run from -1 to 15.
void ListBrowserBase::FillCategoryMenu(XEDropdownList* menu, const char* const* names, int count) {
  menu->AddItem("ALL", false);
  for (int k = 0; k < count; ++k) menu->AddItem(names[k], false);
  menu->SetMinIntValue(-1, false);
  menu->SetMaxIntValue(count - 1, false);
  menu->SetIntValue(-1, false);
}

// --- Filling -------------------------------------------------------------------------------------

CHfcCtrlListItem* ListBrowserBase::AddListItem(const std::string& caption, int value) {
  CHfcCtrlListItem* item = m_pList ? m_pList->AddItem() : nullptr;
  if (!item) return nullptr;
  item->SetCaption(caption.c_str());
  item->SetVisible(true);
  item->SetValue(value);
  return item;
}

// Must follow every refill, since the scroll range depends on the new item count. One column
// scrolls by line: 40 items in 15 rows give 25. Several columns scroll by whole column: 40 items
// in 15 rows need 3 columns, and with 2 visible the range is 1.
void ListBrowserBase::FinishListFill() {
  if (!m_pList) return;
  const int count = m_pList->GetNumItems();
  int range = 0;
  if (m_iColumns == 1)
    range = count - m_iRows;
  else
    range = (count + m_iRows - 1) / m_iRows - m_iColumns;
  // A list that fits entirely would give a negative range.
  range = std::max(range, 0);
  if (m_pScrollBar) {
    m_pScrollBar->SetMaxIntValue(range, false);
    m_pScrollBar->SetIntValue(0, true);
  }
  m_pList->SetCurrentLine(0);
}

// Building the string through c_str stops at the first zero byte, so only the first text of a pair
// is kept. Without a converter the text is empty.
std::string ListBrowserBase::ConverterText(const Z6200::PARAMDESC& desc, int value) {
  // The pair's texts are separated by a zero byte.
  return desc.converter ? std::string(desc.converter->Format(value).c_str()) : std::string();
}

// Only the first colon is replaced, by two spaces: "A:B:C" becomes "A  B:C".
std::string ListBrowserBase::ConverterCaption(const Z6200::PARAMDESC& desc, int value) {
  std::string text = ConverterText(desc, value);
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) text.replace(colon, 1, "  ");
  return text;
}

// --- Selection and audition ------------------------------------------------------------------------

void ListBrowserBase::BeginAuditionOnce() {
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  // An audition that already runs is left alone and the ownership flag with it. Later picks thus
  // keep this browser's own audition, while one begun elsewhere is never claimed.
  if (!synth || synth->GetAuditionState()) return;
  // Claimed only if the audition really runs afterwards; CancelAndClose relies on this flag to
  // decide whether the old value still needs writing back.
  m_bOwnAudition = synth->BeginAudition(GetAuditionContex()) && synth->GetAuditionState();
}

void ListBrowserBase::OnItemSelected(CHfcCtrlListItem* item) {
  // Noted for CancelAndClose, which writes the initial value back only after at least one pick.
  m_bWritten = true;
  DoIt(item->GetValue());
}

bool ListBrowserBase::OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* pointer) {
  if (!control || control->GetControlId() != kListId || !m_pList) return false;
  auto* item = static_cast<CHfcCtrlListItem*>(pointer);
  switch (event) {
    case kHfcCtrlListEvent_Select:
      if (!item) break;
      // The list leaves the marking to its listener.
      m_pList->SetItemSelected(item->GetIndex(), value != 0);
      // A deselection just removes the mark; it writes nothing and starts no audition.
      if (value == 0) break;
      if (m_pOKSwitch) {
        // The argument is not the state: switching off is the separate call Disable. Value 1 goes
        // with a usable switch and 0 with a disabled one, as in OnIdle.
        m_pOKSwitch->Enable(false);
        m_pOKSwitch->SetIntValue(1, true);
      }
      // Has to come before the write in OnItemSelected, so that ending the audition with false can
      // bring back the value from before the pick.
      BeginAuditionOnce();
      OnItemSelected(item);
      break;
    case kHfcCtrlListEvent_Execute:
      // Set before DoOK closes the page, because OnDestroy cancels when neither choice is
      // recorded.
      m_bOKChosen = true;
      DoOK();
      break;
    case kHfcCtrlListEvent_ScrollRequest: ScrollListTo(value); break;
    default: break;
  }
  return false;
}

void ListBrowserBase::ScrollListTo(int index) {
  if (!m_pList) return;
  m_pList->AutoScroll(index, CHfcCtrlList::kScrollMinimal);
  // The position is read back from the list, as a minimal scroll may stop at another line than
  // index or not move at all.
  if (m_pScrollBar) m_pScrollBar->SetIntValue(m_pList->GetCurrentLine(), true);
}

// Marks the first item with this value without calling DoIt, and returns its index, or -1 when the
// filter left it out. A negative viewLine scrolls to the item itself.
int ListBrowserBase::SelectValue(int value, int viewLine) {
  if (!m_pList) return -1;
  for (int i = 0; i < m_pList->GetNumItems(); ++i) {
    if (m_pList->GetItem(i)->GetValue() != value) continue;
    m_pList->SetItemSelected(i, true);
    ScrollListTo(viewLine < 0 ? i : viewLine);
    return i;
  }
  return -1;
}

// --- Scrolling and filters -------------------------------------------------------------------------

void ListBrowserBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  const int id = control->GetControlId();
  if (id == kScrollBarId && m_pList) {
    m_pList->SetCurrentLine(value);
    control->SetIntValue(value, true);
    return;
  }
  if (id == kFilterId && control == m_pFilter) {
    control->SetIntValue(value, true);
    // The list is not refilled inside the drop-down's own notification; OnIdle does it, and
    // several changes before the next idle cost one refill.
    RequestInitListControl();
    return;
  }
  CTabPageLayer::OnHfcCtrlIntValueChanged(control, value);
}

bool ListBrowserBase::PreMouseWheelMoved(CHfcMouse*, int, int, int, int delta, int) {
  // Only the sign of delta counts, not its size: a positive one goes back by kWheelLines. The
  // event is consumed even without a scroll bar.
  if (m_pScrollBar) m_pScrollBar->ChangeValue(m_pScrollBar->GetIntValue() + (delta > 0 ? -kWheelLines : kWheelLines));
  return true;
}

bool ListBrowserBase::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  // Past the tab page, whose press ends a running audition.
  return XESynthLayer::PreMouseLButtonDown(mouse, x, y, modifiers);
}

void ListBrowserBase::OnIdle(unsigned long elapsedMs) {
  if (m_bInitRequested && m_pList) {
    // Cleared before the refill, so that a request made during it is kept for the next idle.
    m_bInitRequested = false;
    CHfcCtrlListItem* selected = m_pList->GetSelectedItem();
    const bool hadSelection = selected != nullptr;
    // The value is copied because the refill clears the items and the pointer would dangle. Zero
    // can be a real value, so hadSelection tells whether there was a selection.
    const int kept = hadSelection ? selected->GetValue() : 0;
    InitListControl();
    if (hadSelection) SelectValue(kept, -1);
    // The picked value did not pass the new filter, or nothing was selected. The audition ends
    // with the old value restored, and OK stays disabled until the next pick.
    if (!m_pList->GetSelectedItem()) {
      if (m_pCancelSwitch) {
        // Cancel is disabled only while the audition ends and is enabled again just below.
        m_pCancelSwitch->Disable(false);
        m_pCancelSwitch->SetIntValue(0, true);
      }
      if (m_pOKSwitch) {
        m_pOKSwitch->Disable(false);
        m_pOKSwitch->SetIntValue(0, true);
      }
      Z6200::IRemoteSynth* synth = GetRemoteSynth();
      if (synth && synth->GetAuditionState()) {
        synth->EndAudition(false);
        m_bOwnAudition = false;
      }
      if (m_pCancelSwitch) {
        m_pCancelSwitch->Enable(false);
        m_pCancelSwitch->SetIntValue(1, true);
      }
    }
  }
  CTabPageLayer::OnIdle(elapsedMs);
}

// --- OK, Cancel, keys and close ------------------------------------------------------------------

void ListBrowserBase::OnOK() {
  m_bOKChosen = true;
  DoOK();
}

void ListBrowserBase::OnCancel() {
  m_bCancelChosen = true;
  DoCancel();
}

void ListBrowserBase::DoOK() {
  // OK without a selection does nothing and leaves the page open.
  if (!m_pList || !m_pList->GetSelectedItem()) return;
  if (Z6200::IRemoteSynth* synth = GetRemoteSynth()) synth->EndAudition(true);
  m_bOwnAudition = false;
  EndModal();
}

void ListBrowserBase::DoCancel() { CancelAndClose(true); }

// With an initial value of 12 and a pick of 40, this browser's own audition brings 12 back and
// nothing is written here. If the audition was begun elsewhere or could not start, 12 is written
// explicitly, after any running audition has ended. Passing false skips that write.
void ListBrowserBase::CancelAndClose(bool writeBackWithoutSnapshot) {
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  const bool running = synth && synth->GetAuditionState();
  // This browser's audition puts back what it wrote, here or, ended meanwhile (the host's restore or program change
  // ends it as its Cancel), before: the value from before would then replace what the host gave since.
  const bool restores = m_bOwnAudition;
  if (running) synth->EndAudition(false);
  m_bOwnAudition = false;
  // Without a snapshot of this browser's the audition restores nothing of what it wrote.
  if (writeBackWithoutSnapshot && m_bWritten && !restores) PutParamValue(GetTargetMode(), m_iParamId, m_iInitialValue);
  // Keeps a second pass, such as OnDestroy's after a direct call, from writing the initial value
  // again.
  m_bWritten = false;
  EndModal();
}

bool ListBrowserBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  if (control && control->GetControlId() == kCancelId && control == m_pCancelSwitch) {
    OnCancel();
    return true;
  }
  if (control && control->GetControlId() == kOKId && control == m_pOKSwitch) {
    OnOK();
    return true;
  }
  return CTabPageLayer::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

// Escape is accepted as character or as key code; any other key is reported as not handled.
bool ListBrowserBase::OnHfcCtrlKeyDown(CHfcControl*, int character, int keyCode, int) {
  if (character != kKeyEscape && keyCode != kKeyEscape) return false;
  OnCancel();
  return true;
}

bool ListBrowserBase::OnHfcKeyChar(CHfcKey*, int character, int) {
  if (character != kKeyEscape) return false;
  OnCancel();
  return true;
}

bool ListBrowserBase::OnDestroy() {
  // A page closed without OK or Cancel counts as cancelled, so an auditioned value does not stay.
  // This runs before the base class takes the page down, as it still uses the synthesizer and the
  // parameter.
  if (!m_bOKChosen && !m_bCancelChosen) DoCancel();
  return CTabPageLayer::OnDestroy();
}
