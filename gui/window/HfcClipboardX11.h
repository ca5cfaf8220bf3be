#pragma once
// The clipboard on the X11 CLIPBOARD selection, on a display connection of its own watched on the
// thread's RunLoop: putting data takes the selection and serves other clients' requests from
// then on; reading another owner's data asks for it and runs the loop nested (up to a second)
// until it arrives. Text ('TEXT' and 'utf8') travels as UTF8_STRING and is also offered as STRING
// and text/plain; other formats as "application/x-j7-<code in hex>". Transfers that arrive in
// pieces (INCR) are refused.
//
// Main (GUI) thread only.

#include <X11/Xlib.h>

#include "gui/window/HfcX11ErrorTrap.h"
#include "gui/window/IHfcClipboardBackend.h"
#include "platform/RunLoop.h"

class CHfcClipboardX11 : public IHfcClipboardBackend {
public:
  // Opens the display (null: $DISPLAY); null when there is none. The loop must outlive the object.
  static CHfcClipboardX11* Open(RunLoop* loop, const char* displayName = nullptr);
  ~CHfcClipboardX11() override;

  bool Clear() override;
  bool Put(uint32_t type, const void* data, std::size_t size) override;
  bool Get(uint32_t type, std::vector<unsigned char>* data) override;
  bool Has(uint32_t type) override;

  bool OwnsSelection() const { return m_owner; }

private:
  CHfcClipboardX11(RunLoop* loop, Display* display);
  Atom TargetFor(uint32_t type) const;
  bool Offers(uint32_t type, Atom target) const;
  bool StillOwner();
  void ReadEvents();
  void Handle(XEvent& event);
  void Serve(const XSelectionRequestEvent& request);
  // Asks the owner to convert the selection to target; false when nothing came in time.
  bool Request(Atom target, std::vector<unsigned char>* data, Atom* type);

  RunLoop* m_loop;
  Display* m_display;
  CHfcX11ErrorTrap m_trap;  // the connection's errors (a requestor gone before its answer) are never fatal
  Window m_window;
  RunLoop::WatchId m_watch = 0;
  Atom m_clipboard, m_targets, m_utf8, m_string, m_textPlain, m_textPlainUtf8, m_incr, m_property;
  bool m_owner = false;
  uint32_t m_type = 0;
  std::vector<unsigned char> m_data;
  // The reply Request waits for.
  bool m_replied = false;
  Atom m_replyProperty = None;
};
