/*
 * Shows a menu as a stack of popup windows and blocks in a nested loop until an item is chosen or
 * the menu is cancelled. Track opens the first panel and hooks the application's mouse events,
 * which arrive at OnAppMouseEvent; keys come through a panel to OnKey. Both move the highlight,
 * open and close submenus, and end the tracking with Finish, which stores the choice and sets
 * m_done but closes nothing, so the panels live until Track has left the loop. m_panels runs from
 * the tracked menu to the deepest submenu, and a panel's index is its level.
 */
#include "gui/menus/CHfcPopupMenuWindow.h"

#include <algorithm>
#include <string>

#include "gui/CHfcDrawContext.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "gui/menus/HfcUiDraw.h"
#include "platform/RunLoop.h"

namespace {

constexpr int kCheckColumn = 16;  // room for the check mark left of the text
constexpr int kRightMargin = 12;
constexpr int kArrowColumn = 12;  // room for a submenu's arrow
constexpr int kKeyGap = 24;       // between an item's text and its key equivalent
constexpr int kMinWidth = 48;
constexpr auto kQuickRelease = std::chrono::milliseconds(400);
constexpr int kKeyEscape = 27, kKeyReturn = 13, kKeyUp = 38, kKeyDown = 40, kKeyRight = 39, kKeyLeft = 37;

// An enabled item with a submenu passes too, so code that finishes with an item must test submenu
// as well. Null is not choosable, which lets GetItem results come in unchecked.
bool Choosable(const tagHfcPopupMenuItem* item) { return item && !item->separator && item->enabled; }

}  // namespace

// One open menu.
class CHfcMenuPanel : public CHfcPanel {
public:
  // Fixes the layout once. With a line height of 12 an item is 18 high, so item, separator, item
  // give the tops 1, 19, 26 and 44 and a height of 45. The menu must keep its items while the
  // panel is open, because Paint and RowAt go by these stored tops.
  CHfcMenuPanel(CHfcPopupMenuWindow* owner, const CHfcPopupMenu* menu) : m_owner(owner), m_menu(menu) {
    int top = CHfcPopupMenuWindow::kBorder;
    int width = kMinWidth;
    bool arrows = false;
    for (int p = 0; p < menu->GetNumItems(); ++p) {
      const tagHfcPopupMenuItem* item = menu->GetItem(p);
      m_tops.push_back(top);
      top += item->separator ? CHfcPopupMenuWindow::kSeparatorHeight : CHfcPopupMenuWindow::ItemHeight();
      const int keyWidth = item->key ? kKeyGap + HfcUiTextWidth(CHfcPopupMenu::KeyLabel(item->key).c_str()) : 0;
      // A text of 50 pixels with a key label of 30 needs 16 + 50 + (24 + 30) + 12 = 132. One
      // submenu anywhere widens the whole menu by the arrow column.
      width = std::max(width, kCheckColumn + HfcUiTextWidth(item->text.c_str()) + keyWidth + kRightMargin);
      arrows = arrows || item->submenu;
    }
    m_tops.push_back(top);
    m_width = width + (arrows ? kArrowColumn : 0) + 2 * CHfcPopupMenuWindow::kBorder;
    m_height = top + CHfcPopupMenuWindow::kBorder;
  }

  const CHfcPopupMenu* Menu() const { return m_menu; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int RowTop(int position) const { return m_tops[static_cast<size_t>(std::max(position, 0))]; }
  int Highlight() const { return m_highlight; }
  // The item row at the local point, -1 for none.
  int RowAt(int x, int y) const {
    if (x < 0 || x >= m_width) return -1;
    for (size_t p = 0; p + 1 < m_tops.size(); ++p)
      if (y >= m_tops[p] && y < m_tops[p + 1]) return static_cast<int>(p);
    return -1;
  }
  void SetHighlight(int row) {
    if (row == m_highlight) return;
    m_highlight = row;
    Redraw();
  }

  int OnSystemKey(const tagHfcKeyEvent& event) override { return m_owner->OnKey(event); }
  bool OnSystemClose() override { return false; }

protected:
  void Paint(CHfcDrawContext& dc) override {
    dc.SetBrushColor(kHfcUiFace);
    dc.FillRect(0, 0, m_width, m_height);
    dc.SetPenWidth(1);
    dc.SetPenColor(kHfcUiFrame);
    dc.FrameRect(0, 0, m_width, m_height);
    const int lineHeight = HfcUiLineHeight();
    for (int p = 0; p < m_menu->GetNumItems(); ++p) {
      const tagHfcPopupMenuItem* item = m_menu->GetItem(p);
      const int top = m_tops[static_cast<size_t>(p)];
      const int height = m_tops[static_cast<size_t>(p) + 1] - top;
      if (item->separator) {
        dc.SetPenColor(0xFFBDBDBD);
        dc.MoveTo(CHfcPopupMenuWindow::kBorder + 4, top + height / 2);
        dc.LineTo(m_width - CHfcPopupMenuWindow::kBorder - 4, top + height / 2);
        continue;
      }
      // Hover can leave the highlight on a separator or a disabled row, so it is painted only
      // where the row can be chosen.
      const bool lit = p == m_highlight && Choosable(item);
      if (lit) {
        dc.SetBrushColor(kHfcUiHighlight);
        dc.FillRect(CHfcPopupMenuWindow::kBorder, top, m_width - 2 * CHfcPopupMenuWindow::kBorder, height);
      }
      const uint32_t ink = !item->enabled ? kHfcUiDisabled : lit ? kHfcUiHighlightText : kHfcUiText;
      const int textTop = top + (height - lineHeight) / 2;
      if (item->checked) {
        // A check mark drawn as two strokes, independent of the font.
        dc.SetPenColor(ink);
        dc.SetPenWidth(2);
        dc.MoveTo(4, top + height / 2);
        dc.LineTo(7, top + height / 2 + 3);
        dc.LineTo(12, top + height / 2 - 4);
        dc.SetPenWidth(1);
      }
      HfcDrawUiText(dc, kCheckColumn, textTop, item->text.c_str(), m_width - kCheckColumn - kRightMargin, ink);
      if (item->key) {
        // Right-aligned in the item, clear of a submenu's arrow.
        const std::string label = CHfcPopupMenu::KeyLabel(item->key);
        const int labelWidth = HfcUiTextWidth(label.c_str());
        const int right = m_width - kRightMargin - (item->submenu ? kArrowColumn : 0);
        HfcDrawUiText(dc, right - labelWidth, textTop, label.c_str(), labelWidth, ink);
      }
      if (item->submenu) {
        dc.SetBrushColor(ink);
        const int cx = m_width - 9, cy = top + height / 2;
        // Columns of 7, 5, 3 and 1 pixels make a triangle pointing right.
        for (int k = 0; k < 4; ++k) dc.FillRect(cx + k, cy - 3 + k, 1, 7 - 2 * k);
      }
    }
  }

private:
  CHfcPopupMenuWindow* m_owner;
  const CHfcPopupMenu* m_menu;
  std::vector<int> m_tops;  // top of each row, and the bottom of the last
  int m_width = 0;
  int m_height = 0;
  int m_highlight = -1;
};

CHfcPopupMenuWindow::CHfcPopupMenuWindow() = default;

CHfcPopupMenuWindow::~CHfcPopupMenuWindow() { CloseFrom(0); }

int CHfcPopupMenuWindow::ItemHeight() { return HfcUiLineHeight() + 6; }

IHfcSystemWindow* CHfcPopupMenuWindow::GetOpenWindow(int level) const {
  if (level < 0 || level >= GetOpenCount()) return nullptr;
  return m_panels[static_cast<size_t>(level)]->GetSystemWindow();
}

bool CHfcPopupMenuWindow::Open(const CHfcPopupMenu* menu, int x, int y, int alignPosition) {
  auto panel = std::make_unique<CHfcMenuPanel>(this, menu);
  int screenWidth = 0, screenHeight = 0;
  m_system->GetScreenSize(&screenWidth, &screenHeight);
  // With the aligned row's top at 26 and y at 100 the window goes to 74. The clamping comes
  // afterwards, so near a screen edge the row may end up away from the point.
  if (alignPosition >= 0 && alignPosition < menu->GetNumItems()) y -= panel->RowTop(alignPosition);
  // The whole menu stays on the screen.
  x = std::max(0, std::min(x, screenWidth - panel->Width()));
  y = std::max(0, std::min(y, screenHeight - panel->Height()));
  if (!panel->CreatePopup(x, y, panel->Width(), panel->Height())) return false;
  if (alignPosition >= 0 && Choosable(menu->GetItem(alignPosition))) panel->SetHighlight(alignPosition);
  panel->Show();
  m_panels.push_back(std::move(panel));
  return true;
}

void CHfcPopupMenuWindow::CloseFrom(size_t level) {
  while (m_panels.size() > level) m_panels.pop_back();
}

tagHfcPopupChoice CHfcPopupMenuWindow::Track(const CHfcPopupMenu& menu, int screenX, int screenY, int alignPosition) {
  m_system = HfcGetWindowSystem();
  // One tracking at a time; a menu without items has nothing to choose.
  if (!m_system || !m_panels.empty() || menu.GetNumItems() == 0 || !RunLoop::Current()) return {};
  m_choice = {};
  m_done = false;
  m_holding = false;
  m_armed = false;
  m_openRow = -2;  // taken from the first event
  m_openedAt = std::chrono::steady_clock::now();
  if (!Open(&menu, screenX, screenY, alignPosition)) return {};
  m_system->AddAppMouseHook(this);
  HfcRunModal([this] {
    HoldInputWhenShown();
    return m_done;
  });
  // The hold was taken on the first panel's window, so it is given up before the panels go. The
  // choice points to a menu, not to a panel, and stays valid after CloseFrom.
  if (m_holding) m_system->ReleaseInput();
  m_system->RemoveAppMouseHook(this);
  CloseFrom(0);
  return m_choice;
}

// Runs each time the loop tests its condition, because X refuses a grab on a window that is not
// yet viewable; a failed hold is tried again on the next test.
void CHfcPopupMenuWindow::HoldInputWhenShown() {
  if (m_holding || m_panels.empty() || !m_panels.front()->IsOnScreen()) return;
  m_holding = m_system->HoldInput(m_panels.front()->GetSystemWindow());
}

int CHfcPopupMenuWindow::PanelAt(int screenX, int screenY) const {
  // Deepest first, since a submenu is placed to overlap its parent by two pixels and must win
  // there.
  for (int level = GetOpenCount() - 1; level >= 0; --level)
    if (m_panels[static_cast<size_t>(level)]->ContainsScreenPoint(screenX, screenY)) return level;
  return -1;
}

void CHfcPopupMenuWindow::Hover(int level, int row) {
  CHfcMenuPanel* panel = m_panels[static_cast<size_t>(level)].get();
  const tagHfcPopupMenuItem* item = panel->Menu()->GetItem(row);
  // A row already lit needs nothing more, unless its submenu is still closed, as after the arrow
  // keys moved onto it. Without this test every small pointer move would close and reopen the
  // submenu.
  if (row == panel->Highlight() && (!item || !item->submenu || GetOpenCount() > level + 1)) return;
  CloseFrom(static_cast<size_t>(level) + 1);
  panel->SetHighlight(row);
  if (Choosable(item) && item->submenu && item->submenu->GetNumItems() > 0) {
    // One border up brings the submenu's first row level with the parent's: a row top of 26 gives
    // a window top of 25, and the first row starts 1 below that.
    tagHfcPoint corner{panel->Width() - 2, panel->RowTop(row) - kBorder};
    panel->GetSystemWindow()->LocalToScreen(&corner);
    Open(item->submenu, corner.x, corner.y, -1);
  }
}

// A null menu with position -1 records a cancel. The wake makes the waiting loop look at m_done
// again.
void CHfcPopupMenuWindow::Finish(const CHfcPopupMenu* menu, int position) {
  m_choice.menu = menu;
  m_choice.position = position;
  m_done = true;
  if (RunLoop* loop = RunLoop::Current()) loop->Wake();
}

int CHfcPopupMenuWindow::OnAppMouseEvent(const tagHfcMouseEvent& event) {
  if (m_done) return kHfcEventHandled;
  const int level = PanelAt(event.screenX, event.screenY);
  int row = -1;
  if (level >= 0) {
    int x = 0, y = 0;
    m_panels[static_cast<size_t>(level)]->ScreenToLocal(event.screenX, event.screenY, &x, &y);
    row = m_panels[static_cast<size_t>(level)]->RowAt(x, y);
  }
  // Level and row in one number: row 2 of the first submenu gives 65538, the tracked menu's border
  // -1 and a point outside every menu -65537. No place yields -2, which is why it can mean "not
  // taken yet".
  const int where = level * 0x10000 + row;
  if (m_openRow == -2) m_openRow = where;
  // If the opening click is released after 100 ms on the row where it began, m_armed stays false
  // and the kUp case ignores it. The next press arms, so its release can choose; from then on the
  // flag holds until the next Track.
  if (where != m_openRow || event.kind == EHfcMouseKind::kDown ||
      std::chrono::steady_clock::now() - m_openedAt > kQuickRelease)
    m_armed = true;
  switch (event.kind) {
    case EHfcMouseKind::kMoved:
    case EHfcMouseKind::kDragged:
      if (level >= 0) Hover(level, row);
      break;
    case EHfcMouseKind::kDown:
      if (level < 0)
        Finish(nullptr, -1);
      else
        Hover(level, row);
      break;
    case EHfcMouseKind::kUp:
      if (level >= 0 && m_armed) {
        const CHfcPopupMenu* menu = m_panels[static_cast<size_t>(level)]->Menu();
        const tagHfcPopupMenuItem* item = menu->GetItem(row);
        if (Choosable(item) && !item->submenu) Finish(menu, row);
      }
      break;
    case EHfcMouseKind::kWheel: break;
  }
  // Nothing outside the menu hears of the mouse while it is up.
  return kHfcEventHandled;
}

int CHfcPopupMenuWindow::OnKey(const tagHfcKeyEvent& event) {
  if (m_done || m_panels.empty() || event.kind == EHfcKeyKind::kUp) return kHfcEventHandled;
  const int level = GetOpenCount() - 1;
  CHfcMenuPanel* panel = m_panels.back().get();
  const CHfcPopupMenu* menu = panel->Menu();
  const int count = menu->GetNumItems();
  const int code = event.keyCode ? event.keyCode : event.character;
  if (code == kKeyEscape) {
    Finish(nullptr, -1);
  } else if (code == kKeyReturn) {
    const tagHfcPopupMenuItem* item = menu->GetItem(panel->Highlight());
    if (Choosable(item) && !item->submenu) Finish(menu, panel->Highlight());
  } else if (code == kKeyUp || code == kKeyDown) {
    const int step = code == kKeyDown ? 1 : -1;
    int row = panel->Highlight();
    // Wraps at both ends: with 5 items, Up from row 0 gives (0 - 1 + 5) % 5 = 4. Without a
    // highlight Down starts at the first row and Up at the last. The count of tries ends the
    // search when no row is choosable.
    for (int tries = 0; tries < count; ++tries) {
      row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
      if (Choosable(menu->GetItem(row))) {
        panel->SetHighlight(row);
        break;
      }
    }
  } else if (code == kKeyRight) {
    const tagHfcPopupMenuItem* item = menu->GetItem(panel->Highlight());
    if (Choosable(item) && item->submenu) {
      Hover(level, panel->Highlight());
      // Hover opens nothing for an empty submenu or when the window cannot be created, so the
      // count decides whether there is a new panel to highlight in.
      if (GetOpenCount() > level + 1) {
        CHfcMenuPanel* sub = m_panels.back().get();
        for (int r = 0; r < sub->Menu()->GetNumItems(); ++r)
          if (Choosable(sub->Menu()->GetItem(r))) {
            sub->SetHighlight(r);
            break;
          }
      }
    }
  } else if (code == kKeyLeft && level > 0) {
    // The tracked menu itself, level 0, is not closed by the left arrow.
    CloseFrom(static_cast<size_t>(level));
  }
  return kHfcEventHandled;
}
