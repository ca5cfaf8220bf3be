#pragma once
// A page of a tab set: a window layer with the name its tab shows, the tab strip that holds it in
// its order, and, for a page with sub-pages, its own sub-level strip, whose pages it shows, hides
// and moves with itself so that a whole branch of nested pages follows its top strip.
//
// This is what the tab strip relies on of a page; the editor shell's pages build on it. The
// refresh flag asks the page to redraw itself completely on its next idle; the shell's page base
// carries that out.
//
// Main (GUI) thread only.

#include <string>

#include "gui/window/CHfcWindowLayer.h"

class CTabControl;

class CTabPageLayer : public CHfcWindowLayer {
public:
  explicit CTabPageLayer(std::string name) : m_name(std::move(name)) {}
  ~CTabPageLayer() override;

  const std::string& GetName() const { return m_name; }

  // The strip that holds the page (not owned); set and cleared by that strip.
  CTabControl* GetOwnerTabControl() const { return m_pOwnerTab; }
  void SetOwnerTabControl(CTabControl* strip) { m_pOwnerTab = strip; }
  // The page's own sub-level strip, or null; the page destroys and deletes it in OnDestroy.
  CTabControl* GetSubTabControl() const { return m_pSubTab; }
  void SetSubTabControl(CTabControl* strip) { m_pSubTab = strip; }

  void SetRefreshFlag(bool refresh) { m_bRefresh = refresh; }
  bool GetRefreshFlag() const { return m_bRefresh; }

  // The layer's own, then the same for the pages of the sub-level strip.
  bool Show(bool now) override;
  bool Hide(bool now) override;
  void OnMoved(int x, int y) override;
  // The sub-level strip's pages are removed and destroyed, the strip destroyed and deleted, and the
  // page leaves its own strip.
  bool OnDestroy() override;

  // The strip calls these when the page becomes or stops being the selected one.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

private:
  std::string m_name;
  CTabControl* m_pOwnerTab = nullptr;
  CTabControl* m_pSubTab = nullptr;
  bool m_bRefresh = false;
};
