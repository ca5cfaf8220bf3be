#pragma once
// The dimmed overlay laid over the whole editor window while a browser (or the about page) is open.
// Its controls are the modal content: the tab strip holding the browser page, or the about page's
// own controls. A press beside the content, or the page's EndModal, sets the done flag; the main
// window closes the overlay on its next idle when it sees the flag.
//
// Main (GUI) thread only.

#include <cstdint>

#include "editor/shell/XELayerBase.h"

class ModalLayer : public XELayerBase {
public:
  // Black at half opacity: the window below shows through dimmed.
  static constexpr std::uint32_t kDimColor = 0x80000000u;

  ModalLayer() = default;

  bool IsDone() const { return m_bDone; }
  void SetDone(bool done) { m_bDone = done; }

  // Reached only when no control used the press. Inside any control's rectangle the press belongs
  // to the content (false); beside it every control is hidden and the overlay is done (true), unless
  // a layer of the window holds typed text (XELayerBase::HoldsTypedText): the press is then taken
  // and the content stays, so that no typed name is dropped without the dialog's Cancel.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The dim fill over the whole layer; no image.
  void OnDrawBackground(CHfcOffscreenContext* backBuffer) override;

private:
  bool m_bDone = false;
};
