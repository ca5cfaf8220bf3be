/*
 * Puts one framework window on an in-memory window system so that layer tests can draw and read
 * pixels back. The constructor makes the system the framework's before creating windows on it, and
 * the destructor goes back down in reverse.
 */
#include "EditorScreen.h"

#include <cairo.h>

#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"

namespace Z6200::test {

namespace {

// The using declaration makes SetSystemWindow callable from here.
class OwnWindow : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

}  // namespace

EditorScreen::EditorScreen(RunLoop& loop, int width, int height)
    : m_system(std::make_unique<CHfcHeadlessWindowSystem>(&loop)) {
  HfcSetWindowSystem(m_system.get());
  CHfcMouse::Initialize(false);
  m_systemWindow.reset(m_system->CreateTopLevel("editor", 0, 0, width, height));
  auto window = std::make_unique<OwnWindow>();
  window->SetSystemWindow(m_systemWindow.get());
  m_window = std::move(window);
  m_systemWindow->Show();
  m_systemWindow->SetSink(m_window.get());
}

EditorScreen::~EditorScreen() {
  m_window.reset();
  m_systemWindow.reset();
  CHfcMouse::Uninitialize();
  HfcSetWindowSystem(nullptr);
}

void EditorScreen::Flush() { m_window->FlushUpdateRect(); }

std::uint32_t EditorScreen::Pixel(int x, int y) {
  cairo_surface_t* port = m_systemWindow->GetPort();
  cairo_surface_flush(port);
  const unsigned char* data = cairo_image_surface_get_data(port);
  const int stride = cairo_image_surface_get_stride(port);
  // With a stride of 400, pixel (3, 2) starts at byte 2 * 400 + 3 * 4 = 812.
  return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

}  // namespace Z6200::test
