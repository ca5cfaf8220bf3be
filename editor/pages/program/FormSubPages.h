#pragma once
// Sub-pages built from the compiled-in forms and added to a page's sub-level strip: each is a plain
// tab page, or the page's own class where one is given, with an empty name and the mode it edits.
// A form the registry does not hold adds nothing (the given page is then deleted).
//
// Main (GUI) thread only.

#include <string>

#include "remote/synth/IRemoteSynth.h"

class CTabPageLayer;
class EditTabPageLayerBase;

namespace FormSubPages {

// Adds the sub-page built from form `formId` to the owner's sub-level strip; `page` null builds a
// plain tab page. The page, once added, belongs to the strip; an empty background name gives the
// form page's default. False when nothing was added (the page is then deleted).
bool Add(EditTabPageLayerBase& owner, int formId, Z6200::eMode mode, CTabPageLayer* page = nullptr,
         const std::string& background = "");

}  // namespace FormSubPages
