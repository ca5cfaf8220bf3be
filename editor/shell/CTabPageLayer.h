#pragma once
// A page of a tab set: a synth page with the caption its tab shows when it is its strip's only page,
// the strip that holds it, and, for a page with sub-pages, its own sub-level strip, whose pages it
// shows, hides and moves with itself so that a whole branch of nested pages follows its top strip.
// The strip asks a page to repaint completely on its next idle through the layer's redraw flag.
//
// A page is built plain (it then makes its controls in code) or from a compiled-in page form, which
// makes, places and binds every control. A browser page goes modal on the dimmed overlay
// (ModalLayer) without blocking: the main window sees the overlay's done flag on its idle. A press
// anywhere on a page first ends a running audition, restoring what it changed.
//
// The page owns its controls, its sub-level strip and that strip's pages: OnDestroy frees them.
//
// Main (GUI) thread only.

#include <list>
#include <string>

#include "editor/shell/UIFormUtils.h"
#include "editor/shell/XESynthLayer.h"

class CHfcBmp;
class CHfcWindow;
class XEStaticText;
class CTabControl;
struct UI_FORMINFO;

// A width or height of 0 takes the background image's.
struct CTabPageLayerCreateParam {
  int width = 0;
  int height = 0;
  CHfcBmp* background = nullptr;
};

class CTabPageLayer : public XESynthLayer {
public:
  // The background a form page gets when it names none.
  static constexpr const char* kDefaultFormBackground = "Background_SubTab";
  // The image controls of a form page copy their background from when the form opens with a panel.
  static constexpr const char* kFormPanelImage = "Container_SubTab_Base";

  CTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption) : XESynthLayer(synth), m_caption(std::move(caption)) {}
  ~CTabPageLayer() override;

  const std::string& GetCaption() const { return m_caption; }

  // The strip that holds the page (not owned); set and cleared by that strip.
  CTabControl* GetOwnerTabControl() const { return m_pOwnerTab; }
  void SetOwnerTabControl(CTabControl* strip) { m_pOwnerTab = strip; }
  // The page's own sub-level strip, or null; the page destroys and deletes it in OnDestroy.
  CTabControl* GetSubTabControl() const { return m_pSubTab; }
  void SetSubTabControl(CTabControl* strip) { m_pSubTab = strip; }

  using XESynthLayer::Create;
  // The layer at 0, 0 for a page that makes its controls in code; with a background image the page
  // takes it (and its size where the record says 0), without one the record's size as given.
  virtual bool Create(const CTabPageLayerCreateParam& param, CHfcWindow* window);
  // The layer and every control of the form. Set the target mode first: every binding uses it. The
  // background is the named image, "Background_SubTab" for an empty name, none (and the form's size)
  // when the image cannot be loaded. False only when the layer cannot be created; items without a
  // control are skipped.
  virtual bool Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backgroundName);
  // Shows the owning strip and the page and marks the page modal; a modal page ignores it.
  virtual void DoModal();
  // Clears the modal mark and tells the overlay holding the owning strip, if any, that it is done.
  virtual void EndModal();
  bool IsModal() const { return m_bModal; }
  // Presses on the page's controls: a selector's press asks the main window for its browser when
  // the page lies in an edit page's sub-level strip; every other press is not used here.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;

  // The layer's own, then the same for the pages of the sub-level strip.
  bool Show(bool now) override;
  bool Hide(bool now) override;
  void OnMoved(int x, int y) override;
  // The synth page's teardown, then the sub-level strip's pages removed, destroyed and deleted, the
  // strip destroyed and deleted, the page out of its own strip, and every control destroyed and
  // deleted.
  bool OnDestroy() override;
  // Every control on a layer idles (the list re-read after each), then the queued notifications.
  void OnIdle(unsigned long elapsedMs) override;
  // Ends a running audition with restore before the press is dispatched.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // The strip calls these when the page becomes or stops being the selected one.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

  std::list<stTextDrawInfo>& GetTextDrawList() { return m_textDrawList; }
  // The image the controls of a form page copy their background from; null before a form build.
  CHfcBmp* GetFormControlBackImage() const { return m_pFormBackImage; }

private:
  // Step 5 of a form build: one item's control added, bound and given its graph manager.
  void BuildFormItem(XEControlCreater& factory, const UI_FORMINFO& item);
  // A label drawn over a picture item of its form (a title over its title bar) repaints that picture under
  // its text, not the panel's.
  static void PlaceLabelOnPicture(XEStaticText* label, const UI_FORMINFO& form, int index);
  void AddFormGraphManager(int classNumber, CHfcControl* control, int graphId);

  std::string m_caption;
  CTabControl* m_pOwnerTab = nullptr;
  CTabControl* m_pSubTab = nullptr;
  std::list<stTextDrawInfo> m_textDrawList;
  CHfcBmp* m_pFormBackImage = nullptr;  // owned by the image cache
  bool m_bModal = false;
};
