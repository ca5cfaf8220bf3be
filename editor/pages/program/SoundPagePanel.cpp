/*
 * Turns image names, positions and parameter ids into panels and controls on a page. AddPanel
 * makes a group and a creater that share one origin; the caller makes a control with that creater
 * and hands the result straight to PlaceControl or PlaceLabel, which pass a null through.
 * AddTitleBar and AddEnvelopeGraph are put together from the same steps. DrawStripFrame stands
 * apart: it only paints and touches no page.
 */
#include "editor/pages/program/SoundPagePanel.h"

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/CHfcControl.h"

namespace SoundPage {

int ImageWidth(const std::string& name) {
  CHfcBmp* image = ResourceManager::LoadImageFromCache(name);
  return image ? image->m_width : 0;
}

int ImageHeight(const std::string& name) {
  CHfcBmp* image = ResourceManager::LoadImageFromCache(name);
  return image ? image->m_height : 0;
}

SoundPagePanel AddPanel(XESynthLayer& page, const std::string& image, int x, int y, int w, int h) {
  CHfcBmp* bmp = ResourceManager::LoadImageFromCache(image);
  auto* group = new XEControlContainer();
  group->owner = &page;
  group->x = x;
  group->y = y;
  // A width or height of 0 or less means "take the image's own", and 0 when there is no image
  // either. Callers that compute a size can therefore end up with the image's size instead of a
  // negative one.
  group->width = w > 0 ? w : (bmp ? bmp->m_width : 0);
  group->height = h > 0 ? h : (bmp ? bmp->m_height : 0);
  group->image = bmp;
  page.AddContainer(group);
  return SoundPagePanel{group, XEControlCreater(bmp, x, y)};
}

SoundPagePanel AddTitleBar(XESynthLayer& page, int x, int y, int w, const std::string& title, int titleWidth) {
  SoundPagePanel bar = AddPanel(page, kTitleBarImage, x, y, w, ImageHeight(kTitleBarImage));
  PlaceLabel(page, bar.container, bar.creater.CreateLabel(5, 5, title, titleWidth, 13, 1, 0, 1, -1));
  return bar;
}

CHfcControl* PlaceControl(XESynthLayer& page, XEControlContainer* group, CHfcControl* control, Z6200::eMode mode,
                          int paramId) {
  if (!control) return nullptr;
  page.AddControl(control, false);
  if (group) group->AddControl(control);
  control->m_pListener = &page;
  control->Show(false);
  // The link is made before the synchronise step, which works on the parameter the control is
  // linked to. With -1 both are skipped and the mode has no effect.
  if (paramId != -1) {
    page.LinkControlWithParam(control, mode, paramId);
    page.SynchronizeControlWithParam(control, true);
  }
  return control;
}

CHfcControl* PlaceLabel(XESynthLayer& page, XEControlContainer* group, CHfcControl* label) {
  if (!label) return nullptr;
  page.AddControl(label, false);
  if (group) group->AddControl(label);
  label->m_pListener = &page;
  label->Show(false);
  return label;
}

void EnableControl(XESynthLayer& page, int id, bool enabled) {
  CHfcControl* control = page.GetControlById(id, 0);
  if (!control) return;
  if (enabled)
    control->Enable(true);
  else
    control->Disable(true);
}

CXBCtrlEnvelopeGraph* AddEnvelopeGraph(CTabPageLayer& page, XEControlCreater& creater, int x, int y, int kind, int id,
                                       const int (&levels)[6], const int (&times)[6], int offset) {
  CXBCtrlEnvelopeGraph* graph = creater.CreateEnvelopeGraph(x, y, kind, id);
  if (!graph) return nullptr;
  // The graph has no single parameter of its own, hence -1; its points get their ids through the
  // manager created below.
  PlaceControl(page, nullptr, graph, page.GetTargetMode(), -1);
  int movedLevels[6], movedTimes[6];
  for (int p = 0; p < 6; ++p) {
    // -1 marks a point without a parameter and must not be moved: -1 + 0x1000 would give 0xFFF,
    // which no longer reads as "none". A real id such as 0x2D02 becomes 0x3D02.
    movedLevels[p] = levels[p] == -1 ? -1 : levels[p] + offset;
    movedTimes[p] = times[p] == -1 ? -1 : times[p] + offset;
  }
  page.AddEnvelopeGraphManager(new EnvelopeGraphManager(&page, graph, movedLevels, movedTimes));
  return graph;
}

bool DrawStripFrame(CHfcDrawContext* context, CHfcBmp* strip, int frames, int index, int x, int y, float alpha) {
  if (!context || !strip || frames <= 0 || index < 0 || index >= frames) return false;
  // Whole-number division: a strip 100 high with 4 frames gives 25 per frame, and frame 2 is
  // copied from row 50. Rows left over by the division are never drawn, and an image with fewer
  // rows than frames gives 0 and is refused below.
  const int frameHeight = strip->m_height / frames;
  if (frameHeight <= 0) return false;
  context->CopyBmpAlpha(x, y, strip->m_width, frameHeight, strip, alpha, 0, index * frameHeight);
  return true;
}

}  // namespace SoundPage
