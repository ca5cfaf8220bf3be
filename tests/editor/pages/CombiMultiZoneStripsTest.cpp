// The common, EQ and zone pages in the main window's combination and multi strips: each in its
// place and a MIDI receiver of the main window, so that a note played while a zone field is being
// typed into reaches the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "editor/main/MainWindowBench.h"
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/Section.h"
#include "model/StringConverter.h"

namespace Z6200::test {
namespace {

using ZoneStrips = MainWindowBench;

TEST_F(ZoneStrips, ThePagesStandInBothStripsAndHearTheMainWindowsNotes) {
  struct Place {
    int strip, page;
    const std::type_info& type;
  };
  const Place places[] = {{0, 1, typeid(CombiEQLayer)},         {0, 2, typeid(CombiCommonLayer)},
                          {0, 5, typeid(CombiKeyVelZoneLayer)}, {1, 1, typeid(MultiEQLayer)},
                          {1, 2, typeid(MultiCommonLayer)},     {1, 5, typeid(MultiKeyVelZoneLayer)}};
  const auto& receivers = Main().GetMIDIReceivers();
  for (const Place& p : places) {
    CTabControl* strip = Main().GetMainTab(p.strip);
    ASSERT_NE(strip, nullptr);
    CTabPageLayer* page = strip->GetTabPageLayer(p.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(typeid(*page), p.type) << p.type.name();
    auto* receiver = dynamic_cast<IMIDIReceiver*>(page);
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), receiver), receivers.end()) << p.type.name();
  }

  // The combination's zone page shown, timbre 1's top key being typed: a note from the editor's
  // keyboard fills it in.
  PutMode(0);
  Main().GetMainTab(0)->SetActivePageByIndex(5, false);
  Idle();
  auto* zones = dynamic_cast<CombiKeyVelZoneLayer*>(Main().GetMainTab(0)->GetTabPageLayer(5));
  ASSERT_NE(zones, nullptr);
  ASSERT_TRUE(zones->IsShown());
  auto* top = dynamic_cast<CHfcCtrlCharEditText*>(zones->GetControlById(0x2438, 0));
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->EnterEdit(nullptr));
  Main().OnMidiIn(0x90, 62, 100);
  PARAMDESC desc{};
  ASSERT_TRUE(zones->GetParamDesc(&desc, eMode(0), 0x2438));
  ASSERT_NE(desc.converter, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(top->GetPtrValue())), desc.converter->Format(62).c_str());
  top->LeaveEdit();
}

}  // namespace
}  // namespace Z6200::test
