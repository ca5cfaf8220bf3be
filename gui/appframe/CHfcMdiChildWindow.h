#pragma once
// A document window of a CHfcMdiFrameWindow: a framework window of its own whose menu bar becomes
// the application's while it is active. When it is hidden or closed and no other document window
// is shown, the frame's menu bar comes back; when another one is, that one comes to the front and
// is activated. Made with new: closing it (Destroy) deletes it.
//
// Main (GUI) thread only.

#include "gui/window/CHfcWindow.h"

class CHfcAppBase;
class CHfcMdiFrameWindow;
class CHfcMenuBar;

class CHfcMdiChildWindow : public CHfcWindow {
public:
  CHfcMdiChildWindow() = default;
  ~CHfcMdiChildWindow() override;

  // False when the window already exists or there is no frame. The frame becomes the parent and
  // hands on its application; the menu bar, when given, is installed. Style is not used; the title
  // is cut to 255 bytes.
  virtual bool Create(const char* title, int x, int y, int width, int height, unsigned style, CHfcMenuBar* menuBar,
                      CHfcMdiFrameWindow* frame);
  using CHfcWindow::Create;
  bool Show() override;
  bool Hide() override;

  // The window base's handling, then the menu bars as above. The system's activation reaches them
  // through OnActivated and OnDeactivated, a close through Destroy.
  virtual int OnMacActivated();
  virtual int OnMacDeactivated();
  virtual int OnMacClosed();

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroy() override;

  CHfcMdiFrameWindow* GetFrame() const { return m_pFrame; }
  CHfcAppBase* GetApp() const { return m_pApp; }
  CHfcMenuBar* GetMenuBar() const { return m_pMenuBar; }
  bool IsShown() const { return m_bShown; }

private:
  friend class CHfcMdiFrameWindow;
  // The frame's menu bar when no document window is in front any more.
  void RestoreFrameMenuBar();

  CHfcAppBase* m_pApp = nullptr;
  CHfcMdiFrameWindow* m_pFrame = nullptr;
  CHfcMenuBar* m_pMenuBar = nullptr;
  bool m_bShown = false;
};
