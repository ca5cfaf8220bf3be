#pragma once
// IAsyncProgressUI on a RunLoop: progress and break requests from any thread become calls posted to the loop of the
// thread that made the object; the modal loop is a nested run of that loop, so posted calls and timers go on while
// the window is up.

#include "platform/ZWTMutex.h"
#include "platform/services/IAsyncProgressUI.h"
#include "platform/services/IAsyncProgressWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class RunLoop;

class CAsyncProgressUI final : public IAsyncProgressUI, private IAsyncProgressWindowEvents {
public:
  // Windows come from factory, or when it is null from the one registered at the time of BeginModal. The loop
  // (null: none, BeginModal then fails) must belong to the calling thread and outlive the object. Main thread.
  CAsyncProgressUI(RunLoop* loop, IAsyncProgressWindowFactory* factory);
  ~CAsyncProgressUI() override;
  CAsyncProgressUI(const CAsyncProgressUI&) = delete;
  CAsyncProgressUI& operator=(const CAsyncProgressUI&) = delete;

  bool BeginModal(void* parentWindow, const char* title, bool cancellable, IAsyncProgressHandler* handler) override;
  bool RunModal() override;
  void EndModal() override;
  bool IsActive() override;
  bool SetTitle(const char* title) override;
  bool SetCancellable(bool cancellable) override;
  void NotifyProgress(const char* text, int range, int position) override;  // any thread
  void NotifyBreak() override;                                              // any thread

  // Position * 100 / range, truncated toward zero; 0 when the range is 0. Any thread.
  static int Percentage(int range, int position);

private:
  void OnWindowCommand(uint32_t command) override;
  void ShowProgress(uint64_t window);  // main thread
  void Break(uint64_t window);         // main thread
  void DisposeWindow();

  RunLoop* const m_loop;
  IAsyncProgressWindowFactory* const m_factory;
  IAsyncProgressHandler* m_handler = nullptr;
  std::unique_ptr<IAsyncProgressWindow> m_window;
  bool m_inModal = false;  // set by RunModal, cleared by EndModal
  bool m_endLoop = false;  // the window's modal loop is to end (or, before RunModal, not to start)
  // Posted calls hold a weak reference to it, so that those still queued when the object goes do nothing.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);

  ZWTMutex m_lock{2};           // guards the members below, shared with NotifyProgress and NotifyBreak
  uint64_t m_windowNumber = 0;  // the window showing now, 0 when none; updates and breaks are for one window
  uint64_t m_lastNumber = 0;
  std::string m_text;
  int m_percentage = 0;
};
