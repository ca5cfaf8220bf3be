/*
 * Builds an effect slot editor for a page and hands it to the page's sub-level strip.
 */
#include "editor/pages/program/EffectSubPages.h"

#include "editor/pages/program/EffectEditLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"

namespace EffectSubPages {

EffectEditLayer* AddEditor(EditTabPageLayerBase& page, int slot) {
  CTabControl* strip = page.GetSubTabControl();
  if (!strip) return nullptr;
  auto* editor = new EffectEditLayer(page.GetRemoteSynth(), page.GetTargetMode(), slot);
  editor->Create();
  // Must follow Create, which clears the rebuild flag; requested earlier, the first build would be
  // lost.
  editor->RequestRebuild();
  strip->AddTabPageLayer(page.GetParentWindow(), editor);
  return editor;
}

}  // namespace EffectSubPages
