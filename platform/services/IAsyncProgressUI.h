#pragma once
// The application-modal progress window of long transfers: a title, a progress bar, a line of text and a Cancel
// button. The main thread runs the window's modal loop while other threads report progress.

class IAsyncProgressHandler {
public:
  virtual ~IAsyncProgressHandler() = default;
  // The user pressed Cancel. Main thread.
  virtual void OnAsyncCanceled() = 0;
};

class IAsyncProgressUI {
public:
  virtual ~IAsyncProgressUI() = default;
  // Creates and shows the window; false when a window exists already (the handler is stored all the same) or the
  // window cannot be made. The parent and the cancellable flag have no effect: the window is application-modal
  // and its Cancel button stays as the window starts until SetCancellable. The handler is not owned.
  // Main thread.
  virtual bool BeginModal(void* parentWindow, const char* title, bool cancellable, IAsyncProgressHandler* handler) = 0;
  // Runs the modal loop (posted calls and timers keep running) until NotifyBreak or EndModal ends it; true.
  // Main thread.
  virtual bool RunModal() = 0;
  // Ends a running modal loop and disposes of the window; progress updates still pending are dropped.
  // Main thread.
  virtual void EndModal() = 0;
  // Whether a window exists. Main thread.
  virtual bool IsActive() = 0;
  // False when there is no window or no text. Main thread.
  virtual bool SetTitle(const char* title) = 0;
  // Enables or disables the Cancel button when the window has one; true in every case. Main thread.
  virtual bool SetCancellable(bool cancellable) = 0;
  // Percentage = position * 100 / range (0 when the range is 0); the window shows the text and the percentage
  // when either changed. Any thread.
  virtual void NotifyProgress(const char* text, int range, int position) = 0;
  // Asks the main thread to end the modal loop of the window showing now. Any thread.
  virtual void NotifyBreak() = 0;
};

// A progress window on the calling thread's run loop, shown through the window factory the GUI registered
// (IAsyncProgressWindow.h); without one, BeginModal fails and callers wait without a window. The caller owns it.
// Main thread.
IAsyncProgressUI* AsyncProgressUICreate();
