/*
 * Supplies the ids of a combination's common page, computing those of the pads and reading the
 * others from a table, and fills the page's menu.
 */
#include "editor/pages/combimulti/CombiCommonLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// Types kPatternBank to kSlider5Assign + 3; the drum-track ids are not in type order.
constexpr int kCommonIds[] = {0x2000, 0x2001, 0x2009, -1,    0x200B, 0x2002, 0x2004, 0x2003, 0x2005, 0x2006, 0x2007,
                              0x2008, 0x10A,  0x108,  0x10C, 0x10B,  0x109,  0x10D,  0x10E,  0x10F,  0x110,  0x111};

}  // namespace

CombiCommonLayer::CombiCommonLayer(Z6200::IRemoteSynth* synth) : CombiMultiCommonLayer(synth, kTargetMode) {}

int CombiCommonLayer::GetParamId(int type, int track, int index) {
  switch (type) {
    case kPadChannel: return 256 * track + 0x310;
    // Each pad has its own 256 ids, with notes and velocities alternating: pad 2, slot 3 gives
    // note 0x506 and velocity 0x507, and the pad's channel, 0x510, follows the eight pairs.
    case kPadNote: return 256 * track + 2 * index + 0x300;
    case kPadVelocity: return 256 * track + 2 * index + 0x301;
    case kPadMode: return 0x200;
    // The table starts at kPatternBank, so type 8 reads entry 4, 0x200B, while kMIDIInputCh reads
    // the -1 stored for it.
    default: return type >= kPatternBank && type < kTypeCount ? kCommonIds[type - kPatternBank] : -1;
  }
}

void CombiCommonLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, true);
  CombiMultiPageMenus::AppendDrumPatternNameSync(list, m_pSynth);
}
