/*
 * Keeps the layer list, composites it into the system window and manages that window's lifetime,
 * timer and key focus. A repaint either runs at once through Update, which composites, flushes and
 * presents, or waits in the queue that AddUpdateRect fills and FlushUpdateRect empties. Changes to
 * the list raise m_layersSerial, and joining or leaving also updates the layer's m_pListedIn link.
 * Drawing and geometry need a system window, so Create or SetSystemWindow comes first;
 * m_bOwnWindow decides whether this object deletes it.
 */
#include "gui/window/CHfcWindow.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "gui/CHfcDrawContext.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcWindowLayer.h"
#include "platform/Utf8Cut.h"

CHfcWindow::CHfcWindow() : m_pKeyFocus(new CHfcKeyFocus) {}

CHfcWindow::~CHfcWindow() {
  // A layer that outlives its window must not keep pointing at it.
  RemoveAllLayers(false);
  // The timer's callback holds this, so it must be off the loop before the object is gone.
  KillTimer();
  delete m_pKeyFocus;
  // A window given through SetSystemWindow stays with its owner. After Destroy the flag is already
  // false, so nothing is deleted twice.
  if (m_bOwnWindow) delete m_pSystemWindow;
}

// --- Own window --------------------------------------------------------------------------------

bool CHfcWindow::Create(const char* title, int x, int y, int width, int height) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (m_pSystemWindow || !system) return false;
  IHfcSystemWindow* window = system->CreateTopLevel(title ? title : "", x, y, width, height);
  if (!window) return false;
  window->SetSink(this);
  SetSystemWindow(window);
  m_bOwnWindow = true;
  // OnCreate runs with the system window and its bounds already set, so an override can use the
  // geometry calls.
  if (OnCreate()) return true;
  m_pSystemWindow = nullptr;
  m_bOwnWindow = false;
  delete window;
  return false;
}

void CHfcWindow::SetSystemWindow(IHfcSystemWindow* window) {
  m_pSystemWindow = window;
  // Bounds reports compare with where the window starts.
  m_rcBounds = tagHfcRect{0, 0, 0, 0};
  // Without this reading, the first bounds report would be compared with a zero rectangle and
  // count as a resize and a move even when nothing had changed.
  if (window) window->GetScreenRect(&m_rcBounds);
}

bool CHfcWindow::Destroy() {
  if (!m_pSystemWindow || !m_bOwnWindow) return false;
  // Runs while the system window still exists, so an override can still use it.
  OnDestroy();
  // The key focus sits in the system window: let go of it first.
  m_pKeyFocus->ReleaseFocus();
  delete m_pSystemWindow;
  m_pSystemWindow = nullptr;
  m_bOwnWindow = false;
  // The default hook deletes this object: no member may be touched after this call, and callers of
  // Destroy must drop their pointer too.
  OnPostDestroy();
  return true;
}

void CHfcWindow::OnDestroy() { RemoveAllLayers(false); }

void CHfcWindow::OnPostDestroy() { delete this; }

bool CHfcWindow::Show() {
  if (!m_pSystemWindow) return false;
  m_pSystemWindow->Show();
  return true;
}

bool CHfcWindow::Hide() {
  if (!m_pSystemWindow) return false;
  m_pSystemWindow->Hide();
  return true;
}

void CHfcWindow::Activate() {
  if (m_pSystemWindow) m_pSystemWindow->Raise();
}

bool CHfcWindow::SetTitle(const char* title) {
  if (!m_pSystemWindow) return false;
  // Titles are length-prefixed strings of at most 255 characters on the window's side.
  char cut[256];
  HfcUtf8CopyCut(cut, sizeof cut, title);
  m_pSystemWindow->SetTitle(cut);
  return true;
}

bool CHfcWindow::GetTitle(char* buffer) {
  if (!m_pSystemWindow || !buffer) return false;
  m_pSystemWindow->GetTitle(buffer, 256);
  return true;
}

// --- Layers ------------------------------------------------------------------------------------

bool CHfcWindow::AddLayer(CHfcWindowLayer* layer, bool redraw) {
  // A layer already in the list is refused, so adding it again neither duplicates it nor changes
  // its position.
  if (!layer || GetLayerIndex(layer) >= 0) return false;
  m_layers.push_back(layer);
  ++m_layersSerial;
  layer->m_pListedIn = this;
  layer->SetParentWindow(this);
  RepaintClient(redraw);
  return true;
}

bool CHfcWindow::RemoveLayer(CHfcWindowLayer* layer, bool redraw) {
  const int index = GetLayerIndex(layer);
  if (index < 0) return false;
  // The layer is still listed while its handler runs.
  layer->OnRemoveFromParent(this);
  // The handler may have reordered the list: look again before erasing.
  auto it = std::find(m_layers.begin(), m_layers.end(), layer);
  if (it != m_layers.end()) m_layers.erase(it);
  // Raised even when the handler had already taken the layer out, so a walk that remembers the old
  // serial notices the change.
  ++m_layersSerial;
  // A replacement may stand in the list twice: it stays listed until its last entry goes.
  if (layer->m_pListedIn == this && GetLayerIndex(layer) < 0) layer->m_pListedIn = nullptr;
  if (m_layers.empty()) m_layers.shrink_to_fit();
  RepaintClient(redraw);
  return true;
}

// The last entry is read afresh each round because handlers may change the list meanwhile. A
// handler that adds a layer here would keep the loop running. The single repaint comes at the end.
void CHfcWindow::RemoveAllLayers(bool redraw) {
  while (!m_layers.empty()) RemoveLayer(m_layers.back(), false);
  RepaintClient(redraw);
}

void CHfcWindow::ReplaceLayer(CHfcWindowLayer* old, CHfcWindowLayer* replacement, bool redraw) {
  const int index = GetLayerIndex(old);
  if (!replacement || index < 0) return;
  old->OnRemoveFromParent(this);
  // The replacement takes over the exact stacking position. It is not checked for being listed
  // already.
  m_layers[static_cast<size_t>(index)] = replacement;
  ++m_layersSerial;
  // Looking only after the swap keeps the link when old and replacement are the same layer, or
  // when old has another entry.
  if (old->m_pListedIn == this && GetLayerIndex(old) < 0) old->m_pListedIn = nullptr;
  replacement->m_pListedIn = this;
  replacement->SetParentWindow(this);
  RepaintClient(redraw);
}

int CHfcWindow::GetLayerIndex(const CHfcWindowLayer* layer) const {
  auto it = std::find(m_layers.begin(), m_layers.end(), layer);
  return it == m_layers.end() ? -1 : static_cast<int>(it - m_layers.begin());
}

CHfcWindowLayer* CHfcWindow::GetLayerByIndex(int index) const {
  if (index < 0 || index >= GetLayerCount()) return nullptr;
  return m_layers[static_cast<size_t>(index)];
}

bool CHfcWindow::OrderLayer(CHfcWindowLayer* layer, int where, bool redraw) {
  const int index = GetLayerIndex(layer);
  if (index < 0) return false;
  auto it = m_layers.begin() + index;
  // With A B C D and B given, 0 yields A C D B and 1 yields B A C D. Any other value leaves the
  // order alone but still raises the serial, repaints on request and returns true.
  if (where == 0)
    std::rotate(it, it + 1, m_layers.end());
  else if (where == 1)
    std::rotate(m_layers.begin(), it, it + 1);
  ++m_layersSerial;
  RepaintClient(redraw);
  return true;
}

bool CHfcWindow::MoveLayer(CHfcWindowLayer* layer, int index, bool redraw) {
  const int from = GetLayerIndex(layer);
  if (from < 0) return false;
  // The layer was found, so the list has at least one entry and the upper bound is not negative.
  const int to = std::clamp(index, 0, GetLayerCount() - 1);
  auto at = m_layers.begin();
  // Rotating only the span between both places keeps the order of the others. In A B C D E, moving
  // index 1 to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
  if (from < to)
    std::rotate(at + from, at + from + 1, at + to + 1);
  else if (from > to)
    std::rotate(at + to, at + from, at + from + 1);
  ++m_layersSerial;
  RepaintClient(redraw);
  return true;
}

// Draws at once through Update instead of queueing, so pass false when several list changes follow
// each other and repaint after the last.
void CHfcWindow::RepaintClient(bool redraw) {
  if (!redraw) return;
  tagHfcRect client{0, 0, 0, 0};
  GetClientRect(&client);
  Update(&client);
}

// --- Repainting --------------------------------------------------------------------------------

void CHfcWindow::Update(tagHfcRect* rect) {
  if (!m_pSystemWindow) return;
  tagHfcRect client{0, 0, 0, 0};
  if (!rect) {
    GetClientRect(&client);
    rect = &client;
  }
  CHfcDrawContext context(m_pSystemWindow->GetPort());
  // The order matters: OnUpdate draws into the port, OnPostUpdate flushes that drawing, and only
  // then is the rectangle presented.
  OnUpdate(&context, rect);
  OnPostUpdate(&context, rect);
  m_pSystemWindow->Present(rect);
}

void CHfcWindow::AddUpdateRect(const tagHfcRect* rect) {
  tagHfcRect copy{0, 0, 0, 0};
  if (rect)
    copy = *rect;
  else
    GetClientRect(&copy);
  if (m_iUpdateMethod == 0) {
    // A width below 1 marks an empty union. It is replaced, not merged, since a merge could
    // stretch the area to the origin: 100,100,150,150 joined with zeros would reach from 0,0 to
    // 150,150.
    if (m_rcUpdate.right - m_rcUpdate.left < 1)
      m_rcUpdate = copy;
    else
      HfcUnionRect(&m_rcUpdate, &m_rcUpdate, &copy);
    return;
  }
  // A rectangle inside a queued one is dropped, and one that encloses a queued one takes its
  // place. Rectangles that merely overlap stay separate entries.
  for (tagHfcRect& entry : m_updateList) {
    if (entry.left <= copy.left && entry.top <= copy.top && entry.right >= copy.right && entry.bottom >= copy.bottom)
      return;
    if (copy.left <= entry.left && copy.top <= entry.top && copy.right >= entry.right && copy.bottom >= entry.bottom) {
      entry = copy;
      return;
    }
  }
  m_updateList.push_back(copy);
}

void CHfcWindow::FlushUpdateRect() {
  if (m_iUpdateMethod == 0) {
    // The union is emptied before drawing, so a rectangle queued while Update runs waits for the
    // next flush instead of being wiped.
    tagHfcRect copy = m_rcUpdate;
    m_rcUpdate = tagHfcRect{0, 0, 0, 0};
    if (copy.right - copy.left > 0 && copy.bottom - copy.top > 0) Update(&copy);
    return;
  }
  std::vector<tagHfcRect> entries;
  // Swapping leaves an empty queue for rectangles added during drawing and keeps this loop's
  // entries stable. Without a system window the entries are dropped.
  entries.swap(m_updateList);
  if (!m_pSystemWindow || entries.empty()) return;
  tagHfcRect client{0, 0, 0, 0};
  GetClientRect(&client);
  // One context serves all entries. This path calls neither Update nor OnPostUpdate, so overrides
  // of those do not take part in list mode.
  CHfcDrawContext context(m_pSystemWindow->GetPort());
  for (tagHfcRect& entry : entries) {
    entry.left = std::max(entry.left, client.left);
    entry.top = std::max(entry.top, client.top);
    entry.right = std::min(entry.right, client.right);
    entry.bottom = std::min(entry.bottom, client.bottom);
    context.ClearRect(entry.left, entry.top, entry.right - entry.left, entry.bottom - entry.top);
    OnUpdate(&context, &entry);
  }
  // All drawing is flushed once, before the first entry is presented.
  context.Flush();
  // Clipping can turn an entry inside out: in a client 300 wide, 350 to 400 becomes 350 to 300.
  // Such an entry is not presented.
  for (const tagHfcRect& entry : entries)
    if (entry.right > entry.left && entry.bottom > entry.top) m_pSystemWindow->Present(&entry);
}

void CHfcWindow::DrawLayers(bool now) {
  tagHfcRect client{0, 0, 0, 0};
  GetClientRect(&client);
  DrawLayers(&client, now);
}

// Without now, nothing appears until FlushUpdateRect is called.
void CHfcWindow::DrawLayers(tagHfcRect* rect, bool now) {
  if (now)
    Update(rect);
  else
    AddUpdateRect(rect);
}

// Each method has its own store and FlushUpdateRect reads only the current one, so flush before
// switching.
void CHfcWindow::SetUpdateMethod(int method) {
  if (method == 0 || method == 1) m_iUpdateMethod = method;
}

void CHfcWindow::OnUpdate(CHfcDrawContext* context, tagHfcRect* rect) {
  if (!context || !rect) return;
  // A layer's drawing may add or remove layers: read the count again after each one.
  for (size_t i = 0; i < m_layers.size(); ++i) {
    CHfcWindowLayer* layer = m_layers[i];
    if (!layer->IsShown()) continue;
    CHfcOffscreenContext* buffer = layer->GetBackBuffer();
    if (!buffer) continue;
    const tagHfcRect& r = layer->GetRect();
    // The last two arguments are the start inside the layer's buffer. A rectangle starting at 120
    // over a layer at 100 reads from 20; one starting at 50 gives -50, a start left of the buffer.
    buffer->CopyToContext(context, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                          rect->left - r.left, rect->top - r.top);
  }
}

// Update presents right after this hook, so an override has to flush the context as well.
void CHfcWindow::OnPostUpdate(CHfcDrawContext* context, tagHfcRect*) {
  if (context) context->Flush();
}

// --- Geometry ----------------------------------------------------------------------------------

void CHfcWindow::GetWindowRect(tagHfcRect* rect) {
  if (m_pSystemWindow && rect) m_pSystemWindow->GetScreenRect(rect);
}

// The origin is always 0,0: a screen rectangle 200,100,500,300 gives 0,0,300,200. Without a system
// window the caller's rectangle stays untouched, which is why callers here zero it first.
void CHfcWindow::GetClientRect(tagHfcRect* rect) {
  if (!m_pSystemWindow || !rect) return;
  tagHfcRect screen{0, 0, 0, 0};
  m_pSystemWindow->GetScreenRect(&screen);
  HfcSetRect(rect, 0, 0, screen.right - screen.left, screen.bottom - screen.top);
}

bool CHfcWindow::Resize(int width, int height, bool) {
  if (!m_pSystemWindow) return false;
  // Sizes are narrowed to 16 bits, so each must be at most 32767 to arrive unchanged.
  m_pSystemWindow->Resize(static_cast<int16_t>(width), static_cast<int16_t>(height));
  return true;
}

int CHfcWindow::GetWidth() {
  tagHfcRect client{0, 0, 0, 0};
  GetClientRect(&client);
  return client.right - client.left;
}

int CHfcWindow::GetHeight() {
  tagHfcRect client{0, 0, 0, 0};
  GetClientRect(&client);
  return client.bottom - client.top;
}

// Converts in place; on failure the point keeps its screen coordinates.
bool CHfcWindow::GlobalToLocal(tagHfcPoint* point) {
  if (!m_pSystemWindow || !point) return false;
  m_pSystemWindow->ScreenToLocal(point);
  return true;
}

bool CHfcWindow::LocalToGlobal(tagHfcPoint* point) {
  if (!m_pSystemWindow || !point) return false;
  m_pSystemWindow->LocalToScreen(point);
  return true;
}

// --- Timer and key focus -----------------------------------------------------------------------

bool CHfcWindow::SetTimer(int milliseconds) {
  // A running timer keeps its old interval even if another is asked for; call KillTimer first to
  // change it.
  if (m_timer) return true;
  RunLoop* loop = RunLoop::Current();
  if (!loop || milliseconds <= 0) return false;
  // Remembered because KillTimer must remove the timer from the loop that issued its id, whichever
  // loop is current by then.
  m_pTimerLoop = loop;
  m_timer = loop->AddTimer(std::chrono::milliseconds(milliseconds), [this] { OnTimer(); });
  return m_timer != 0;
}

void CHfcWindow::KillTimer() {
  if (m_timer && m_pTimerLoop) m_pTimerLoop->RemoveTimer(m_timer);
  m_timer = 0;
  m_pTimerLoop = nullptr;
}

void CHfcWindow::SetFocus(CHfcKeyFocusListener* listener, bool takeKeyboard) {
  if (m_pSystemWindow) m_pKeyFocus->SetFocus(listener, m_pSystemWindow, takeKeyboard);
}

void CHfcWindow::ReleaseFocus(CHfcKeyFocusListener* listener) {
  if (!listener || m_pKeyFocus->GetHolder() == listener) m_pKeyFocus->ReleaseFocus();
}

bool CHfcWindow::IsFocused(CHfcKeyFocusListener* listener) const {
  return m_pKeyFocus->IsActive() && m_pKeyFocus->GetHolder() == listener;
}
