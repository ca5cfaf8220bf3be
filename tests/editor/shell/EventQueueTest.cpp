// The page event queue: what each notification replays as, the collapse of runs, the records that
// never replay, posts made during a replay, a hidden page's repeats kept once, and posts from
// another thread while the main thread replays.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/shell/XERemoteSynthEventHandler.h"

namespace Z6200::test {
namespace {

using Trace = std::vector<std::string>;

// Every replay as "<operation> <object> <arguments>"; the objects are named A, B (sections) and S
// (the synthesizer).
class RecordingHandler : public XERemoteSynthEventHandler {
public:
  void OnIdleRemoteSynthConnectionStateChanged(IRemoteSynth* s, bool a, bool b) override {
    Add("connection", s, {a, b});
  }
  // The first and last fields do not come through unchanged: the rows below post 5, 7, 3 and
  // expect 1 7 0, then post 0, 2, 4 and expect 0 2 0.
  void OnIdleRemoteSynthExtCtlStateChanged(IRemoteSynth* s, const EXTCTLSTATE& e) override {
    Add("extctl", s, {e.active, e.state, e.clock});
  }
  void OnIdleRemoteSynthMasterVolumeChanged(IRemoteSynth* s, unsigned v) override {
    Add("volume", s, {static_cast<int>(v)});
  }
  void OnIdleRemoteSynthModeChanged(IRemoteSynth* s, int m) override { Add("mode", s, {m}); }
  void OnIdleRemoteSynthProgOSCModeChanged(IRemoteSynth* s, int m) override { Add("osc", s, {m}); }
  void OnIdleRemoteSynthCurSoundChanged(IRemoteSynth* s, const SOUNDINDEX& i) override {
    Add("cursound", s, {i.bank, i.number});
  }
  void OnIdleRemoteSynthBankListChanged(IRemoteSynth* s, eMode m, const SOUNDINDEX& i) override {
    Add("banklist", s, {m, i.bank, i.number});
  }
  void OnIdleRemoteSynthAuditionStateChanged(IRemoteSynth* s, bool on) override { Add("audition", s, {on}); }
  void OnIdleRemoteSynthMIDIBroken(IRemoteSynth* s) override { Add("broken", s, {}); }
  void OnIdleRemoteSynthSeqStateChanged(IRemoteSynth* s, bool on) override { Add("seq", s, {on}); }
  void OnIdleRemoteSynthAudioConnectionStateChanged(IRemoteSynth* s, bool on) override { Add("audio", s, {on}); }
  void OnIdleRemoteSynthPLEXAUserGEChanged(IRemoteSynth* s, int v) override { Add("userge", s, {v}); }
  void OnIdleRemoteSynthPCMVersionChanged(IRemoteSynth* s, int v) override { Add("pcm", s, {v}); }
  void OnIdleSectionReinitialized(ISection* s) override { Add("reinit", s, {}); }
  void OnIdleSectionParamPropsChanged(ISection* s, int id) override { Add("props", s, {id}); }
  void OnIdleSectionParamChanged(ISection* s, int id) override {
    Add("param", s, {id});
    // The hook runs inside ProcessEventQueue, after the record is in the trace, so a test can post
    // while a replay is under way. It is optional, and calling an empty std::function would throw.
    if (onParam) onParam(id);
  }

  Trace trace;
  std::function<void(int)> onParam;

private:
  void Add(const char* what, const void* object, std::initializer_list<int> args) {
    std::string text = std::string(what) + " " + Name(object);
    for (int a : args) text += " " + std::to_string(a);
    trace.push_back(text);
  }
  static std::string Name(const void* object);
};

// Stand-ins for the notifying objects: only their addresses travel through the queue.
char objects[3];
// Neither this pointer nor the two below may be dereferenced: no object of these types lies behind
// them. Separate array elements give distinct addresses, which is what Name relies on.
IRemoteSynth* const S = reinterpret_cast<IRemoteSynth*>(&objects[0]);
ISection* const A = reinterpret_cast<ISection*>(&objects[1]);
ISection* const B = reinterpret_cast<ISection*>(&objects[2]);

// An address that matches none of the three becomes "?", so the comparison with the expected trace
// fails.
std::string RecordingHandler::Name(const void* object) {
  return object == S ? "S" : object == A ? "A" : object == B ? "B" : "?";
}

Trace Replay(RecordingHandler& handler) {
  handler.trace.clear();
  handler.ProcessEventQueue();
  return handler.trace;
}

TEST(PageEventQueue, EachNotificationReplaysThroughItsOwnOperation) {
  struct Row {
    std::function<void(XERemoteSynthEventHandler&)> notify;
    const char* replay;  // null: never replayed
  };
  const Row rows[] = {
      {[](auto& h) { h.OnRemoteSynthConnectionStateChanged(S, true, false); }, "connection S 1 0"},
      {[](auto& h) {
         h.OnRemoteSynthExtCtlStateChanged(S, EXTCTLSTATE{5, 7, 3});
       },
       "extctl S 1 7 0"},
      {[](auto& h) {
         h.OnRemoteSynthExtCtlStateChanged(S, EXTCTLSTATE{0, 2, 4});
       },
       "extctl S 0 2 0"},
      {[](auto& h) { h.OnRemoteSynthMasterVolumeChanged(S, 99); }, "volume S 99"},
      {[](auto& h) { h.OnRemoteSynthModeChanged(S, 6); }, "mode S 6"},
      {[](auto& h) {
         h.OnRemoteSynthCurSoundChanged(S, SOUNDINDEX{17, 127});
       },
       "cursound S 17 127"},
      {[](auto& h) {
         h.OnRemoteSynthBankListChanged(S, eMode(2), SOUNDINDEX{3, 4});
       },
       "banklist S 2 3 4"},
      {[](auto& h) { h.OnRemoteSynthAuditionStateChanged(S, true); }, "audition S 1"},
      {[](auto& h) { h.OnRemoteSynthMIDIBroken(S); }, "broken S"},
      {[](auto& h) { h.OnRemoteSynthProgOSCModeChanged(S, 3); }, "osc S 3"},
      {[](auto& h) { h.OnRemoteSynthBeginUIUtility(S); }, nullptr},
      {[](auto& h) { h.OnRemoteSynthEndUIUtility(S, true); }, nullptr},
      {[](auto& h) { h.OnRemoteSynthSeqStateChanged(S, true); }, "seq S 1"},
      {[](auto& h) { h.OnRemoteSynthAudioConnectionStateChanged(S, false); }, "audio S 0"},
      {[](auto& h) { h.OnRemoteSynthPLEXAUserGEChanged(S, 2200); }, "userge S 2200"},
      {[](auto& h) { h.OnRemoteSynthPCMVersionChanged(S, 1); }, "pcm S 1"},
      {[](auto& h) { h.OnSectionReinitialized(A); }, "reinit A"},
      {[](auto& h) { h.OnSectionParamPropsChanged(B, -5); }, "props B -5"},
      {[](auto& h) { static_cast<ISectionSink&>(h).OnSectionParamChanged(A, 0x1100); }, "param A 4352"},
      {[](auto& h) { h.PostEvent(18, 0, 1, 2, 3); }, nullptr},
      {[](auto& h) { h.PostEvent(-1, 0, 1, 2, 3); }, nullptr},
  };
  // The rows share one handler, so a record left over from one row would show up in the next row's
  // trace. This also checks that a row expecting null does not surface later.
  RecordingHandler handler;
  for (const Row& row : rows) {
    row.notify(handler);
    EXPECT_EQ(Replay(handler), row.replay ? Trace{row.replay} : Trace{});
  }
}

TEST(PageEventQueue, OnlyAdjacentCurrentSoundOrReinitialisationRecordsCollapseToTheLast) {
  RecordingHandler h;
  h.OnRemoteSynthCurSoundChanged(S, {0, 1});
  // This record is adjacent to the one before it, so {0, 2} takes the place of {0, 1}. The
  // parameter change that follows ends the run, and {0, 3} replays on its own.
  h.OnRemoteSynthCurSoundChanged(S, {0, 2});
  h.OnSectionParamChanged(A, 7);
  h.OnRemoteSynthCurSoundChanged(S, {0, 3});
  EXPECT_EQ(Replay(h), (Trace{"cursound S 0 2", "param A 7", "cursound S 0 3"}));

  h.OnSectionReinitialized(A);
  // The section plays no part in the collapse: A, B, A in a row leave just the last, and B's
  // reinitialisation is not replayed.
  h.OnSectionReinitialized(B);
  h.OnSectionReinitialized(A);
  EXPECT_EQ(Replay(h), (Trace{"reinit A"}));

  // Other types never collapse; the begin and end of a utility stay queued and break no run.
  h.OnRemoteSynthMasterVolumeChanged(S, 1);
  h.OnRemoteSynthMasterVolumeChanged(S, 2);
  h.OnRemoteSynthCurSoundChanged(S, {1, 1});
  // This record leaves no trace of its own, yet it sits between the two current-sound records, so
  // they are not adjacent and both 1 1 and 1 2 are expected.
  h.OnRemoteSynthBeginUIUtility(S);
  h.OnRemoteSynthCurSoundChanged(S, {1, 2});
  EXPECT_EQ(Replay(h), (Trace{"volume S 1", "volume S 2", "cursound S 1 1", "cursound S 1 2"}));
  EXPECT_EQ(Replay(h), Trace{});
}

TEST(PageEventQueue, ARecordPostedByAReplayIsReplayedInTheSameCall) {
  RecordingHandler h;
  h.OnSectionParamChanged(A, 1);
  h.OnRemoteSynthModeChanged(S, 2);
  // The first replay writes: its section notifies at once, for another parameter and for the one
  // replaying now, which is no longer waiting and so is queued again.
  h.onParam = [&, first = true](int id) mutable {
    if (id == 1 && first) {
      // Records posted during a replay run in the same call, so without this flag the repeated A 1
      // would post itself again each time and ProcessEventQueue would not return. The lambda is
      // mutable, so the flag keeps its value between calls.
      first = false;
      h.OnSectionParamChanged(B, 2);
      h.OnSectionParamChanged(A, 1);
    }
  };
  // New records join at the back: mode S 2 was already waiting, so it comes before B 2 and the
  // second A 1.
  EXPECT_EQ(Replay(h), (Trace{"param A 1", "mode S 2", "param B 2", "param A 1"}));
}

TEST(PageEventQueue, AHiddenPageKeepsOneRecordPerWaitingParameterAndEverythingElseInOrder) {
  RecordingHandler h;
  // Hours of traffic on a hidden page: the same parameters over and over.
  for (int round = 0; round < 10000; ++round) {
    // A waiting record is matched by section, id and kind together, so A 5, A 6, B 5 and the props
    // of A 5 stay apart. Of 40002 posts, six records remain.
    h.OnSectionParamChanged(A, 5);
    h.OnSectionParamChanged(A, 6);
    h.OnSectionParamChanged(B, 5);
    h.OnSectionParamPropsChanged(A, 5);
    if (round == 3) h.OnRemoteSynthMasterVolumeChanged(S, 10);
    if (round == 7) h.OnRemoteSynthMasterVolumeChanged(S, 11);
  }
  // A repeat leaves the first record where it stands, so the four from round 0 come before the
  // volumes of rounds 3 and 7. The two volumes are not merged.
  EXPECT_EQ(Replay(h), (Trace{"param A 5", "param A 6", "param B 5", "props A 5", "volume S 10", "volume S 11"}));
  // Replayed records wait no longer: the next change is queued again.
  h.OnSectionParamChanged(A, 5);
  EXPECT_EQ(Replay(h), (Trace{"param A 5"}));
}

TEST(PageEventQueue, PostsFromAnotherThreadWhileTheMainThreadReplaysAreEachReplayedOnceInOrder) {
  RecordingHandler h;
  constexpr int kCount = 20000;
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i) {
      h.OnRemoteSynthMasterVolumeChanged(S, static_cast<unsigned>(i));
      h.OnSectionParamChanged(A, i % 7);
    }
    // This is set after the last post, so the main loop may end with records still queued; the
    // replay after the join picks those up.
    done = true;
  });
  Trace all;
  while (!done.load()) {
    h.trace.clear();
    h.ProcessEventQueue();
    all.insert(all.end(), h.trace.begin(), h.trace.end());
  }
  // Joining before the last replay guarantees that no post comes after it. Destroying a
  // std::thread that is still joinable would also end the program.
  poster.join();
  h.trace.clear();
  h.ProcessEventQueue();
  all.insert(all.end(), h.trace.begin(), h.trace.end());

  int expected = 0;
  for (const std::string& record : all) {
    // Parameter records are skipped because their number depends on timing: one posted while its
    // twin waits is dropped. Volumes are not merged, so their numbers must run 0, 1, 2 without a
    // gap or a repeat.
    if (record.rfind("volume", 0) == 0) {
      EXPECT_EQ(record, "volume S " + std::to_string(expected++));
    }
  }
  // Records lost at the very end would cause no mismatch in the loop, so the total is checked as
  // well.
  EXPECT_EQ(expected, kCount);
}

}  // namespace
}  // namespace Z6200::test
