#pragma once
// What the combination and the multi play pages share: the 16 track rows (light, program, pan,
// volume), the box of the four Plexa modules' GEs, the box of the effects with their switches, the
// four sub-pages and the jump from a press on a box to the edit page behind it. Each page passes its
// own ids through its GetParamId and its own images, forms and sub-page classes.
//
// Main (GUI) thread only.

#include <functional>
#include <list>

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

namespace PlayPage {

// GetParamId's types: the track's program, pan and volume; the effect types; the effect switches;
// the ids of the IFX and MFX2 labels.
enum ParamType : int {
  kProgram = 0,
  kPan = 1,
  kVolume = 2,
  kInsertType = 3,
  kMasterType = 4,
  kTotalType = 5,
  kInsertSwitch = 6,
  kMasterSwitch = 7,
  kTotalSwitch = 8,
  kInsertLabel = 9,
  kMFX2Label = 10,
};
// Box container types; the track containers keep -1.
inline constexpr int kPlexaBox = 0;
inline constexpr int kEffectBox = 1;
inline constexpr const char* kTrackImage = "Container_Base";
inline constexpr const char* kPlexaBoxImage = "Container_CombiPlay_PLEXA";
inline constexpr const char* kEffectBoxImage = "Container_CombiPlay_FX";
inline constexpr int kPlexaBoxX = 546, kEffectBoxX = 675, kBoxY = 6;
// The strip's edit pages the boxes lead to.
inline constexpr int kPlexaPage = 7, kInsertFXPage = 8, kMasterFXPage = 9;

using ParamIdFn = std::function<int(int type, int index)>;

// Track t's container at (8 + 270 (t / 8), 6 + 15 (t mod 8)), 13 x 13, its light at (1, 1), its
// program selector, pan bar and volume bar, in container order 0-15. With shift the container goes
// to track-shift group t / 8; framed draws the active one in red.
void CreateTrackRows(CombiMultiLayerBase& page, const ParamIdFn& paramId, bool shift, bool framed);
// The Plexa box: module m's GE selector bound to geBase + 0x400 m.
void CreatePlexaBox(CombiMultiLayerBase& page, int geBase);
// The effect box: IFX1-5, MFX1-2 and TFX rows of switch, label and type selector.
void CreateEffectBox(CombiMultiLayerBase& page, const ParamIdFn& paramId);

// A sub-page of the play page's strip: given the page's target mode, built from its form on
// "Background_SubTab" and added to the strip. A form that is missing leaves the sub-page out.
void AddSubPage(CombiMultiLayerBase& page, CTabPageLayer* sub, int formId);

// The press on the page itself: the box under the point (first container holding it, edges
// included) leads to its edit page while the synthesizer is in the page's mode; editMode is the mode
// the jump asks for. The key focus is released before and after.
void JumpToEditPage(CombiMultiLayerBase& page, int px, int py, int pageMode, int editMode);
// The page and sub-page a press dy pixels below the effect box's top leads to.
void EffectBoxTarget(int dy, int* pageIndex, int* subIndex);

}  // namespace PlayPage
