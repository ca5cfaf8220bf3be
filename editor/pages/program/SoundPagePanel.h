#pragma once
// What every sound edit page builds its panels from: a panel is one control group with its image
// and a control factory whose origin is the panel's corner, so that control positions read as the
// panel's own. Controls go through one binding sequence; a control the factory could not make (a
// missing image or font) is skipped without a trace, so a page with missing artwork still builds.
// Sizes that follow an image are read from the loaded image; a missing image counts as size 0.
//
// Main (GUI) thread only.

#include <string>

#include "editor/controls/XEControlCreater.h"
#include "remote/synth/IRemoteSynth.h"

class CHfcBmp;
class CHfcControl;
class CTabPageLayer;
class CXBCtrlEnvelopeGraph;
class CHfcDrawContext;
class XEControlContainer;
class XESynthLayer;

struct SoundPagePanel {
  XEControlContainer* container;  // owned by the page
  XEControlCreater creater;
};

namespace SoundPage {

inline constexpr const char* kTitleBarImage = "Container_Horizontal_1";
inline constexpr const char* kBodyImage = "Container_Base";

// The image's size, 0 when the cache cannot give it.
int ImageWidth(const std::string& name);
int ImageHeight(const std::string& name);

// A control group at (x, y) of w x h in page coordinates with the named image, added to the page.
SoundPagePanel AddPanel(XESynthLayer& page, const std::string& image, int x, int y, int w, int h);
// A title bar of width w, as high as its image, with the title at (5, 5) (label kind 1, left,
// vertically centred) in the group.
SoundPagePanel AddTitleBar(XESynthLayer& page, int x, int y, int w, const std::string& title, int titleWidth);

// The binding sequence of one control: added to the page and to the group (when given), the page
// as its listener, shown; with an id other than -1 it is linked in the mode and synchronised. A
// null control does nothing and comes back null.
CHfcControl* PlaceControl(XESynthLayer& page, XEControlContainer* group, CHfcControl* control, Z6200::eMode mode,
                          int paramId);
// A label: added, shown, in the group; never linked.
CHfcControl* PlaceLabel(XESynthLayer& page, XEControlContainer* group, CHfcControl* label);
// The page's control registered under (id, 0) enabled or disabled, with a redraw; nothing when the
// page has no such control.
void EnableControl(XESynthLayer& page, int id, bool enabled);

// An envelope graph of the kind at (x, y) with the id, placed on the page bound to nothing, and
// its manager over the ids of its six points (levels and times, -1 where a point has none), each
// moved by `offset` (0x1000 for a second oscillator). Null when the graph could not be made.
CXBCtrlEnvelopeGraph* AddEnvelopeGraph(CTabPageLayer& page, XEControlCreater& creater, int x, int y, int kind, int id,
                                       const int (&levels)[6], const int (&times)[6], int offset);

// Frame `index` of a strip of `frames` frames stacked vertically (frame height = image height /
// frames) drawn at (x, y) with the image's width and the given opacity. False when nothing could
// be drawn: no context or image, no frames, or an index outside the strip.
bool DrawStripFrame(CHfcDrawContext* context, CHfcBmp* strip, int frames, int index, int x, int y, float alpha);

}  // namespace SoundPage
