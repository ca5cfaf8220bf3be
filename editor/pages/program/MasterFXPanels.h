#pragma once
// What every master-effect page shares, whatever the mode: the routing panel (a selector strip per
// effect with its on/off switch and type selector, a knob box per return or master level, the
// diagram's frame), the sub-level strip with the chain form and one slot editor per effect, the
// diagram drawn from the chain settings, and which editors a parameter change rebuilds. Each page
// passes its own parameter ids and chain form.
//
// Main (GUI) thread only.

#include "remote/synth/IRemoteSynth.h"

class CHfcOffscreenContext;
class EditTabPageLayerBase;
class EffectEditLayer;
class XESynthLayer;

namespace MasterFXPanels {

inline constexpr int kEffectCount = 3;  // master effects 1 and 2, total effect
// The effect slots after the five insert effects.
inline constexpr int kSlots[kEffectCount] = {5, 6, 7};
inline constexpr const char* kDoubleSizeImage = "Image_MFX2_Line";
inline constexpr const char* kChainImages[2] = {"Image_MFX_Routing_MFX1ToMFX2", "Image_MFX_Routing_MFX2ToMFX1"};
inline constexpr int kDoubleSizeX = 46, kDoubleSizeY = 55;
inline constexpr int kChainX = 88, kChainY = 35;

struct Ids {
  int type[kEffectCount];
  int onOff[kEffectCount];
  int level[kEffectCount];  // return 1, return 2, master (after the total effect)
  int chain;                // 0 off, 1 on
  int direction;            // 0 MFX1 into MFX2, 1 MFX2 into MFX1
  // The "MFX2" and "Return 2" labels: the model hides them with MFX2's parameters.
  int mfx2Label;
  int return2Label;
};

using Editors = EffectEditLayer* [kEffectCount];

// The routing panel's containers and controls, bound in the page's target mode.
void CreateControls(XESynthLayer& page, const Ids& ids);
// The sub-level strip: the chain form's page, then the editors of the three slots (null where the
// page has no strip).
void CreateSubPages(EditTabPageLayerBase& page, int chainForm, Editors& editors);

// Over the routing diagram: master effect 1 of a double-size type draws its line and nothing else;
// otherwise a chain that is on draws the arrow of its direction, and a direction that is neither
// draws nothing.
void DrawRouting(XESynthLayer& page, CHfcOffscreenContext* context, const Ids& ids);

// A parameter change: a new MFX1 type rebuilds both master editors (MFX2's slot may be taken over)
// and redraws the diagram; a new MFX2 or TFX type rebuilds its own editor; the chain or its
// direction redraws the diagram.
void OnParamChanged(XESynthLayer& page, const Ids& ids, const Editors& editors, int id);
// A new combination, multi setup or program: every editor rebuilt and the diagram redrawn.
void OnNewSound(XESynthLayer& page, const Editors& editors);

}  // namespace MasterFXPanels
