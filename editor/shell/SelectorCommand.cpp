/*
 * Turns a press on a selector into a command for the browser. A page finds its target through the
 * strip that owns it and that strip's parent layer, then Post fills in the command.
 */
#include "editor/shell/SelectorCommand.h"

#include "editor/shell/CTabControl.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XECommandTarget.h"

namespace SelectorCommand {

// The table is indexed by selector kind: kind 12 gives browser 11, kinds 4 and 5 share browser 0,
// and 14 is out of range and gives -1.
int BrowserKind(int selectorKind) {
  static constexpr int kBrowserKinds[] = {4, 3, 1, 2, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12};
  constexpr int count = static_cast<int>(sizeof kBrowserKinds / sizeof kBrowserKinds[0]);
  return selectorKind >= 0 && selectorKind < count ? kBrowserKinds[selectorKind] : -1;
}

IXECommandTarget* StripTarget(const CTabPageLayer* page) {
  CTabControl* strip = page ? page->GetOwnerTabControl() : nullptr;
  return strip ? dynamic_cast<IXECommandTarget*>(strip->GetParentLayer()) : nullptr;
}

CTabPageLayer* OuterEditPage(const CTabPageLayer* page) {
  CTabControl* strip = page ? page->GetOwnerTabControl() : nullptr;
  return strip ? dynamic_cast<EditTabPageLayerBase*>(strip->GetParentLayer()) : nullptr;
}

bool Post(CTabPageLayer& page, XESoundSelector& selector, IXECommandTarget* target) {
  if (!target) return false;
  const int kind = BrowserKind(selector.GetKind());
  if (kind < 0) return false;
  const int pid = page.GetParameterIdByControl(&selector).paramId;
  // An unbound selector counts as handled, so the caller need not try another target.
  if (pid == -1) return true;
  XECommand command;
  // Browser kinds 0 to 10 choose a value; 11 and 12 choose a parameter.
  command.type = kind <= 10 ? XECommand::kValueBrowser : XECommand::kParamBrowser;
  command.a = kind;
  command.b = page.GetTargetMode();
  command.c = pid;
  target->PostCommand(command);
  return true;
}

}  // namespace SelectorCommand
