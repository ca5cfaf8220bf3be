#pragma once
// The window behind IAsyncProgressUI: the GUI's own window on a display, a headless one in tests. Its controls are
// addressed by the ids below; a window without one of them skips what concerns it.

#include <cstdint>
#include <memory>

inline constexpr int kProgressBarId = 1000;                     // value 0 to 100
inline constexpr int kProgressTextId = 100;                     // the line of text
inline constexpr int kProgressCancelId = 1005;                  // the Cancel button, which sends kProgressCancelCommand
inline constexpr uint32_t kProgressCancelCommand = 0x6E6F7421;  // 'not!'

class IAsyncProgressWindowEvents {
public:
  virtual ~IAsyncProgressWindowEvents() = default;
  // A button's command. Main thread.
  virtual void OnWindowCommand(uint32_t command) = 0;
};

// Every operation runs on the main thread. Destroying the window closes it.
class IAsyncProgressWindow {
public:
  virtual ~IAsyncProgressWindow() = default;
  virtual bool SetTitle(const char* title) = 0;
  // False when the window has no such control.
  virtual bool SetControlValue(int id, int value) = 0;
  virtual bool SetControlText(int id, const char* text) = 0;
  virtual bool EnableControl(int id, bool enabled) = 0;
  virtual void Show() = 0;
};

class IAsyncProgressWindowFactory {
public:
  virtual ~IAsyncProgressWindowFactory() = default;
  // A new, hidden window that reports its commands to events; null when it cannot be made. Main thread.
  virtual std::unique_ptr<IAsyncProgressWindow> CreateProgressWindow(IAsyncProgressWindowEvents* events) = 0;
};

// The factory AsyncProgressUICreate uses from now on (null: none); returns the previous one. The caller keeps
// ownership. Main thread.
IAsyncProgressWindowFactory* AsyncProgressSetWindowFactory(IAsyncProgressWindowFactory* factory);
