/*
 * Draws a row of tabs from one picture and decides which listed page is visible. Looking a page up
 * through Peek returns the stored pointer, while the Get lookups pass through Built, which first
 * runs a builder still waiting for that page. Choosing a tab only moves m_activeIndex and leaves
 * the old index in m_previousIndex; OnIdle takes that as its signal, swaps the pages and resets it
 * to -1. Drawing, hit testing and the group switches share Step, FirstShown and EndShown, so their
 * geometry must change together. Create has to run before pages are added, because placing them
 * reads the tab height.
 */
#include "editor/shell/CTabControl.h"

#include <algorithm>

#include "editor/shell/CTabPageLayer.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/CHfcWindow.h"

CTabControl::~CTabControl() {
  // Listed pages must still be alive here, since each is asked for its owner. A page that
  // meanwhile belongs to another strip keeps that owner.
  for (CTabPageLayer* page : m_pages) {
    if (page->GetOwnerTabControl() == this) page->SetOwnerTabControl(nullptr);
  }
}

// Both failure returns come before CHfcControl::Create, so a false result leaves the base control
// uncreated although some members are already set.
bool CTabControl::Create(const stTabControlCreateParam& param, int id1, int id2) {
  m_iCtrlId = id1;
  m_iSubId = id2;
  m_tabWidth = param.tabWidth;
  m_tabHeight = param.tabHeight;
  m_tabSpacing = param.tabSpacing;
  m_firstTabExtra = param.firstTabExtra;
  m_lastTabExtra = param.lastTabExtra;
  if (param.pageSelect) {
    m_pageSelect = true;
    // Groups divide by it.
    m_tabsPerGroup = std::max(param.tabsPerGroup, 1);
    m_switchBmp = ResourceManager::LoadImageFromCache(kSwitchImage);
    if (!m_switchBmp) return false;
  }
  if (!param.tabBmp) return false;
  m_tabBmp = param.tabBmp;
  int width = param.width;
  if (width == 0) {
    // The 64 extra pixels leave room for both group switches. With a step of 58 and 3 tabs the
    // width is 238, and in a later group the right switch ends at 174 + 32 + 4 + 24 = 234.
    width = m_pageSelect ? Step() * m_tabsPerGroup + 64 : m_tabBmp->m_width;
    if (param.maxWidth > 0 && width > param.maxWidth) width = param.maxWidth;
  }
  const int height = param.height != 0 ? param.height : m_tabBmp->m_height / 2;
  m_backBmp = param.backBmp;
  m_backSrcX = param.backSrcX;
  m_backSrcY = param.backSrcY;
  CHfcControl::Create(param.x, param.y, width, height, id1);
  m_bEnabled = false;
  m_bDirty = false;
  return true;
}

// Pages are unlisted and taken out of their window but not deleted; freeing them stays with
// whoever holds them.
void CTabControl::Destroy() {
  while (!m_pages.empty()) RemoveTabPageLayer(0);
  CHfcControl::Destroy();
}

// --- Pages -------------------------------------------------------------------------------------------

void CTabControl::PlacePage(CTabPageLayer* page) const {
  // Window coordinates, directly below the tab row. A shown page repaints with the window's next
  // flush, not at once: a page is placed while it is built, and its sub-pages while it is placed.
  int x = m_rcControl.left, y = m_rcControl.top + m_tabHeight;
  // The strip's rectangle is relative to its layer, so the layer's origin is added. A layer at
  // (10, 50) with the strip at (0, 5) and tabs 29 high puts the page at (10, 84).
  if (m_pParentLayer) {
    x += m_pParentLayer->GetRect().left;
    y += m_pParentLayer->GetRect().top;
  }
  page->Move(x, y, false);
}

void CTabControl::AddTabPageLayer(CHfcWindow* window, CTabPageLayer* page) {
  if (!page) return;
  // The first page becomes the active one without a pending switch, so it is shown or hidden here
  // to match the strip instead of waiting for OnIdle.
  if (m_pages.empty()) {
    m_activeIndex = 0;
    if (m_bVisible) {
      page->Show(false);
    } else {
      page->Hide(false);
    }
    page->SetRedrawFlag(true);
  } else {
    page->Hide(false);
  }
  m_pages.push_back(page);
  if (window) window->AddLayer(page, false);
  page->SetOwnerTabControl(this);
  PlacePage(page);
}

// Nothing is shown, placed or added to a window here; Built does that once the builder has run.
// With an empty builder the page gets no map entry and counts as built.
void CTabControl::AddTabPageLayer(CTabPageLayer* page, PageBuilder build) {
  if (!page) return;
  if (m_pages.empty()) m_activeIndex = 0;
  m_pages.push_back(page);
  page->SetOwnerTabControl(this);
  if (build) m_builders[page] = std::move(build);
}

CTabPageLayer* CTabControl::Built(CTabPageLayer* page) const {
  const auto found = page ? m_builders.find(page) : m_builders.end();
  if (found == m_builders.end()) return page;
  // The builder is moved out and its entry erased before it runs, so a lookup of the same page
  // during the build returns it as it is instead of starting a second build.
  const PageBuilder build = std::move(found->second);
  m_builders.erase(found);
  CHfcWindow* window = m_pParentLayer ? m_pParentLayer->GetParentWindow() : nullptr;
  const int before = window ? window->GetLayerCount() : 0;
  build(page);
  // What the build added went on top of the window: below anything opened over the strip since (a
  // browser's overlay), directly above the strip's layer, as the pages built at the start lie.
  if (window) {
    // With the strip's layer at 2 and five layers before the build, new layers 5 and 6 move to 3
    // and 4. Moving one down shifts only the layers between, so the next new one is still at i. A
    // negative index skips the moves.
    int at = window->GetLayerIndex(m_pParentLayer);
    for (int i = before; at >= 0 && i < window->GetLayerCount(); ++i)
      window->MoveLayer(window->GetLayerByIndex(i), ++at, false);
  }
  page->Hide(false);
  PlacePage(page);
  // Peek is used for the comparison because only the pointer matters. If the strip is hidden, the
  // page stays hidden until ShowTabPageLayer runs.
  if (page == PeekTabPageLayer(m_activeIndex) && m_bVisible) page->Show(false);
  page->SetRedrawFlag(true);
  if (m_builtListener) m_builtListener(page);
  return page;
}

void CTabControl::RemoveTabPageLayer(int index) {
  CTabPageLayer* page = PeekTabPageLayer(index);
  if (!page) return;
  // Builders are keyed by page address, so a leftover entry could match a later page allocated at
  // the same address.
  m_builders.erase(page);
  page->SetOwnerTabControl(nullptr);
  if (CHfcWindow* window = page->GetParentWindow()) window->RemoveLayer(page, false);
  m_pages.erase(m_pages.begin() + index);
}

// A page being destroyed calls this on its owner strip. Unlike the index form, it also detaches a
// page that is not in the list.
void CTabControl::RemoveTabPageLayer(CTabPageLayer* page) {
  if (!page) return;
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  if (it != m_pages.end()) m_pages.erase(it);
  m_builders.erase(page);
  if (CHfcWindow* window = page->GetParentWindow()) window->RemoveLayer(page, false);
  page->SetOwnerTabControl(nullptr);
}

// Although const, this can create a page and its layers; use PeekTabPageLayer where that side
// effect is unwanted.
CTabPageLayer* CTabControl::GetTabPageLayer(int index) const { return Built(PeekTabPageLayer(index)); }

CTabPageLayer* CTabControl::PeekTabPageLayer(int index) const {
  if (index < 0 || index >= GetTabPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)];
}

bool CTabControl::IsTabPageBuilt(int index) const {
  CTabPageLayer* page = PeekTabPageLayer(index);
  return page && m_builders.find(page) == m_builders.end();
}

int CTabControl::GetTabPageIndex(const CTabPageLayer* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabPageLayer* CTabControl::GetActivePage() const { return GetTabPageLayer(m_activeIndex); }

// Asking for the active index leaves everything as it was, including a switch already pending. The
// group follows the index: with 3 tabs per group, index 7 selects group 2.
void CTabControl::SetActivePageByIndex(int index, bool) {
  if (index == m_activeIndex || index < 0 || index >= GetTabPageCount()) return;
  m_previousIndex = m_activeIndex;
  m_activeIndex = index;
  if (m_pageSelect) m_group = index / m_tabsPerGroup;
  m_bDirty = true;
}

void CTabControl::SetActivePage(CTabPageLayer* page, bool) {
  const int index = GetTabPageIndex(page);
  if (index >= 0) SetActivePageByIndex(index, false);
}

void CTabControl::ShowTabPageLayer() {
  if (CTabPageLayer* page = GetActivePage()) page->Show(false);
}

void CTabControl::HideTabPageLayer() {
  // Walks the stored pointers directly, so hiding a strip does not build its waiting pages.
  for (CTabPageLayer* page : m_pages) page->Hide(false);
}

void CTabControl::RepositionTabPageLayer() {
  // Moving a page also makes it reposition the pages of its own sub-strip, so nested levels
  // follow.
  for (CTabPageLayer* page : m_pages) PlacePage(page);
}

// --- Groups ------------------------------------------------------------------------------------------

int CTabControl::GetNumberPfPage() const {
  if (!m_pageSelect) return 1;
  // Rounds up so that a partly filled last group counts: 7 pages in groups of 3 give (7 + 2) / 3 =
  // 3.
  return (GetTabPageCount() + m_tabsPerGroup - 1) / m_tabsPerGroup;
}

bool CTabControl::ExistPreviousPage() const { return m_pageSelect && m_group > 0; }

bool CTabControl::ExistNextPage() const { return m_pageSelect && m_group + 1 < GetNumberPfPage(); }

int CTabControl::EndShown() const {
  if (!m_pageSelect) return GetTabPageCount();
  // The last group may be short: with 7 pages in groups of 3, group 2 ends at 7 rather than 9.
  return std::min((m_group + 1) * m_tabsPerGroup, GetTabPageCount());
}

tagHfcRect CTabControl::GetDecPageSwitchRect() const {
  if (!ExistPreviousPage()) return tagHfcRect{0, 0, 0, 0};
  const int left = m_rcControl.left + 4, top = m_rcControl.top + 4;
  return tagHfcRect{left, top, left + kSwitchSize, top + kSwitchSize};
}

tagHfcRect CTabControl::GetIncPageSwitchRect() const {
  if (!ExistNextPage()) return tagHfcRect{0, 0, 0, 0};
  const int shown = EndShown() - FirstShown();
  // The switch follows the last tab shown. For 3 tabs with a step of 58 it starts 178 pixels from
  // the strip's left in the first group and 210 in later ones, where the tabs are shifted.
  const int left = m_rcControl.left + shown * Step() + (m_group > 0 ? kGroupShift + 4 : 4);
  const int top = m_rcControl.top + 4;
  return tagHfcRect{left, top, left + kSwitchSize, top + kSwitchSize};
}

int CTabControl::HitTest(int x, int y, int& index) const {
  index = -1;
  // The row limit is a fixed number, and the slots ignore the first tab's extra width.
  if (y > kTabRowLimit) return 0;
  if (m_pageSelect && m_group > 0) x -= kGroupShift;
  // Negative x must be rejected before dividing, because integer division truncates toward zero
  // and -10 / 58 would select slot 0. In a later group this also covers the area left of the
  // shifted tabs.
  if (x < 0 || Step() <= 0) return -1;
  // With a step of 58 and 3 tabs per group, x = 120 in group 1 becomes 88 after the shift, giving
  // slot 1 and page index 4. The spacing after a tab counts as part of it.
  const int slot = x / Step();
  if (slot >= EndShown() - FirstShown()) return -1;
  index = slot + FirstShown();
  return 1;
}

// --- Drawing -----------------------------------------------------------------------------------------

void CTabControl::Draw(CHfcDrawContext* context) {
  if (!context) return;
  context->SetBrushColor(kBrushColor);
  // The background is copied even while the strip is hidden; nothing else is.
  if (m_backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_backBmp, m_backSrcX, m_backSrcY);
  if (!m_bVisible) return;
  if (m_pageSelect && m_switchBmp) {
    if (m_group > 0) {
      tagHfcRect dec = GetDecPageSwitchRect();
      context->CopyBmp(&dec, m_switchBmp, 0, 0);
    }
    if (m_group + 1 < GetNumberPfPage()) {
      tagHfcRect inc = GetIncPageSwitchRect();
      context->CopyBmp(&inc, m_switchBmp, kSwitchSize, 0);
    }
  }
  const int end = EndShown();
  for (int d = FirstShown(); d < end; ++d) DrawTab(context, d);
  if (end == 1) DrawSingleTabName(context);
}

// The source position uses the page's index in the whole picture, the target position its place
// within the group. With tabs 55 wide, spacing 3 and a first extra of 5, tab 0 copies columns 0 to
// 62 and tab 1 starts at 63, so the slices adjoin.
void CTabControl::DrawTab(CHfcDrawContext* context, int d) {
  const int count = GetTabPageCount();
  int srcX = 0, width = 0;
  if (d == 0) {
    width = m_tabWidth + m_firstTabExtra + (count == 1 ? m_lastTabExtra : m_tabSpacing);
  } else {
    srcX = d * Step() + m_firstTabExtra;
    width = d == count - 1 ? m_tabWidth + m_lastTabExtra : Step();
  }
  const int srcY = d == m_activeIndex ? 0 : m_tabHeight;
  int x = m_rcControl.left - 1 + (d - FirstShown()) * Step();
  if (d > 0) x += m_firstTabExtra;
  if (m_pageSelect && m_group > 0) x += kGroupShift;
  context->CopyBmp(x, m_rcControl.top, width, m_tabHeight, m_tabBmp, srcX, srcY);
}

void CTabControl::DrawSingleTabName(CHfcDrawContext* context) {
  tagHfcBmpFontInfo* font = FontManager::mInstance ? FontManager::mInstance->GetBmpFontInfo(kNameFont) : nullptr;
  // This lookup builds page 0 if it is still waiting, so drawing a single-tab strip can create
  // layers.
  CTabPageLayer* page = GetTabPageLayer(0);
  if (!font || !page) return;
  const char* name = page->GetCaption().c_str();
  const int x = m_rcControl.left + m_firstTabExtra + (m_tabWidth - HfcGetBmpTextWidth(font, name)) / 2;
  const int y = m_rcControl.top + 3 + (m_tabHeight - font->textHeight) / 2;
  context->DrawBmpTextProportional(x, y, name, m_tabWidth, font, kNameColor, false);
}

// --- Input and idle ----------------------------------------------------------------------------------

bool CTabControl::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  int index = -1;
  bool chosen = false;
  if (m_pageSelect) {
    // The switch rectangles are in layer coordinates while the press is local to the strip, so the
    // strip's origin is added before comparing.
    const int px = m_rcControl.left + x, py = m_rcControl.top + y;
    const auto inside = [px, py](const tagHfcRect& r) {
      return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
    };
    if (m_group > 0 && inside(GetDecPageSwitchRect())) {
      // Stepping a group also selects its first tab: going from group 2 to 1 with 3 tabs per group
      // chooses index 3.
      --m_group;
      index = m_group * m_tabsPerGroup;
      chosen = true;
    } else if (m_group + 1 < GetNumberPfPage() && inside(GetIncPageSwitchRect())) {
      ++m_group;
      index = m_group * m_tabsPerGroup;
      chosen = true;
    }
  }
  if (!chosen) chosen = HitTest(x, y, index) == 1;
  if (chosen) {
    SetActivePageByIndex(index, false);
    // Told even when the tab was already active: no switch is asked for then.
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, index);
  }
  return true;
}

void CTabControl::OnIdle(int elapsedMs) {
  CHfcControl::OnIdle(elapsedMs);
  if (m_previousIndex == -1) return;
  // A page never built was never shown: there is nothing of it to hide.
  CTabPageLayer* previous = IsTabPageBuilt(m_previousIndex) ? PeekTabPageLayer(m_previousIndex) : nullptr;
  // Builds the incoming page if needed, before the outgoing one is hidden.
  CTabPageLayer* active = GetActivePage();
  // Cleared before the page callbacks, so a switch requested from OnDeactivate or OnActivate stays
  // pending for the next idle instead of being wiped.
  m_previousIndex = -1;
  if (previous) {
    previous->Hide(false);
    previous->OnDeactivate();
    previous->SetRedrawFlag(true);
  }
  if (active) {
    active->Show(false);
    active->OnActivate();
    active->SetRedrawFlag(true);
  }
  // Several switches may arrive between two idles. After 0 to 1 to 2, m_previousIndex holds 1, and
  // page 0 is hidden only by this pass.
  for (CTabPageLayer* page : m_pages) {
    if (page == active) {
      page->Show(false);
    } else {
      page->Hide(false);
    }
  }
}

// Showing the strip also brings up its active page, which builds that page if this is its first
// showing.
void CTabControl::Show(bool redraw) {
  CHfcControl::Show(redraw);
  ShowTabPageLayer();
}

void CTabControl::Hide(bool redraw) {
  CHfcControl::Hide(redraw);
  HideTabPageLayer();
}
