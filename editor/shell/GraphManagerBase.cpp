/*
 * Builds the hidden bars that tie a graph's parameters to its page, and writes an edited record
 * back to those parameters. TakeIds turns an array into a list in which position means point or
 * slot, and BuildProxyBars tags each bar with base plus position. WriteBack finds its entries by
 * the same position, so a list must keep its order once its bars exist.
 */
#include "editor/shell/GraphManagerBase.h"

#include <algorithm>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabPageLayer.h"

namespace {

// Proxy bars sit at or below this y, outside every page, and have no size.
constexpr int kProxyBarY = 1000;

}  // namespace

// With ids 7, 9, -1, 4 and count 4, kNever returns all four, kAtMinusOneKept returns 7, 9, -1 and
// kAtMinusOneDropped returns 7, 9. A null array gives an empty list.
std::vector<int> GraphManagerBase::TakeIds(const int* ids, int count, Stop stop) {
  std::vector<int> out;
  if (!ids) return out;
  for (int i = 0; i < count; ++i) {
    if (ids[i] == -1 && stop != Stop::kNever) {
      if (stop == Stop::kAtMinusOneKept) out.push_back(-1);
      break;
    }
    out.push_back(ids[i]);
  }
  return out;
}

// The page needs its target mode before a manager is constructed, because the bars are bound
// during construction.
Z6200::eMode GraphManagerBase::ModeOf(const GraphProxyList& list) const {
  if (list.mode >= 0) return Z6200::eMode(list.mode);
  return m_pPage ? m_pPage->GetTargetMode() : XESynthLayer::kNoTargetMode;
}

void GraphManagerBase::BuildProxyBars(const GraphProxyList& list, int provisionalMin, int provisionalMax) {
  // Skipped entries still use up their tag: ids 7, -1, 9 with base 100 give bars tagged 100 and
  // 102.
  for (std::size_t i = 0; i < list.ids.size(); ++i)
    if (list.ids[i] != -1)
      AddProxyBar(list.ids[i], provisionalMin, provisionalMax, list.base + static_cast<int>(i), ModeOf(list));
}

CXBCtrlHorizontalValueBar* GraphManagerBase::AddProxyBar(int paramId, int min, int max, int secondId,
                                                         Z6200::eMode mode) {
  if (!m_pPage) return nullptr;
  XEControlCreater factory(m_pPage->GetBackgroundImage(), 0, 0);
  CXBCtrlHorizontalValueBar* bar = factory.CreateHorizontalValueBar(0, 0, min, max, 0, paramId, false);
  if (!bar) return nullptr;
  bar->CHfcControl::Create(0, kProxyBarY, 0, 0, paramId);
  bar->SetSubId(secondId);
  bar->Enable(true);
  bar->Hide(true);
  // Until the page accepts the bar it belongs to this method, which must free it on refusal;
  // afterwards the page's teardown does.
  if (!m_pPage->AddControl(bar, false)) {
    bar->Destroy();
    delete bar;
    return nullptr;
  }
  // The link comes first because synchronising brings the bar to the value of the parameter it is
  // bound to.
  m_pPage->LinkControlWithParam(bar, mode, paramId);
  m_pPage->SynchronizeControlWithParam(bar, true);
  return bar;
}

const GraphProxyList* GraphManagerBase::FindList(std::initializer_list<const GraphProxyList*> lists, int id) {
  for (const GraphProxyList* list : lists)
    if (std::find(list->ids.begin(), list->ids.end(), id) != list->ids.end()) return list;
  return nullptr;
}

bool GraphManagerBase::WriteBack(std::initializer_list<const GraphProxyList*> lists, int index,
                                 const std::function<int(int field)>& fieldOf) {
  if (!m_pPage || index < 0) return false;
  bool written = false;
  for (const GraphProxyList* list : lists) {
    // Lists differ in length, so a missing entry is passed over and the remaining lists are still
    // written.
    if (index >= static_cast<int>(list->ids.size())) continue;
    const int id = list->ids[static_cast<std::size_t>(index)];
    if (id == -1) continue;
    // Where the entry's proxy bar is bound now: a page may have moved its bars to other parameters
    // (the drum-kit pages move them to the key being edited).
    const SParamIdInfo bound = m_pPage->GetParameterIdByControlId(id, list->base + index);
    // A live binding takes precedence; without one the value goes to the entry's original id in
    // the list's mode.
    if (bound.Counts())
      bound.section->PutParamI(bound.paramId, fieldOf(list->field));
    else
      m_pPage->PutParamValue(ModeOf(*list), id, fieldOf(list->field));
    written = true;
  }
  return written;
}
