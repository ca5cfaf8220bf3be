// The GE browser over the GE database and the global section's category names: the whole list,
// category and sub-category filters, and the writes of OK and Cancel around the audition.

#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "editor/browsers/PlexaGEBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "model/Section.h"
#include "model/StringConverterEnumLive.h"
#include "sections/PlexaGE.h"

namespace Z6200::test {
namespace {

constexpr eMode kProgPlay = eMode(2);
constexpr int kGEPid = 0x1400;

class GEBrowser : public BrowserTest {
protected:
  PlexaGEBrowser* Browser() { return static_cast<PlexaGEBrowser*>(browser); }
  ePCMSET Set() { return ePCMSET(CPCMVersionHolder::m_version.load()); }
  void Choose(XEDropdownList* menu, int value) {
    browser->OnHfcCtrlIntValueChanged(menu, value);
    Idle();
  }
  std::vector<int> Expected(int category, int subCategory) {
    std::vector<int> ges;
    for (int i = 0; i < PlexaGE::GetNumberOfGE(); ++i) {
      int c = 0, s = 0;
      PlexaGE::GetGECategory(Set(), i, c, s);
      if (category == -1 || (c == category && (subCategory == -1 || s == subCategory))) ges.push_back(i);
    }
    return ges;
  }
  std::vector<int> Values() const {
    std::vector<int> values;
    for (int i = 0; i < browser->GetList()->GetNumItems(); ++i)
      values.push_back(browser->GetList()->GetItem(i)->GetValue());
    return values;
  }
  std::vector<std::string> Texts(XEDropdownList* menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
      std::string text;
      menu->GetItemText(text, i);
      texts.push_back(text);
    }
    return texts;
  }
  // The GE values that reached the synthesizer.
  std::vector<int> Sent() {
    bench.Settle();
    std::vector<int> values;
    for (const auto& change : bench.Sim().ParamChanges())
      if (change.id == kGEPid) values.push_back(change.value);
    return values;
  }
  ISection& Global() { return *bench.Synth().GetGlobal(); }
};

TEST_F(GEBrowser, ListsEveryGEByNumberAndNameAndFiltersByCategoryAndSubCategory) {
  Main().PutParamValue(kProgPlay, kGEPid, 7);
  Idle();
  ASSERT_NE(Open(5, kProgPlay, kGEPid), nullptr);
  EXPECT_EQ(browser->GetCaption(), "Select GE");
  ASSERT_EQ(Values(), Expected(-1, -1));
  EXPECT_GE(browser->GetList()->GetNumItems(), PlexaGE::GetNumberOfPreloadGE());
  std::string name;
  PlexaGE::GetGEName(Set(), 7, name);
  EXPECT_EQ(std::string(browser->GetList()->GetItem(7)->GetCaption()), "0007:" + name);
  EXPECT_EQ(browser->GetList()->GetSelectedItemIndex(), 7);

  // The category menu: ALL, then the global section's category names.
  const int categories = PlexaGE::GetNumberOfGECatgory(Set());
  std::vector<std::string> expected{"ALL"};
  for (int c = 0; c < categories; ++c)
    expected.push_back(Global().GetParamS(PlexaGEBrowser::kCategoryNameId + c).c_str());
  EXPECT_EQ(Texts(Browser()->GetCategoryMenu()), expected);
  EXPECT_EQ(Texts(Browser()->GetSubCategoryMenu()), std::vector<std::string>{"ALL"});

  struct Step {
    bool category;  // else the sub-category menu
    int value;
    int categoryFilter, subFilter;
  } steps[] = {{true, 1, 1, -1}, {false, 1, 1, 1}, {true, 3, 3, -1}, {false, 0, 3, 0}, {true, -1, -1, -1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    Choose(s.category ? Browser()->GetCategoryMenu() : Browser()->GetSubCategoryMenu(), s.value);
    EXPECT_EQ(Browser()->GetCategoryFilter(), s.categoryFilter);
    EXPECT_EQ(Browser()->GetSubCategoryFilter(), s.subFilter);
    EXPECT_EQ(Browser()->GetSubCategoryMenu()->GetIntValue(), s.subFilter);
    EXPECT_EQ(Values(), Expected(s.categoryFilter, s.subFilter));
    std::vector<std::string> subs{"ALL"};
    if (s.categoryFilter >= 0)
      for (int k = 0; k < PlexaGE::GetNumberOfGESubCatgory(Set(), s.categoryFilter); ++k)
        subs.push_back(Global().GetParamS(PlexaGEBrowser::cattable[s.categoryFilter] + k).c_str());
    EXPECT_EQ(Texts(Browser()->GetSubCategoryMenu()), subs);
  }
  EXPECT_FALSE(Expected(1, 1).empty());
  browser->OnCancel();
}

TEST_F(GEBrowser, CancelWritesTheGEFromBeforeAndOKWritesTheChoiceAgainAndReadsTheSoundBack) {
  Main().PutParamValue(kProgPlay, kGEPid, 11);
  Idle();
  // Cancel without a choice: the GE from before, once.
  std::size_t sent = Sent().size();
  ASSERT_NE(Open(5, kProgPlay, kGEPid), nullptr);
  browser->OnCancel();
  Close();
  std::vector<int> values = Sent();
  EXPECT_EQ(std::vector<int>(values.begin() + sent, values.end()), std::vector<int>{11});

  // Cancel after choices: the audition puts the sound back and the GE is written as it was.
  sent = values.size();
  ASSERT_NE(Open(5, kProgPlay, kGEPid), nullptr);
  Select(20);
  Select(21);
  browser->OnCancel();
  Close();
  Idle();
  EXPECT_EQ(Value(kProgPlay, kGEPid), 11);
  values = Sent();
  EXPECT_EQ(std::vector<int>(values.begin() + sent, values.end()), (std::vector<int>{20, 21, 11}));

  // OK: the choice on selection and again on OK, then the current sound is asked for.
  sent = values.size();
  const std::size_t requests = bench.Sim().Requests().size();
  ASSERT_NE(Open(5, kProgPlay, kGEPid), nullptr);
  Select(30);
  browser->OnOK();
  EXPECT_TRUE(overlay->IsDone());
  Close();
  Idle();
  values = Sent();
  const std::vector<int> afterOK(values.begin() + sent, values.end());
  // The read-back succeeds, so nothing is written after it (the model then holds the synthesizer's
  // own copy of the sound).
  EXPECT_EQ(afterOK, (std::vector<int>{30, 30}));
  EXPECT_GT(bench.Sim().Requests().size(), requests) << "the current sound is requested";

  // OK without a selection: the browser stays open, yet the sound is asked for all the same.
  const std::size_t requestsBefore = bench.Sim().Requests().size();
  ASSERT_NE(Open(5, kProgPlay, kGEPid), nullptr);
  browser->GetList()->ClearItemSelected();
  browser->OnOK();
  EXPECT_TRUE(browser->IsModal());
  bench.Settle();
  EXPECT_GT(bench.Sim().Requests().size(), requestsBefore);
  browser->OnCancel();
}

}  // namespace
}  // namespace Z6200::test
