#pragma once
// A group of controls of one panel, track or timbre of a page, so that the page shows, hides, frames
// and paints them together. The page owns the group; the controls stay with the page's layer.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

class CHfcBmp;
class CHfcControl;
class CHfcWindowLayer;

class XEControlContainer {
public:
  static constexpr std::uint32_t kFrameColour = 0xFFFF0000;

  virtual ~XEControlContainer() = default;

  // Appends the control unless it is already in the group.
  void AddControl(CHfcControl* control);
  void Show(bool redraw);
  void Hide(bool redraw);
  // Paints the group's panel into the owner's back buffer: the image, else a non-zero colour; then
  // the red outline while framed and active. Nothing without an owner or while hidden.
  virtual void OnRefresh();

  std::vector<CHfcControl*> controls;       // not owned
  CHfcWindowLayer* owner = nullptr;         // the layer whose back buffer the group paints into
  int index = -1;                           // the page's own number for the group
  int x = 0, y = 0, width = 0, height = 0;  // in layer coordinates
  CHfcBmp* image = nullptr;                 // owned by the image cache
  std::uint32_t colour = 0;                 // 0xAARRGGBB; 0 paints nothing
  bool shown = true;
  bool active = false;
  bool framed = false;
};
