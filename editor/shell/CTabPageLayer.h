#pragma once
// A page of a tab set: a synth page with the caption its tab shows when it is its strip's only page,
// the strip that holds it, and, for a page with sub-pages, its own sub-level strip, whose pages it
// shows, hides and moves with itself so that a whole branch of nested pages follows its top strip.
// The strip asks a page to repaint completely on its next idle through the layer's redraw flag.
//
// The tab strip uses only the inline and virtual members of a page, so the controls library does not
// link this one.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/XESynthLayer.h"

class CTabControl;

class CTabPageLayer : public XESynthLayer {
public:
  CTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
      : XESynthLayer(synth), m_caption(std::move(caption)) {}
  ~CTabPageLayer() override;

  const std::string& GetCaption() const { return m_caption; }

  // The strip that holds the page (not owned); set and cleared by that strip.
  CTabControl* GetOwnerTabControl() const { return m_pOwnerTab; }
  void SetOwnerTabControl(CTabControl* strip) { m_pOwnerTab = strip; }
  // The page's own sub-level strip, or null; the page destroys and deletes it in OnDestroy.
  CTabControl* GetSubTabControl() const { return m_pSubTab; }
  void SetSubTabControl(CTabControl* strip) { m_pSubTab = strip; }

  // The layer's own, then the same for the pages of the sub-level strip.
  bool Show(bool now) override;
  bool Hide(bool now) override;
  void OnMoved(int x, int y) override;
  // The sub-level strip's pages are removed and destroyed, the strip destroyed and deleted, the page
  // leaves its own strip, then the synth page's teardown.
  bool OnDestroy() override;

  // The strip calls these when the page becomes or stops being the selected one.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

private:
  std::string m_caption;
  CTabControl* m_pOwnerTab = nullptr;
  CTabControl* m_pSubTab = nullptr;
};
