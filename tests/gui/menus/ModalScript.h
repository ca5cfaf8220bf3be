#pragma once
// Drives a window while a modal run is in progress: steps run in order from a timer on the
// test's loop, each once its condition holds (a window on the screen, say). When no step has
// become ready for a long while the script gives up and presses Escape until it is stopped, so
// that a failing test ends instead of hanging; a slow machine only makes each wait longer.
// Screenshots of windows go to PNG files in the working folder (the test's output).

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/PngEncoder.h"
#include "gui/window/InputDriver.h"
#include "platform/RunLoop.h"

// The input driver of the environment (headless, or X11 with XTest) and its window system, current
// for the test. A derived fixture calls SetUp first and returns when m_driver is null (skipped).
class ModalWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    m_driver = InputDriver::Make(&m_loop, &whyNot);
    if (!m_driver) GTEST_SKIP() << whyNot;
    HfcSetWindowSystem(m_driver->System());
  }
  void TearDown() override {
    if (m_driver) HfcSetWindowSystem(nullptr);
  }

  RunLoop m_loop;
  std::unique_ptr<InputDriver> m_driver;
};

class ModalScript {
public:
  struct Step {
    std::function<bool()> ready;  // null: at once
    std::function<void()> action;
  };

  ModalScript(RunLoop& loop, InputDriver& driver) : m_loop(loop), m_driver(driver) {}
  ~ModalScript() { Stop(); }

  void Then(std::function<void()> action, std::function<bool()> ready = nullptr) {
    m_steps.push_back({std::move(ready), std::move(action)});
  }
  void Start() {
    m_deadline = std::chrono::steady_clock::now() + kPatience;
    m_timer = m_loop.AddTimer(std::chrono::milliseconds(5), [this] { Tick(); });
  }
  void Stop() {
    if (m_timer) m_loop.RemoveTimer(m_timer);
    m_timer = 0;
  }
  bool Finished() const { return m_next == m_steps.size(); }
  bool TimedOut() const { return m_timedOut; }
  // Dispatches the input still on its way, however slowly the machine delivers it.
  void Settle() { m_driver.Drain(); }

  // A click of the left button at a screen point.
  void Click(int x, int y) {
    m_driver.Move(x, y);
    m_driver.Button(1, true);
    m_driver.Button(1, false);
  }
  void Stroke(unsigned long keysym) {
    m_driver.Key(keysym, true);
    m_driver.Key(keysym, false);
  }

private:
  // How long the script waits for its next step to become ready before it gives up.
  static constexpr std::chrono::seconds kPatience{60};

  void Tick() {
    if (m_next < m_steps.size()) {
      Step& step = m_steps[m_next];
      if (!step.ready || step.ready()) {
        ++m_next;
        m_deadline = std::chrono::steady_clock::now() + kPatience;
        step.action();
        return;
      }
    }
    // Until the test stops the script, Escape ends whatever is still up.
    if (std::chrono::steady_clock::now() > m_deadline) {
      m_timedOut = true;
      Stroke(XK_Escape);
    }
  }

  RunLoop& m_loop;
  InputDriver& m_driver;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  RunLoop::TimerId m_timer = 0;
  std::chrono::steady_clock::time_point m_deadline;
  bool m_timedOut = false;
};

// Whether the window's pixels on the screen are of more than one colour: it has been painted, not only mapped. A
// screenshot taken once this holds shows what the window draws.
inline bool ShowsPainted(InputDriver& driver, IHfcSystemWindow* window) {
  if (!window) return false;
  tagHfcRect rect{0, 0, 0, 0};
  window->GetScreenRect(&rect);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
  const std::vector<uint32_t> rgb = driver.ScreenRgb(window, rect.right - rect.left, rect.bottom - rect.top);
  return std::adjacent_find(rgb.begin(), rgb.end(), std::not_equal_to<>()) != rgb.end();
}

// Writes the window's pixels as shown on the screen to "<name>.png" and names the file in the
// test's output.
inline void SaveScreenshot(InputDriver& driver, IHfcSystemWindow* window, int width, int height,
                           const std::string& name) {
  if (!window || width <= 0 || height <= 0) return;
  const std::vector<uint32_t> rgb = driver.ScreenRgb(window, width, height);
  TestPng png;
  png.colorType = PNG_COLOR_TYPE_RGB;
  png.width = width;
  png.height = height;
  for (uint32_t pixel : rgb) {
    png.samples.push_back(static_cast<uint16_t>((pixel >> 16) & 0xFF));
    png.samples.push_back(static_cast<uint16_t>((pixel >> 8) & 0xFF));
    png.samples.push_back(static_cast<uint16_t>(pixel & 0xFF));
  }
  const std::vector<unsigned char> bytes = EncodePng(png);
  const std::string file = name + ".png";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::printf("screenshot: %s (%dx%d)\n", file.c_str(), width, height);
}
