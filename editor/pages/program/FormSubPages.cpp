/*
 * Builds a sub-page from a registered form and passes it to the owner's strip.
 */
#include "editor/pages/program/FormSubPages.h"

#include <memory>

#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/UIFormManager.h"

namespace FormSubPages {

bool Add(EditTabPageLayerBase& owner, int formId, Z6200::eMode mode, CTabPageLayer* page,
         const std::string& background) {
  // Takes ownership of the given page at once, so the early return below deletes it; release hands
  // it to the strip only on success.
  std::unique_ptr<CTabPageLayer> sub(page ? page : new CTabPageLayer(owner.GetRemoteSynth(), ""));
  CTabControl* strip = owner.GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formId) : nullptr;
  if (!strip || !form) return false;
  // Set before Create so that the form is built with its mode already known.
  sub->SetTargetMode(mode);
  sub->Create(*form, owner.GetParentWindow(), background);
  strip->AddTabPageLayer(owner.GetParentWindow(), sub.release());
  return true;
}

}  // namespace FormSubPages
