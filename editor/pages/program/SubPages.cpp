/*
 * Creates a page in the edit page's mode and hands it to that page's sub-level strip. The strip
 * must exist before either function is called, so the edit page creates its sub-level tab first.
 */
#include "editor/pages/program/SubPages.h"

#include "editor/pages/program/EffectEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/UIFormManager.h"

namespace SubPages {

CTabPageLayer* AddFormPage(EditTabPageLayerBase& page, int formId) {
  CTabControl* strip = page.GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formId) : nullptr;
  // Checked before anything is allocated, so a failed lookup leaves no half-made page behind.
  if (!strip || !form) return nullptr;
  auto* sub = new CTabPageLayer(page.GetRemoteSynth(), "");
  // The mode is set before Create, so the form is built with the mode already in place.
  sub->SetTargetMode(page.GetTargetMode());
  sub->Create(*form, page.GetParentWindow(), "");
  strip->AddTabPageLayer(page.GetParentWindow(), sub);
  return sub;
}

EffectEditLayer* AddEffectEditor(EditTabPageLayerBase& page, int slot) {
  CTabControl* strip = page.GetSubTabControl();
  if (!strip) return nullptr;
  auto* editor = new EffectEditLayer(page.GetRemoteSynth(), page.GetTargetMode(), slot);
  editor->Create();
  editor->RequestRebuild();
  strip->AddTabPageLayer(page.GetParentWindow(), editor);
  return editor;
}

}  // namespace SubPages
