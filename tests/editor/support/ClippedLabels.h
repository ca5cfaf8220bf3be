#pragma once
// The labels of a layer whose text does not show whole: wider, as drawn, than the room their box leaves it.

#include <string>
#include <vector>

#include "editor/controls/XEStaticText.h"
#include "gui/window/CHfcWindowLayer.h"

namespace Z6200::test {

inline std::vector<std::string> ClippedLabels(const CHfcWindowLayer& layer) {
  std::vector<std::string> clipped;
  for (int i = 0; i < layer.GetControlCount(); ++i) {
    auto* label = dynamic_cast<XEStaticText*>(layer.GetControl(i));
    if (label && label->IsShown() && label->TextWidth() > label->Room())
      clipped.push_back(static_cast<const char*>(label->GetPtrValue()));
  }
  return clipped;
}

}  // namespace Z6200::test
