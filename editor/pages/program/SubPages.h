#pragma once
// The pages an edit page adds to its sub-level strip: a page built from a compiled-in form, and an
// effect slot editor. Both are made in the edit page's target mode, on its window, and are owned by
// its strip from then on.
//
// Main (GUI) thread only.

class CTabPageLayer;
class EditTabPageLayerBase;
class EffectEditLayer;

namespace SubPages {

// Null when the page has no strip or the form is unknown.
CTabPageLayer* AddFormPage(EditTabPageLayerBase& page, int formId);
// The editor of the slot, created and asked for its first build; null when the page has no strip.
EffectEditLayer* AddEffectEditor(EditTabPageLayerBase& page, int slot);

}  // namespace SubPages
