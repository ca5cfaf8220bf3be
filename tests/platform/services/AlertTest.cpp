#include "platform/services/HfcAlert.h"
#include "platform/MessageThread.h"
#include "platform/RunLoop.h"
#include "platform/services/HfcAlertScripted.h"
#include "platform/services/IHfcAlertView.h"
#include "tests/platform/Utf8Valid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Buttons = std::vector<std::string>;

TEST(Alerts, ButtonsAndIconGiveTheButtonTextsAndTheKind) {
  struct Case {
    long buttons;
    long icon;
    Buttons texts;
    eHfcAlertKind kind;
  };
  const Buttons ok{"OK"}, okCancel{"OK", "Cancel"}, yesNo{"Yes", "No"}, three{"OK", "Cancel", "Don't Save"};
  const Case cases[] = {
      {0, 0, ok, kHfcAlertNote},        {0, 4, ok, kHfcAlertStop},       {1, 5, okCancel, kHfcAlertNote},
      {1, 1, okCancel, kHfcAlertPlain}, {2, 3, yesNo, kHfcAlertCaution}, {2, 2, yesNo, kHfcAlertNote},
      {7, 2, three, kHfcAlertNote},     {7, 5, three, kHfcAlertNote},    {7, 9, three, kHfcAlertPlain},
      {-1, 0, three, kHfcAlertPlain},   {3, 4, three, kHfcAlertStop},
  };
  for (const Case& c : cases) {
    tagHfcAlert alert = HfcMakeAlert("text", "caption", c.buttons, c.icon);
    EXPECT_THAT(alert.buttons, ElementsAreArray(c.texts)) << c.buttons << "/" << c.icon;
    EXPECT_EQ(alert.kind, c.kind) << c.buttons << "/" << c.icon;
  }
}

TEST(Alerts, TheCaptionIsTheBoldLineAndBothTextsAreCutTo255Bytes) {
  std::string longText(300, 't'), longCaption(256, 'c');
  CHfcScriptedAlertView view;
  HfcMessageBox(longText.c_str(), longCaption.c_str(), 0, 4);
  HfcMessageBoxForWindow(nullptr, nullptr, nullptr, 1, 5);
  ASSERT_EQ(view.Shown().size(), 2u);
  EXPECT_EQ(view.Shown()[0].caption, std::string(255, 'c'));
  EXPECT_EQ(view.Shown()[0].text, std::string(255, 't'));
  EXPECT_EQ(view.Shown()[1].caption, "");
  EXPECT_EQ(view.Shown()[1].text, "");
}

// A two-byte character across the limit is left out whole, on screen and in the line logged without a view.
TEST(Alerts, TheCutNeverSplitsACharacter) {
  const std::string e = "\xC3\xA9";
  const std::string text = std::string(254, 't') + e + "rest", caption = std::string(253, 'c') + e + e;
  CHfcScriptedAlertView view;
  HfcMessageBox(text.c_str(), caption.c_str(), 0, 4);
  ASSERT_EQ(view.Shown().size(), 1u);
  EXPECT_EQ(view.Shown()[0].text, std::string(254, 't'));
  EXPECT_EQ(view.Shown()[0].caption, std::string(253, 'c') + e);

  IHfcAlertView* previous = HfcSetAlertView(nullptr);
  ::testing::internal::CaptureStderr();
  HfcMessageBox(text.c_str(), caption.c_str(), 0, 4);
  const std::string log = ::testing::internal::GetCapturedStderr();
  HfcSetAlertView(previous);
  EXPECT_TRUE(j7test::IsValidUtf8(log));
  EXPECT_NE(log.find(std::string(254, 't') + " -> OK"), std::string::npos) << log;
}

TEST(Alerts, AScriptedViewAnswersInOrderThenWithTheDefault) {
  CHfcScriptedAlertView view;
  view.Answer(2);
  view.Answer(1);
  view.Answer(3);
  view.Answer(9);  // not a button of a Yes/No alert: taken as its cancel button
  view.Answer(0);  // nor of an OK alert: taken as its only button
  EXPECT_EQ(HfcMessageBox("Replace the file?", "J7 Editor", 2, 3), 2);
  EXPECT_EQ(HfcMessageBox("Replace the file?", "J7 Editor", 2, 3), 1);
  EXPECT_EQ(HfcMessageBox("Save?", "J7 Editor", 7, 9), 3);
  EXPECT_EQ(HfcMessageBox("Sure?", "J7 Editor", 2, 5), 2);
  EXPECT_EQ(HfcMessageBox("Done", "J7 Editor", 0, 5), 1);
  EXPECT_EQ(HfcMessageBox("Out of script", "J7 Editor", 1, 5), 1);
  ASSERT_EQ(view.Shown().size(), 6u);
  const tagHfcAlert& first = view.Shown()[0];
  EXPECT_EQ(first.text, "Replace the file?");
  EXPECT_EQ(first.caption, "J7 Editor");
  EXPECT_EQ(first.buttonsCode, 2);
  EXPECT_EQ(first.iconCode, 3);
  EXPECT_EQ(first.kind, kHfcAlertCaution);
}

TEST(Alerts, WithNoViewAnAlertIsLoggedAndAnswersItsDefaultButton) {
  IHfcAlertView* previous = HfcSetAlertView(nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(HfcMessageBox("The file could not be written.", "Save Error", 1, 4), 1);
  std::string log = ::testing::internal::GetCapturedStderr();
  HfcSetAlertView(previous);
  EXPECT_NE(log.find("Save Error"), std::string::npos) << log;
  EXPECT_NE(log.find("The file could not be written."), std::string::npos) << log;
}

TEST(Alerts, FormattedTextIsCutSafelyAndShownAsAPlainOkNote) {
  CHfcScriptedAlertView view;
  std::string huge(2000, 'x');
  HfcMessageBoxFormated("%d items, %s", "J7 Editor", 3, "done");
  HfcMessageBoxFormated("%s", "J7 Editor", huge.c_str());
  HfcMessageBoxFormated(nullptr, "J7 Editor");
  ASSERT_EQ(view.Shown().size(), 3u);
  EXPECT_EQ(view.Shown()[0].text, "3 items, done");
  EXPECT_THAT(view.Shown()[0].buttons, ElementsAre("OK"));
  EXPECT_EQ(view.Shown()[0].kind, kHfcAlertNote);
  EXPECT_EQ(view.Shown()[1].text, std::string(255, 'x'));
  EXPECT_EQ(view.Shown()[2].text, "");
}

// On a plug-in's message thread, a question stands (as the alert window does it: a modal hold in a nested run) while
// the host writes; its view answers once the write is kept. A question the user's action asked, answered other than
// Cancel, has run the write by the time the answer comes back, so that what the answer starts comes after it; Cancel,
// an alert with one button, and a question that came on its own leave it for the loop.
class CHoldingAlertView : public IHfcAlertView {
public:
  CHoldingAlertView(CMessageThread& thread, int answer) : m_thread(thread), m_answer(answer) {}
  int RunAlert(const tagHfcAlert&) override {
    const CMessageThread::CModalHold hold;
    bool kept = false;
    m_thread.PostHostCall([this] { ++writes; }, CMessageThread::EHostCall::kModel, [&kept] { kept = true; });
    RunLoop::Current()->RunUntil([&kept] { return kept; });
    return m_answer;
  }
  std::atomic<int> writes{0};

private:
  CMessageThread& m_thread;
  const int m_answer;
};

TEST(Alerts, AConfirmedQuestionRunsTheHostsWritesKeptUnderItBeforeItsAnswerReturns) {
  const struct {
    const char* name;
    long buttons;
    int answer;
    bool unasked;
    int expected;  // the answer returned
    bool ranAtAnswer;
  } rows[] = {
      {"OK", 1, kHfcAlertDefault, false, kHfcAlertDefault, true},
      {"Yes", 2, kHfcAlertDefault, false, kHfcAlertDefault, true},
      {"the third button", 3, kHfcAlertOther, false, kHfcAlertOther, true},
      {"Cancel", 1, kHfcAlertCancel, false, kHfcAlertCancel, false},
      {"an alert's only button", 0, kHfcAlertDefault, false, kHfcAlertDefault, false},
      {"OK to a question that came on its own", 1, kHfcAlertDefault, true, kHfcAlertDefault, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CMessageThread messages;
    CHoldingAlertView view(messages, row.answer);
    std::promise<std::pair<int, int>> answered;  // the answer, and the writes run when it came back
    auto result = answered.get_future();
    messages.Post([&] {
      IHfcAlertView* previous = HfcSetAlertView(&view);
      std::optional<CHfcUnaskedAlerts> unasked;
      if (row.unasked) unasked.emplace();
      const int answer = HfcMessageBox("Sure?", "J7 Editor", row.buttons, 2);
      answered.set_value({answer, view.writes.load()});
      HfcSetAlertView(previous);
    });
    ASSERT_EQ(result.wait_for(std::chrono::minutes(2)), std::future_status::ready) << "the question never returned";
    const auto [answer, writes] = result.get();
    EXPECT_EQ(answer, row.expected);
    EXPECT_EQ(writes, row.ranAtAnswer ? 1 : 0) << "the kept write's run at the answer";
    // Left for the loop, it runs all the same, once.
    std::promise<int> drained;
    auto after = drained.get_future();
    messages.Post([&] { drained.set_value(view.writes.load()); });
    ASSERT_EQ(after.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    EXPECT_EQ(after.get(), 1) << "the kept write did not run once";
  }
}

}  // namespace
