/*
 * Limits an edited key break point by its neighbours, then writes it through the page. The value
 * functions only compute; the Apply functions read the current points, call them and store the
 * result.
 */
#include "editor/pages/program/KeyRangeRules.h"

#include <algorithm>

#include "editor/shell/XESynthLayer.h"

namespace KeyRangeRules {

// With bottom 60 and top 72, a new bottom of 80 becomes 72. The edited end's own stored value
// plays no part in its limit.
int PairValue(bool isTop, int value, int bottom, int top) {
  return isTop ? std::max(value, bottom) : std::min(value, top);
}

int ThreePointValue(int which, int value, int low, int centre, int high) {
  switch (which) {
    case 0: return std::min(value, centre);
    // With low 36 and high 84, a centre of 90 becomes 84 and one of 20 becomes 36.
    case 1: return std::min(std::max(value, low), high);
    default: return std::max(value, centre);
  }
}

void ApplyPair(XESynthLayer& page, Z6200::eMode mode, int bottomId, int topId, int id, int value) {
  if (id != bottomId && id != topId) return;
  const int bottom = page.GetParamValue(mode, bottomId);
  const int top = page.GetParamValue(mode, topId);
  page.PutParamValue(mode, id, PairValue(id == topId, value, bottom, top));
}

bool ApplyThreePoint(XESynthLayer& page, Z6200::eMode mode, const int (&ids)[3], int id, int value) {
  const auto at = std::find(std::begin(ids), std::end(ids), id);
  if (at == std::end(ids)) return false;
  const int which = static_cast<int>(at - std::begin(ids));
  const int ordered = ThreePointValue(which, value, page.GetParamValue(mode, ids[0]), page.GetParamValue(mode, ids[1]),
                                      page.GetParamValue(mode, ids[2]));
  // Equal values end the exchange: a corrected write that is notified back finds nothing left to
  // change.
  if (ordered == page.GetParamValue(mode, id)) return false;
  page.PutParamValue(mode, id, ordered);
  return true;
}

}  // namespace KeyRangeRules
