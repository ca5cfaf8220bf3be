/*
 * Builds a title bar as a panel and returns it, so that the caller can add controls through its
 * creater; the label gets no container.
 */
#include "editor/pages/global/GlobalPagePanels.h"

#include "editor/controls/XEStaticText.h"

namespace GlobalPagePanels {

SoundPagePanel AddTitleBar(XESynthLayer& page, int x, int y, int w, const std::string& title, int titleWidth) {
  SoundPagePanel bar =
      SoundPage::AddPanel(page, SoundPage::kTitleBarImage, x, y, w, SoundPage::ImageHeight(SoundPage::kTitleBarImage));
  SoundPage::PlaceLabel(page, nullptr, bar.creater.CreateLabel(5, 5, title, titleWidth, 13, 1, 0, 1, -1));
  return bar;
}

}  // namespace GlobalPagePanels
