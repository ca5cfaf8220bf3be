/*
 * Stacks two panels, offsetting the second by the title image's height so that it starts right
 * below the bar; callers receive only that second panel.
 */
#include "editor/pages/program/PlexaPageHeader.h"

#include "editor/controls/XEStaticText.h"
#include "editor/shell/XESynthLayer.h"

namespace PlexaPageHeader {

SoundPagePanel Create(XESynthLayer& page, const std::string& title) {
  using namespace SoundPage;
  SoundPagePanel bar = AddPanel(page, kTitleBarImage, kX, kY, 0, 0);
  PlaceLabel(page, bar.container, bar.creater.CreateLabel(5, 5, title, kTitleWidth, 13, 1, 0, 1, -1));
  return AddPanel(page, kBodyImage, kX, kY + ImageHeight(kTitleBarImage), 0, kRowHeight);
}

}  // namespace PlexaPageHeader
