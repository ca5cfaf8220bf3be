#pragma once
// Labels of the Tessel edit pages: item texts and step numbers pass nothing on to the page, so they
// take no listener; titles do. Either may stand outside its panel's group (null group).
//
// Main (GUI) thread only.

#include <string>

class CHfcControl;
class XEControlContainer;
class XEControlCreater;
class XESynthLayer;

namespace TesselPage {

// CreateLabel of the text, 13 high; hAlign and vAlign 0 left/top, 1 centre.
CHfcControl* Title(XESynthLayer& page, XEControlContainer* group, XEControlCreater& creater, int x, int y,
                   const std::string& text, int width, int kind, int hAlign = 0, int vAlign = 1);
CHfcControl* Item(XESynthLayer& page, XEControlContainer* group, XEControlCreater& creater, int x, int y,
                  const std::string& text, int width, int kind = 0, int hAlign = 0, int vAlign = 1);

}  // namespace TesselPage
