/*
 * Supplies the shared track parameter page with the multi setup's scale ids, its forms and menu,
 * and the class of its sub-pages.
 */
#include "editor/pages/combimulti/MultiTimbreParamLayer.h"

#include "editor/pages/combimulti/CMultiTrackParamTabPageLayer.h"
#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// The pitch and other settings do not change while the sequencer runs.
constexpr int kPlainSubPage = 1;

}  // namespace

MultiTimbreParamLayer::MultiTimbreParamLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiTrackParamLayer(synth, kTargetMode, true) {}

int MultiTimbreParamLayer::GetParamId(int type) const {
  switch (type) {
    case kScaleType: return 2;
    case kScaleKey: return 3;
    case kRandom: return 4;
    default: return -1;
  }
}

int MultiTimbreParamLayer::GetSubPageForm(int index) const {
  return index >= 0 && index < kSubPages ? kSubPageForms[index] : -1;
}

CTabPageLayer* MultiTimbreParamLayer::MakeSubPage(int index) {
  // Only index 1 gets nullptr. The index is not checked against kSubPages, so even one for which
  // GetSubPageForm answers -1 allocates a page.
  if (index == kPlainSubPage) return nullptr;
  return new CMultiTrackParamTabPageLayer(m_pSynth, "");
}

void MultiTimbreParamLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, false);
}
