#pragma once
// What the X11 and headless window backends share: the window registry, the port surfaces, the
// queue of X-style input records and their translation into framework events (click counts,
// key repeats, focus), the application mouse hooks and the drag session between our windows.
//
// Input is queued and dispatched from a posted call, never from inside the backend's own fd
// watch, so that a handler may run the loop again (a drag) and still receive input.
//
// Message thread only.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/window/HfcXInput.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/RunLoop.h"

class CHfcWindowSystemBase;

// One input record in the X protocol's terms; the headless backend's injected input has the
// same form.
struct tagHfcRawInput {
  enum class EKind {
    kButtonPress,
    kButtonRelease,
    kMotion,
    kKeyPress,
    kKeyRelease,
    kFocusIn,
    kFocusOut,
    kClose,
    kConfigure
  };
  EKind kind = EKind::kMotion;
  unsigned long window = 0;  // native id of the window it belongs to
  int x = 0, y = 0;          // window coordinates
  int rootX = 0, rootY = 0;  // screen coordinates
  unsigned button = 0;       // X button number
  unsigned state = 0;        // X state mask before the event
  unsigned key = 0;          // a number per physical key (the X keycode)
  unsigned long keysym = 0;  // the key's symbol with Shift applied, Control not
  uint32_t time = 0;         // server time, milliseconds
};

class CHfcSystemWindowBase : public IHfcSystemWindow {
public:
  CHfcSystemWindowBase(CHfcWindowSystemBase* system, unsigned long id);
  // Leaves the registry and frees the port.
  ~CHfcSystemWindowBase() override;

  void SetSink(IHfcSystemWindowSink* sink) override { m_sink = sink; }
  void SetKeySink(IHfcSystemKeySink* sink) override { m_keySink = sink; }
  IHfcSystemKeySink* GetKeySink() const override { return m_keySink; }
  IHfcSystemWindowSink* GetSink() const { return m_sink; }
  void SetTitle(const char* title) override { m_title = title ? title : ""; }
  void GetTitle(char* buffer, int size) override;
  void SetClassName(const char*) override {}
  void SetOwner(unsigned long) override {}
  void FollowHostWindow() override {}
  cairo_surface_t* GetPort() override { return m_port; }
  bool HasInputFocus() const override { return m_hasFocus; }
  unsigned long GetNativeId() const override { return m_id; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

protected:
  friend class CHfcWindowSystemBase;
  // Cuts the window to the pixels of its port that are at least half opaque (a drag image).
  virtual void ShapeToOpaquePixels() {}
  // The part of rect (null: all) inside the port; false when it is empty.
  bool ClipToPort(const tagHfcRect* rect, tagHfcRect* area) const;
  // A new port of the size, holding what fits of the old one.
  void ResizePort(int width, int height);

  CHfcWindowSystemBase* m_system;
  unsigned long m_id;
  IHfcSystemWindowSink* m_sink = nullptr;
  IHfcSystemKeySink* m_keySink = nullptr;
  cairo_surface_t* m_port = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::string m_title;
  bool m_hasFocus = false;
  CHfcKeyRepeatTracker m_keys;  // keys pressed while the window had the keyboard
};

class CHfcWindowSystemBase : public IHfcWindowSystem {
public:
  // The loop the input is dispatched on; it must outlive the window system.
  explicit CHfcWindowSystemBase(RunLoop* loop);
  ~CHfcWindowSystemBase() override;

  void AddAppMouseHook(IHfcAppMouseHook* hook) override;
  void RemoveAppMouseHook(IHfcAppMouseHook* hook) override;
  void AddAppKeyHook(IHfcAppKeyHook* hook) override;
  void RemoveAppKeyHook(IHfcAppKeyHook* hook) override;
  int RunDrag(CHfcDragFlavor* payload, int offsetX, int offsetY) override;
  unsigned long GetHostWindow() const override { return 0; }

  RunLoop* GetLoop() const { return m_loop; }
  CHfcSystemWindowBase* FindWindow(unsigned long id) const;
  // Records not yet dispatched.
  bool HasPendingInput() const { return !m_input.empty(); }

  // Registry of the windows; called by the window base.
  void Register(CHfcSystemWindowBase* window) { m_windows.push_back(window); }
  void Unregister(CHfcSystemWindowBase* window);
  // How many windows live on this system now.
  size_t GetWindowCount() const { return m_windows.size(); }

protected:
  // Queues a record and makes sure a dispatch is posted.
  void Enqueue(const tagHfcRawInput& input);
  // The window of ours on the screen whose content area holds the screen point, the most recent
  // first (children are made after the windows they sit in).
  CHfcSystemWindowBase* WindowAtScreen(int x, int y);
  // A drag's start and end: the X11 backend grabs the pointer.
  virtual void BeginDragGrab() {}
  virtual void EndDragGrab() {}
  // Hands a key the window's sinks did not take to the window it sits in (the host's).
  virtual void PassKeyOn(CHfcSystemWindowBase* window, const tagHfcRawInput& input) = 0;
  // True when no further input can end a drag (no button down and nothing queued).
  virtual bool DragInputEnded() = 0;

  std::vector<CHfcSystemWindowBase*> m_windows;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // expires with the window system

private:
  struct DragSession;

  void PostDispatch();
  void Dispatch();
  void DispatchOne(const tagHfcRawInput& input);
  static tagHfcMouseEvent MouseEvent(EHfcMouseKind kind, CHfcSystemWindowBase* window, const tagHfcRawInput& input);
  void DispatchButton(CHfcSystemWindowBase* window, const tagHfcRawInput& input);
  void DispatchMotion(CHfcSystemWindowBase* window, const tagHfcRawInput& input);
  void DispatchKey(CHfcSystemWindowBase* window, const tagHfcRawInput& input);
  void DispatchFocus(CHfcSystemWindowBase* window, bool in);
  int DeliverMouse(CHfcSystemWindowBase* window, const tagHfcMouseEvent& event);
  int DeliverKeyToHooks(CHfcSystemWindowBase* window, const tagHfcKeyEvent& event);
  void ShowDragImage(int x, int y);
  void DragMove(int x, int y, unsigned state);
  void DragDrop(int x, int y, unsigned state);
  // Offers the drag to a window: a fresh received payload, the effect cleared before the call.
  int SendDrag(CHfcSystemWindowBase* window, EHfcDragMessage message, int x, int y, unsigned state);

  RunLoop* m_loop;
  std::deque<tagHfcRawInput> m_input;
  bool m_dispatchPosted = false;
  std::vector<IHfcAppMouseHook*> m_hooks;
  std::vector<IHfcAppKeyHook*> m_keyHooks;
  CHfcClickCounter m_clicks;
  DragSession* m_drag = nullptr;
};
