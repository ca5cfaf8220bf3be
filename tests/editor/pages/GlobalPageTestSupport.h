#pragma once
// What the Global page tests share: a page bench (made on first use, so that a case may bring its
// own synthesizer setup), the alerts answered by script, the page's values by mode and id, and the
// utility-menu ids of a page.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "PageBench.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "gui/controls/CHfcControl.h"
#include "model/RemoteImage.h"
#include "model/Section.h"
#include "platform/services/HfcAlertScripted.h"

namespace Z6200::test {

inline constexpr int Id(unsigned id) { return static_cast<int>(id); }

class GlobalPageTest : public ::testing::Test {
protected:
  PageBench& Bench(sim::CSimSynth::Setup setup = {}) {
    if (!bench) {
      bench = std::make_unique<PageBench>(std::set<std::string>{}, true, std::move(setup));
      alerts = std::make_unique<CHfcScriptedAlertView>();
    }
    return *bench;
  }
  void TearDown() override {
    alerts.reset();
    bench.reset();
  }

  ISection* Section(CTabPageLayer& page, int mode, int id) { return page.GetParamSection(eMode(mode), id); }
  int Value(CTabPageLayer& page, int mode, int id) { return page.GetParamValue(eMode(mode), id); }
  CHfcControl* Control(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control;
  }
  static std::vector<int> MenuIds(EditTabPageLayerBase& page) {
    std::list<MenuItemInfo> entries;
    page.GetMenuItemInfoList(entries);
    std::vector<int> ids;
    for (const MenuItemInfo& entry : entries) ids.push_back(entry.id);
    return ids;
  }
  // The values written into the synthesizer's global data (encoded by the editor's global section,
  // whose layout the synthesizer shares; the editor's own data is put back) and the global data
  // received from it, as "Receive Global Data" does: global values reach the editor only so.
  void ReceiveGlobal(const std::map<int, int>& values) {
    CRemoteSynthImpl& synth = Bench().Synth();
    std::uint8_t* mine = synth.GetRawChunk()->global;
    const std::vector<std::uint8_t> before(mine, mine + kGlobalSize);
    for (const auto& [id, value] : values) synth.GetGlobal()->PutParamIEx(id, value, kPutForce, eChgSourceEditor);
    std::copy(mine, mine + kGlobalSize, Bench().Sim().Image().global);
    std::copy(before.begin(), before.end(), mine);
    unsigned long status = 0;
    EXPECT_TRUE(synth.ExecCommand(15, 0, 0, 0, 0, &status)) << status;
    Bench().Editor().Settle();
    Bench().Editor().Pump();
  }
  // Each id's control is bound to it in the mode, shows a value the model takes on the next idle,
  // and, while enabled, writes the value given to it back to the model (a switch by its press).
  void CheckBoundBothWays(CTabPageLayer& page, int mode, const std::vector<int>& ids) {
    for (int id : ids) {
      SCOPED_TRACE(testing::Message() << std::hex << id);
      CHfcControl* control = Control(page, id);
      ISection* section = Section(page, mode, id);
      if (!control || !section) {
        ADD_FAILURE() << "no control or no section";
        continue;
      }
      EXPECT_EQ(page.GetParameterIdByControl(control), (SParamIdInfo{section, id}));
      PARAMDESC desc{};
      ASSERT_TRUE(section->GetParamDesc(id, &desc));
      const int before = section->GetParamI(id);
      const int fromModel = before == desc.maxValue ? desc.minValue : desc.maxValue;
      section->PutParamIEx(id, fromModel, kPutForce | kPutNotify, eChgSourceRemote);
      Bench().Idle();
      EXPECT_EQ(control->GetIntValue(), fromModel);
      if (!control->IsEnabled()) {
        section->PutParamIEx(id, before, kPutForce | kPutNotify, eChgSourceRemote);
        Bench().Idle();
        continue;
      }
      const bool isSwitch = control->GetMaxIntValue() == 1 && desc.minValue == 0 && desc.maxValue == 1;
      page.OnHfcCtrlIntValueChanged(control, isSwitch ? static_cast<int>(0x80000000u) | fromModel : before);
      EXPECT_EQ(section->GetParamI(id), before);
      Bench().Idle();
    }
  }
  // A click on the control through the window system: press and release at its centre.
  void Click(CHfcControl* control) {
    int x = 0, y = 0;
    PageBench::CentreOf(control, &x, &y);
    Bench().Press(x, y);
    Bench().Release(x, y);
  }

  std::unique_ptr<PageBench> bench;
  std::unique_ptr<CHfcScriptedAlertView> alerts;
};

}  // namespace Z6200::test
