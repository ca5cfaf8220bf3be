#pragma once
// Layers of the editor on the headless window system: one window of a given size on an in-memory
// screen, with its port's pixels readable after a flush. The run loop is the caller's (the editor
// bench's, or one of the test's own).

#include <cstdint>
#include <memory>

#include "gui/window/CHfcWindow.h"
#include "gui/window/IHfcWindowSystem.h"

class CHfcHeadlessWindowSystem;
class RunLoop;

namespace Z6200::test {

class EditorScreen {
public:
  EditorScreen(RunLoop& loop, int width, int height);
  ~EditorScreen();
  EditorScreen(const EditorScreen&) = delete;
  EditorScreen& operator=(const EditorScreen&) = delete;

  CHfcWindow& Window() { return *m_window; }
  // The headless window system, for injected input.
  CHfcHeadlessWindowSystem& System() { return *m_system; }
  // What the editor's idle ends with: the collected update rectangles reach the port.
  void Flush();
  // A pixel of the window's port, 0xAARRGGBB as cairo keeps it.
  std::uint32_t Pixel(int x, int y);

private:
  std::unique_ptr<CHfcHeadlessWindowSystem> m_system;
  std::unique_ptr<IHfcSystemWindow> m_systemWindow;
  std::unique_ptr<CHfcWindow> m_window;
};

}  // namespace Z6200::test
