#include "InputDriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "gui/window/HfcWindowSystemHeadless.h"
#include "gui/window/HfcWindowSystemX11.h"

namespace {

class HeadlessDriver : public InputDriver {
public:
  explicit HeadlessDriver(RunLoop* loop) : m_loop(loop), m_system(loop) {}

  IHfcWindowSystem* System() override { return &m_system; }
  void Move(int x, int y) override { m_system.InjectMotion(x, y); }
  void Button(unsigned button, bool press) override { m_system.InjectButton(button, press); }
  bool Key(unsigned long keysym, bool press) override {
    m_system.InjectKey(keysym, press);
    return true;
  }
  bool HoldKey(unsigned long keysym, const std::function<bool()>& repeated) override {
    m_system.InjectKey(keysym, true);
    m_system.InjectKey(keysym, true);
    return Pump(repeated);
  }
  void Close(IHfcSystemWindow* window) override { m_system.InjectClose(window); }
  bool AdvanceTime(uint32_t ms) override {
    m_system.AdvanceTime(ms);
    return true;
  }
  std::vector<uint32_t> ScreenRgb(IHfcSystemWindow* window, int width, int height) override {
    tagHfcPoint origin{0, 0};
    window->LocalToScreen(&origin);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(m_system.GetScreenPixel(origin.x + x, origin.y + y) & 0xFFFFFF);
    return pixels;
  }
  uint32_t ScreenRgbAt(int x, int y) override { return m_system.GetScreenPixel(x, y) & 0xFFFFFF; }
  bool Pump(const std::function<bool()>& done) override {
    m_loop->RunUntilIdle();
    return done();
  }
  void Drain() override { m_loop->RunUntilIdle(); }

private:
  RunLoop* m_loop;
  CHfcHeadlessWindowSystem m_system;
};

// XTest input comes from a second connection, as from another client.
class X11Driver : public InputDriver {
public:
  // The server's auto-repeat stays off, so that a stroke can never repeat on a loaded machine.
  X11Driver(RunLoop* loop, CHfcX11WindowSystem* system, Display* test) : m_loop(loop), m_system(system), m_test(test) {
    XAutoRepeatOff(m_test);
    XSync(m_test, False);
  }
  ~X11Driver() override {
    XCloseDisplay(m_test);
    delete m_system;
  }

  IHfcWindowSystem* System() override { return m_system; }
  void Move(int x, int y) override {
    XTestFakeMotionEvent(m_test, -1, x, y, CurrentTime);
    XSync(m_test, False);
  }
  void Button(unsigned button, bool press) override {
    XTestFakeButtonEvent(m_test, button, press ? True : False, CurrentTime);
    XSync(m_test, False);
  }
  bool Key(unsigned long keysym, bool press) override {
    const KeyCode code = XKeysymToKeycode(m_test, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(m_test, code, press ? True : False, CurrentTime);
    XSync(m_test, False);
    return true;
  }
  // The server repeats a held key after its repeat delay, switched on and shortened for the time
  // of the hold only.
  bool HoldKey(unsigned long keysym, const std::function<bool()>& repeated) override {
    unsigned delay = 0, interval = 0;
    XkbGetAutoRepeatRate(m_test, XkbUseCoreKbd, &delay, &interval);
    XAutoRepeatOn(m_test);
    XkbSetAutoRepeatRate(m_test, XkbUseCoreKbd, 40, 40);
    const bool pressed = Key(keysym, true);
    const bool done = pressed && Pump(repeated);
    XkbSetAutoRepeatRate(m_test, XkbUseCoreKbd, delay, interval);
    XAutoRepeatOff(m_test);
    XSync(m_test, False);
    return done;
  }
  void Close(IHfcSystemWindow* window) override {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->GetNativeId();
    event.xclient.message_type = XInternAtom(m_test, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_test, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_test, window->GetNativeId(), False, NoEventMask, &event);
    XSync(m_test, False);
  }
  bool AdvanceTime(uint32_t) override { return false; }
  // Read on our own connection, so that the server has drawn what it was sent before.
  std::vector<uint32_t> ScreenRgb(IHfcSystemWindow* window, int width, int height) override {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xDEADBEEF);
    XImage* image = XGetImage(m_system->GetDisplay(), window->GetNativeId(), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y * width + x)] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixels;
  }
  uint32_t ScreenRgbAt(int x, int y) override {
    Display* display = m_system->GetDisplay();
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const uint32_t rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return rgb;
  }
  // Bounded only for a done() that never comes: a slow server makes the wait longer, never a failure.
  bool Pump(const std::function<bool()>& done) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    m_system->ReadEvents();
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      m_loop->RunOnce(std::chrono::milliseconds(10));
      m_system->ReadEvents();
    }
    m_loop->RunUntilIdle();
    return done();
  }
  // Every fake event was taken by the server before its call returned (XSync on the test's
  // connection); a round trip on the window system's own connection then brings in every event the
  // server sent it before answering. Twice: handling the first events may have made more.
  void Drain() override {
    for (int round = 0; round < 2; ++round) {
      XSync(m_system->GetDisplay(), False);
      m_system->ReadEvents();
      m_loop->RunUntilIdle();
    }
  }

private:
  RunLoop* m_loop;
  CHfcX11WindowSystem* m_system;
  Display* m_test;
};

}  // namespace

std::unique_ptr<InputDriver> InputDriver::Make(RunLoop* loop, std::string* whyNot) {
  const char* backend = std::getenv("J7_WINDOW_BACKEND");
  if (!backend || std::strcmp(backend, "x11") != 0) return std::make_unique<HeadlessDriver>(loop);
  CHfcX11WindowSystem* system = CHfcX11WindowSystem::Open(loop);
  if (!system) {
    *whyNot = "no X display";
    return nullptr;
  }
  Display* test = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!test || !XTestQueryExtension(test, &event, &error, &major, &minor)) {
    if (test) XCloseDisplay(test);
    delete system;
    *whyNot = "no XTest extension";
    return nullptr;
  }
  return std::make_unique<X11Driver>(loop, system, test);
}
