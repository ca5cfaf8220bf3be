/*
 * Places text labels for the Tessel pages through SoundPage::PlaceLabel. Item is Title with the
 * listener taken away again afterwards.
 */
#include "editor/pages/tessel/TesselPageLabels.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/controls/CHfcControl.h"

namespace TesselPage {

CHfcControl* Title(XESynthLayer& page, XEControlContainer* group, XEControlCreater& creater, int x, int y,
                   const std::string& text, int width, int kind, int hAlign, int vAlign) {
  return SoundPage::PlaceLabel(page, group, creater.CreateLabel(x, y, text, width, 13, kind, hAlign, vAlign, -1));
}

CHfcControl* Item(XESynthLayer& page, XEControlContainer* group, XEControlCreater& creater, int x, int y,
                  const std::string& text, int width, int kind, int hAlign, int vAlign) {
  CHfcControl* label = Title(page, group, creater, x, y, text, width, kind, hAlign, vAlign);
  // PlaceLabel has just made the page the listener, so it is cleared here, after placing. The
  // label is null when it could not be made.
  if (label) label->m_pListener = nullptr;
  return label;
}

}  // namespace TesselPage
