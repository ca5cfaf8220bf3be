#pragma once
// A press on a sound or parameter selector asks the main window for the browser that chooses the
// selector's parameter: the selector's kind picks the browser, the page gives its target mode and
// the parameter bound to the selector. Pages find the main window through the layers their strips
// lie on.
//
// Main (GUI) thread only.

class CTabPageLayer;
class IXECommandTarget;
class XESoundSelector;

namespace SelectorCommand {

// The browser kind a selector of this kind opens; -1 for a kind that opens none.
int BrowserKind(int selectorKind);
// The command target the page's strip lies on, or null.
IXECommandTarget* StripTarget(const CTabPageLayer* page);
// The edit page whose sub-level strip holds the page, or null.
CTabPageLayer* OuterEditPage(const CTabPageLayer* page);
// Posts the press's command to target. False when there is no target or the kind opens no
// browser; true (and nothing posted) for a selector bound to no parameter.
bool Post(CTabPageLayer& page, XESoundSelector& selector, IXECommandTarget* target);

}  // namespace SelectorCommand
