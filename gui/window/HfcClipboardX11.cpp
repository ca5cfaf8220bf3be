/*
 * Offers the clipboard through the X11 CLIPBOARD selection, where the owning program keeps the
 * data and answers requests for it. Put stores the bytes and claims the selection; Serve then
 * hands them to whoever asks. Get and Has answer from the stored bytes while StillOwner confirms
 * ownership, and otherwise go through Request, which waits for the other owner's reply. Events
 * arrive through ReadEvents and Handle, called both by the loop's watch and by that wait, so
 * m_owner and m_data can change during a request.
 */
#include "gui/window/HfcClipboardX11.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr uint32_t kTypeText = 0x54455854;  // 'TEXT'
constexpr uint32_t kTypeUtf8 = 0x75746638;  // 'utf8'
// Get and Has block their caller for about this long when the owner does not answer.
constexpr auto kReplyTimeout = std::chrono::seconds(1);

bool IsText(uint32_t type) { return type == kTypeText || type == kTypeUtf8; }

}  // namespace

// Null without a loop or when the display cannot be opened; a null name lets Xlib use the DISPLAY
// variable. The caller owns the result, and the loop must outlive it because the destructor
// removes its watch there.
CHfcClipboardX11* CHfcClipboardX11::Open(RunLoop* loop, const char* displayName) {
  if (!loop) return nullptr;
  Display* display = XOpenDisplay(displayName);
  return display ? new CHfcClipboardX11(loop, display) : nullptr;
}

CHfcClipboardX11::CHfcClipboardX11(RunLoop* loop, Display* display)
    : m_loop(loop), m_display(display), m_trap(display) {
  // Never mapped: it exists to own the selection and to receive replies in its property.
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  m_clipboard = XInternAtom(display, "CLIPBOARD", False);
  m_targets = XInternAtom(display, "TARGETS", False);
  m_utf8 = XInternAtom(display, "UTF8_STRING", False);
  m_string = XA_STRING;
  m_textPlain = XInternAtom(display, "text/plain", False);
  m_textPlainUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
  m_incr = XInternAtom(display, "INCR", False);
  m_property = XInternAtom(display, "J7_CLIPBOARD", False);
  XFlush(display);
  m_watch = m_loop->AddWatch(ConnectionNumber(display), POLLIN, [this](short) { ReadEvents(); });
}

CHfcClipboardX11::~CHfcClipboardX11() {
  // Removed while the connection is still open, so the loop neither polls a closed descriptor nor
  // calls into a deleted object.
  m_loop->RemoveWatch(m_watch);
  XDestroyWindow(m_display, m_window);
  XCloseDisplay(m_display);
}

// Both text types share UTF8_STRING. Any other type gets a name of its own: 0x1234 gives
// application/x-j7-00001234, and with eight digits at most the name fits the buffer.
Atom CHfcClipboardX11::TargetFor(uint32_t type) const {
  if (IsText(type)) return m_utf8;
  char name[32];
  std::snprintf(name, sizeof name, "application/x-j7-%08x", type);
  return XInternAtom(m_display, name, False);
}

bool CHfcClipboardX11::Offers(uint32_t type, Atom target) const {
  if (IsText(type)) return target == m_utf8 || target == m_string || target == m_textPlain || target == m_textPlainUtf8;
  return target == TargetFor(type);
}

bool CHfcClipboardX11::Clear() {
  m_data.clear();
  // Without ownership on record only the local bytes go; another program's selection is left
  // alone.
  if (m_owner) XSetSelectionOwner(m_display, m_clipboard, None, CurrentTime);
  m_owner = false;
  XFlush(m_display);
  return true;
}

bool CHfcClipboardX11::Put(uint32_t type, const void* data, std::size_t size) {
  if (!data && size) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_data.assign(bytes, bytes + size);
  m_type = type;
  XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
  // Setting the owner brings no reply, so the server is asked whether the claim took effect. If
  // not, Put fails and Serve will not hand out the bytes.
  m_owner = XGetSelectionOwner(m_display, m_clipboard) == m_window;
  XFlush(m_display);
  return m_owner;
}

bool CHfcClipboardX11::StillOwner() {
  // Another program may have taken the selection while its notice is still on the way.
  if (m_owner && XGetSelectionOwner(m_display, m_clipboard) != m_window) {
    m_owner = false;
    m_data.clear();
  }
  return m_owner;
}

bool CHfcClipboardX11::Get(uint32_t type, std::vector<unsigned char>* data) {
  if (StillOwner()) {
    // The two text types stand in for each other, and the bytes are returned unchanged.
    if (m_type != type && !(IsText(type) && IsText(m_type))) return false;
    *data = m_data;
    return true;
  }
  Atom got = None;
  // INCR announces a transfer in pieces, which is not followed here: Get fails, although the
  // vector has been written to.
  return Request(TargetFor(type), data, &got) && got != m_incr;
}

bool CHfcClipboardX11::Has(uint32_t type) {
  if (StillOwner()) return m_type == type || (IsText(type) && IsText(m_type));
  std::vector<unsigned char> list;
  Atom got = None;
  if (!Request(m_targets, &list, &got) || got != XA_ATOM) return false;
  // Atoms come as longs of the client's size, as Xlib hands 32-bit properties over.
  const auto* atoms = reinterpret_cast<const long*>(list.data());
  // With a long of 8 bytes, three atoms fill 24 bytes and give three rounds.
  for (size_t k = 0; k < list.size() / sizeof(long); ++k)
    if (Offers(type, static_cast<Atom>(atoms[k]))) return true;
  return false;
}

bool CHfcClipboardX11::Request(Atom target, std::vector<unsigned char>* data, Atom* type) {
  if (XGetSelectionOwner(m_display, m_clipboard) == None) return false;
  // Removes what an earlier request may have left, so that old content cannot be taken for this
  // reply.
  XDeleteProperty(m_display, m_window, m_property);
  XConvertSelection(m_display, m_clipboard, target, m_property, m_window, CurrentTime);
  XFlush(m_display);
  m_replied = false;
  // The owner may be this very process (another connection on this loop): run the loop, so that
  // it can answer, until the reply or the timeout.
  const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
  // Events are read before the loop runs, since some may already sit in Xlib's queue, where the
  // descriptor no longer signals them.
  while (!m_replied && std::chrono::steady_clock::now() < deadline) {
    ReadEvents();
    if (!m_replied) m_loop->RunOnce(std::chrono::milliseconds(10));
  }
  // The property None is the owner's refusal; no reply at all means the timeout passed.
  if (!m_replied || m_replyProperty == None) return false;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  // The length counts units of 4 bytes, so up to 64 MiB are read. True deletes the property once
  // it has been read to the end.
  if (XGetWindowProperty(m_display, m_window, m_property, 0, 0x1000000, True, AnyPropertyType, &actualType, &format,
                         &count, &after, &bytes) != Success)
    return false;
  // Xlib returns 32-bit items as longs: where a long has 8 bytes, 5 items take 40 bytes, not 20.
  const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  data->assign(bytes, bytes + count * unit);
  if (bytes) XFree(bytes);
  *type = actualType;
  // Bytes left over mean the content was cut off, which counts as failure.
  return after == 0;
}

void CHfcClipboardX11::ReadEvents() {
  // Empties the whole queue: an event left in it would not make the descriptor readable again.
  while (XPending(m_display)) {
    XEvent event;
    XNextEvent(m_display, &event);
    Handle(event);
  }
}

void CHfcClipboardX11::Handle(XEvent& event) {
  switch (event.type) {
    case SelectionRequest: Serve(event.xselectionrequest); break;
    case SelectionClear:
      // Another owner has taken the clipboard, so the stored bytes are out of date.
      if (event.xselectionclear.selection == m_clipboard) {
        m_owner = false;
        m_data.clear();
      }
      break;
    case SelectionNotify:
      if (event.xselection.requestor == m_window) {
        // Also set for a refusal, so that Request stops waiting at once.
        m_replied = true;
        m_replyProperty = event.xselection.property;
      }
      break;
    default: break;
  }
}

// Answers every request, since the requestor waits for a notice. The reply starts with the
// property None, a refusal, and names the property only once something was written there.
// XMaxRequestSize counts units of 4 bytes: with 65535 units, data must stay below 261116 bytes.
void CHfcClipboardX11::Serve(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Old clients name no property: the target's name is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  // Data too large for one request would be refused by the server; it is not offered at all.
  const bool fits = static_cast<long>(m_data.size()) < XMaxRequestSize(m_display) * 4 - 1024;
  if (m_owner && request.selection == m_clipboard) {
    if (request.target == m_targets) {
      std::vector<Atom> list{m_targets};
      if (IsText(m_type))
        list.insert(list.end(), {m_utf8, m_string, m_textPlain, m_textPlainUtf8});
      else
        list.push_back(TargetFor(m_type));
      // Format 32 expects an array of longs, which is what Atom is in Xlib, so the list can be
      // passed as it stands.
      XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
      reply.property = property;
    } else if (fits && Offers(m_type, request.target)) {
      XChangeProperty(m_display, request.requestor, property, request.target, 8, PropModeReplace, m_data.data(),
                      static_cast<int>(m_data.size()));
      reply.property = property;
    }
  }
  // A requestor may be gone by the time it is answered: that error is the trap's, no reason to end.
  XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  // Waits until the server has handled the reply, so an error about a vanished requestor arrives
  // here and not during some later call.
  XSync(m_display, False);
}
