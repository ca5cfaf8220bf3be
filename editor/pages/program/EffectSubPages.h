#pragma once
// The effect slot editors an effect page adds to its sub-level strip: one per slot, in the page's
// target mode, on its window, owned by the strip from then on.
//
// Main (GUI) thread only.

class EditTabPageLayerBase;
class EffectEditLayer;

namespace EffectSubPages {

// The editor of the slot, created and asked for its first build; null when the page has no strip.
EffectEditLayer* AddEditor(EditTabPageLayerBase& page, int slot);

}  // namespace EffectSubPages
