#pragma once
// Where a benchmark opens the plug-in's editor: headless (the host hands over no window of its own), or into a
// window the host maps at the editor's size on the X server named.

#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace product_bench {

// The X server the benchmark was started on (empty: none), read before the private setting takes DISPLAY away.
inline const std::string& StartDisplay() {
  static const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  return display;
}

class EditorParent {
public:
  // display: the X server to open on; empty: headless.
  explicit EditorParent(const std::string& display) {
    if (display.empty()) return;
    setenv("DISPLAY", display.c_str(), 1);
    m_x11 = std::make_unique<CX11HostWindow>();
  }
  ~EditorParent() {
    m_x11.reset();
    unsetenv("DISPLAY");
  }
  EditorParent(const EditorParent&) = delete;
  EditorParent& operator=(const EditorParent&) = delete;

  bool Usable() const { return !m_x11 || m_x11->display(); }
  // The editor of the host opened; its first idle paints it.
  bool Open(CVstTestHost& host) {
    if (m_x11 && !m_x11->window()) {
      ERect* rect = nullptr;
      if (host.Dispatch(effEditGetRect, 0, 0, &rect) != 1 || !rect) return false;
      m_x11->Map(rect->right - rect->left, rect->bottom - rect->top, 0x202020);
    }
    void* handle = m_x11 ? m_x11->Handle() : reinterpret_cast<void*>(1);
    if (host.Dispatch(effEditOpen, 0, 0, handle) != 1) return false;
    host.Dispatch(effEditIdle);
    return true;
  }

private:
  std::unique_ptr<CX11HostWindow> m_x11;
};

}  // namespace product_bench
