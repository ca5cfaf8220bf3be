#pragma once
// The headless window system: windows on an in-memory screen, driven by input that tests inject
// in the X protocol's terms (screen points, X button numbers, keysyms) and by an event clock they
// advance by hand. The server's behaviour that matters to the framework is imitated: the pointer
// is grabbed by the window pressed until the last button is released, keys go to the focused
// window, modifier keys set the state mask of later events, and a focus request arrives as focus
// events. Presenting a window copies its port onto the screen at the window's place.
//
// Message thread only.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gui/window/HfcWindowSystemBase.h"

class CHfcHeadlessWindowSystem : public CHfcWindowSystemBase {
public:
  CHfcHeadlessWindowSystem(RunLoop* loop, int screenWidth = 1280, int screenHeight = 800);
  ~CHfcHeadlessWindowSystem() override;

  const char* GetName() const override { return "headless"; }
  IHfcSystemWindow* CreateTopLevel(const char* title, int x, int y, int width, int height) override;
  IHfcSystemWindow* CreatePopup(int x, int y, int width, int height) override {
    return CreateTopLevel("", x, y, width, height);
  }
  IHfcSystemWindow* CreateChild(unsigned long parent, int x, int y, int width, int height) override;
  void GetPointer(tagHfcPoint* point) override { *point = m_pointer; }
  void SetCursor(int index) override { m_cursor = index; }
  void GetScreenSize(int* width, int* height) override {
    *width = m_screenWidth;
    *height = m_screenHeight;
  }
  // The screen has no other clients: focusing the window is enough.
  bool HoldInput(IHfcSystemWindow* window) override {
    if (!window) return false;
    window->SetInputFocus();
    return true;
  }
  void ReleaseInput() override {}

  // Injected input; it is dispatched when the loop runs.
  void InjectMotion(int screenX, int screenY);
  void InjectButton(unsigned xButton, bool press);
  // A press of a key already down is the server's auto-repeat.
  void InjectKey(unsigned long keysym, bool press);
  // The user asks to close the window (its close box).
  void InjectClose(IHfcSystemWindow* window);
  void AdvanceTime(uint32_t ms) { m_time += ms; }
  uint32_t GetTime() const { return m_time; }

  int GetCursor() const { return m_cursor; }
  // The screen pixel (0xAARRGGBB as presented), 0 outside the screen.
  uint32_t GetScreenPixel(int x, int y) const;
  int GetScreenWidth() const { return m_screenWidth; }
  int GetScreenHeight() const { return m_screenHeight; }

private:
  class CHfcHeadlessWindow;

  CHfcHeadlessWindow* Headless(CHfcSystemWindowBase* window) const;
  bool DragInputEnded() override { return true; }
  void PassKeyOn(CHfcSystemWindowBase* window, const tagHfcRawInput& input) override;
  void RequestFocus(CHfcHeadlessWindow* window);
  void Forget(CHfcHeadlessWindow* window);
  tagHfcRawInput MakeInput(tagHfcRawInput::EKind kind, CHfcSystemWindowBase* window) const;

  int m_screenWidth;
  int m_screenHeight;
  struct FreeScreen {
    void operator()(uint32_t* pixels) const { std::free(pixels); }
  };
  // Null when it could not be had: nothing is presented then.
  std::unique_ptr<uint32_t[], FreeScreen> m_screen;
  unsigned long m_nextId = 1;
  tagHfcPoint m_pointer{0, 0};
  unsigned m_state = 0;
  unsigned long m_grab = 0;   // the window holding the pointer while buttons are down
  unsigned long m_focus = 0;  // the window with the keyboard focus
  uint32_t m_time = 1000;
  int m_cursor = 0;
};
