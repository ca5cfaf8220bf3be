/*
 * Draws the installed menu bar into a window layer and turns a press on a title into a command.
 * Drawing and hit testing both take their positions from GetTitleExtent, so what is seen and what
 * is clicked agree. A press marks the title open, tracks its menu, unmarks it and then sends the
 * chosen command. Layers list themselves while they live, which lets RedrawAll reach them when
 * another bar is installed.
 */
#include "gui/menus/CHfcMenuBarLayer.h"

#include <algorithm>
#include <vector>

#include "gui/CHfcOffscreenContext.h"
#include "gui/menus/CHfcMenuBar.h"
#include "gui/menus/CHfcMenuKeySink.h"
#include "gui/menus/HfcUiDraw.h"
#include "gui/window/CHfcWindow.h"

namespace {

constexpr int kTitlePadding = 10;

// The list is created on first use, so a layer can register whatever the order of static
// initialization.
std::vector<CHfcMenuBarLayer*>& Layers() {
  static std::vector<CHfcMenuBarLayer*> layers;
  return layers;
}

}  // namespace

CHfcMenuBarLayer::CHfcMenuBarLayer() { Layers().push_back(this); }

CHfcMenuBarLayer::~CHfcMenuBarLayer() {
  Layers().erase(std::remove(Layers().begin(), Layers().end(), this), Layers().end());
}

void CHfcMenuBarLayer::RedrawAll() {
  for (CHfcMenuBarLayer* layer : Layers()) layer->Redraw();
}

bool CHfcMenuBarLayer::CreateInWindow(CHfcWindow* window) {
  if (!window || !Create(0, 0, std::max(1, window->GetWidth()), kHeight, window)) return false;
  // The back buffer is filled before Show, so the layer has its picture when it appears.
  Redraw();
  return Show(true);
}

// Titles are laid out from x = 4, each as wide as its text plus padding on both sides. Text widths
// of 30 and 40 give 4 to 54 and 54 to 114. On false, left and right are left untouched.
bool CHfcMenuBarLayer::GetTitleExtent(int index, int* left, int* right) const {
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  if (!menus || index < 0 || index >= static_cast<int>(menus->size())) return false;
  int x = 4;
  for (int k = 0; k <= index; ++k) {
    const int width = HfcUiTextWidth((*menus)[static_cast<size_t>(k)]->GetTitle().c_str()) + 2 * kTitlePadding;
    if (k == index) {
      *left = x;
      *right = x + width;
    }
    x += width;
  }
  return true;
}

int CHfcMenuBarLayer::TitleAt(int x, int y) const {
  if (y < 0 || y >= kHeight) return -1;
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  for (int k = 0; menus && k < static_cast<int>(menus->size()); ++k) {
    int left = 0, right = 0;
    // The right edge is exclusive, so a point on a shared border belongs to the later title.
    if (GetTitleExtent(k, &left, &right) && x >= left && x < right) return k;
  }
  return -1;
}

void CHfcMenuBarLayer::Redraw() {
  CHfcOffscreenContext* dc = GetBackBuffer();
  if (!dc) return;
  const int width = GetWidth();
  dc->SetBrushColor(kHfcUiFace);
  dc->FillRect(0, 0, width, kHeight);
  dc->SetBrushColor(kHfcUiFrame);
  dc->FillRect(0, kHeight - 1, width, 1);
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  // The bottom row is the frame line, so the text is centred in the remaining 19 rows: a line
  // height of 13 gives a top of 3.
  const int textTop = (kHeight - 1 - HfcUiLineHeight()) / 2;
  for (int k = 0; menus && k < static_cast<int>(menus->size()); ++k) {
    int left = 0, right = 0;
    GetTitleExtent(k, &left, &right);
    const bool open = k == m_open;
    if (open) {
      dc->SetBrushColor(kHfcUiHighlight);
      dc->FillRect(left, 0, right - left, kHeight - 1);
    }
    HfcDrawUiText(*dc, left + kTitlePadding, textTop, (*menus)[static_cast<size_t>(k)]->GetTitle().c_str(),
                  right - left, open ? kHfcUiHighlightText : kHfcUiText);
  }
  if (IsShown()) CopyToWindow(true);
}

bool CHfcMenuBarLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  const int index = TitleAt(x, y);
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  if (index < 0 || !menus) return false;
  int left = 0, right = 0;
  GetTitleExtent(index, &left, &right);
  // Set before tracking so that the title is drawn highlighted while its menu is up; -1 afterwards
  // removes the highlight.
  m_open = index;
  Redraw();
  // Another bar may be installed while the menu is up: `menus` keeps this one alive meanwhile.
  CHfcMenu& menu = *(*menus)[static_cast<size_t>(index)];
  const int command =
      menu.GetItems().TrackPopupById(GetRect().left + left, GetRect().top + kHeight, GetParentWindow(), 0);
  m_open = -1;
  Redraw();
  // The command goes out after the title is drawn closed. Nothing chosen gives 0, which
  // HfcSendMenuCommand ignores.
  HfcSendMenuCommand(command);
  return true;
}
