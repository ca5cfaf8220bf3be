#pragma once
// The frame of an application with several document windows: it stands for the application as a
// whole and has no window of its own (its area is the screen). Its menu bar is the application's
// while no document window is in front; destroying it ends the application's loop. The frame
// keeps its document windows (CHfcMdiChildWindow) in front-to-back order, which is how it knows
// the one in front.
//
// Main (GUI) thread only.

#include <vector>

#include "gui/window/CHfcWindow.h"

class CHfcAppBase;
class CHfcMdiChildWindow;
class CHfcMenuBar;

class CHfcMdiFrameWindow : public CHfcWindow {
public:
  CHfcMdiFrameWindow() = default;
  ~CHfcMdiFrameWindow() override;

  // Keeps the menu bar and, when there is one, installs it; keeps at most 255 bytes of the title.
  // Position, size and style are not used: no system window is made. True.
  virtual bool Create(const char* title, int x, int y, int width, int height, unsigned style, CHfcMenuBar* menuBar);
  using CHfcWindow::Create;
  // Ends the innermost run of the thread's loop, the application's. True.
  bool Destroy() override;
  // The screen's bounds; a null rectangle is ignored.
  void GetWindowRect(tagHfcRect* rect) override;
  void GetClientRect(tagHfcRect* rect) override;

  // The shown document window in front, or null when there is none.
  CHfcMdiChildWindow* GetActiveChildWindow() const;
  // Brings the document window to the front and activates it; false for null or a window of
  // another frame.
  virtual bool ActivateChildWindow(CHfcMdiChildWindow* child);

  // Handed on to the document windows made after it is set; nothing here sets it.
  void SetApp(CHfcAppBase* app) { m_pApp = app; }
  CHfcAppBase* GetApp() const { return m_pApp; }
  CHfcMenuBar* GetMenuBar() const { return m_pMenuBar; }
  const char* GetFrameTitle() const { return m_title; }

private:
  friend class CHfcMdiChildWindow;
  // The front-to-back order of the document windows.
  void AddChild(CHfcMdiChildWindow* child);
  void RemoveChild(CHfcMdiChildWindow* child);
  void BringToFront(CHfcMdiChildWindow* child);
  bool HasChild(const CHfcMdiChildWindow* child) const;

  CHfcAppBase* m_pApp = nullptr;
  CHfcMenuBar* m_pMenuBar = nullptr;
  char m_title[256] = {};
  std::vector<CHfcMdiChildWindow*> m_children;
};
