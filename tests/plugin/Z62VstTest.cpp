// The plug-in object in process, with fake parts: entry refusals, identity answers of both
// builds, host detection, start-up and shutdown orders and threads, and the main-thread events.

#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using Names = std::vector<std::string>;

TEST_F(PluginObject, EntryRefusesWithoutAUsableHost) {
  // A null callback is refused before the parts are touched: the log is read only after both
  // refusals, so its being empty covers this call as well as the next.
  EXPECT_EQ(Z62VstPluginMain(nullptr, kJ7EditorIdentity, parts), nullptr);
  host.vstVersion = 0;
  // Open hands back an owning pointer, so an effect made here would be closed again at the end of
  // the statement. That is why the last check of this test can open one without keeping it.
  EXPECT_EQ(Open().get(), nullptr);
  EXPECT_TRUE(parts.log.Names().empty()) << "nothing is made for a refused host";
  host.vstVersion = 2400;
  EXPECT_NE(Open().get(), nullptr);
}

TEST_F(PluginObject, IdentityOfBothBuilds) {
  struct Row {
    const SZ62VstIdentity* identity;
    const char* name;
    int32_t uniqueId;
    int32_t inputs, outputs;
    int32_t category;
    bool synth;
  };
  // The expected values are written out as literals rather than read from the identity records, so
  // a change to a record shows up here.
  for (const Row& row : {Row{&kJ7EditorIdentity, "J7Editor", VstFourCC('V', 'J', '7', 'E'), 0, 6, 2, true},
                         Row{&kJ7FxIdentity, "J7Fx", VstFourCC('V', 'J', '7', 'F'), 2, 2, 1, false}}) {
    // The plug-in is closed at the end of the loop body. It has to be gone before the next row,
    // because a second instance would be refused while this one lives.
    PluginPtr plugin = Open(*row.identity);
    AEffect* e = plugin.get();
    ASSERT_NE(e, nullptr) << row.name;
    EXPECT_EQ(Text(e, effGetEffectName), row.name);
    EXPECT_EQ(Text(e, effGetVendorString), "VELD");
    EXPECT_EQ(Text(e, effGetProductString), row.name);
    EXPECT_EQ(e->dispatcher(e, effGetVendorVersion, 0, 0, nullptr, 0), 0x01060000);
    EXPECT_EQ(e->dispatcher(e, effGetPlugCategory, 0, 0, nullptr, 0), row.category);
    EXPECT_EQ(e->dispatcher(e, effKeysRequired, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(e->dispatcher(e, effVendorSpecific, 1, 2, nullptr, 0), 0);
    EXPECT_EQ(e->uniqueID, row.uniqueId);
    EXPECT_EQ(e->numInputs, row.inputs);
    EXPECT_EQ(e->numOutputs, row.outputs);
    EXPECT_EQ(e->numPrograms, 128);
    EXPECT_EQ(e->numParams, 16);
    // The flags are compared as a whole word, so an extra flag fails as surely as a missing one;
    // the two builds differ only in effFlagsIsSynth.
    int32_t expectedFlags = effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks |
                            (row.synth ? effFlagsIsSynth : 0);
    EXPECT_EQ(e->flags, expectedFlags);
    EXPECT_EQ(ObjectOf(e)->IsInst(), row.synth);
    // No output channel has been set yet, and -1 is the answer until SetAudioOutCh is called.
    EXPECT_EQ(ObjectOf(e)->GetAudioOutCh(), -1);
  }
}

TEST_F(PluginObject, InsideTheStandaloneHostBothBuildsAnswerOneProductString) {
  for (const SZ62VstIdentity* identity : {&kJ7EditorIdentity, &kJ7FxIdentity}) {
    // The product name is the build's own effect name plus "Host", giving "J7EditorHost" and
    // "J7FxHost". Each build recognises its own host name, yet both then answer the same text,
    // with a space, in place of their effect name.
    host.product = std::string(identity->effectName) + "Host";
    PluginPtr plugin = Open(*identity);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(Text(plugin.get(), effGetProductString), "J7 Editor");
    EXPECT_TRUE(ObjectOf(plugin.get())->IsHostStandalone());
  }
}

TEST_F(PluginObject, CanDoAnswersExactlyTheListedWords) {
  PluginPtr plugin = Open();
  AEffect* e = plugin.get();
  struct Row {
    const char* text;
    intptr_t answer;
  };
  // The comparison is exact and case sensitive: "receiveVstMidiEvents" fails for one extra letter
  // and "z6200" for its case. Empty and null texts answer 0 instead of being matched or read.
  for (const Row& row :
       {Row{"Z6200", 1}, Row{"sendVstEvents", 1}, Row{"sendVstMidiEvent", 1}, Row{"receiveVstEvents", 1},
        Row{"receiveVstMidiEvent", 1}, Row{"receiveVstTimeInfo", 1}, Row{"sendVstTimeInfo", 0},
        Row{"receiveVstMidiEvents", 0}, Row{"z6200", 0}, Row{"", 0}, Row{nullptr, 0}})
    EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, const_cast<char*>(row.text), 0), row.answer)
        << (row.text ? row.text : "(null)");
}

TEST_F(PluginObject, PinPropertiesPerBuild) {
  struct Row {
    const SZ62VstIdentity* identity;
    int32_t opcode;
    int32_t index;
    intptr_t answer;
    int32_t flags;
  };
  // The editor build has outputs 0 to 5, so 6 and -1 lie just outside on either side, and it has
  // no inputs, so input 0 is already refused. The effect build has two of each, which makes input
  // 2 its first refused index.
  const Row rows[] = {
      {&kJ7EditorIdentity, effGetOutputProperties, 0, 1, 3},   {&kJ7EditorIdentity, effGetOutputProperties, 1, 1, 3},
      {&kJ7EditorIdentity, effGetOutputProperties, 5, 1, 1},   {&kJ7EditorIdentity, effGetOutputProperties, 6, 0, -1},
      {&kJ7EditorIdentity, effGetOutputProperties, -1, 0, -1}, {&kJ7EditorIdentity, effGetInputProperties, 0, 0, -1},
      {&kJ7FxIdentity, effGetInputProperties, 0, 1, 3},        {&kJ7FxIdentity, effGetInputProperties, 1, 1, 3},
      {&kJ7FxIdentity, effGetInputProperties, 2, 0, -1},       {&kJ7FxIdentity, effGetOutputProperties, 1, 1, 3},
  };
  for (const Row& row : rows) {
    PluginPtr plugin = Open(*row.identity);
    VstPinProperties pin{};
    // The values -1 and 77 are preset so that an untouched field can be told from a written one: a
    // refused index must leave flags at -1, which is what the refused rows expect.
    pin.flags = -1;
    pin.arrangementType = 77;
    EXPECT_EQ(plugin->dispatcher(plugin.get(), row.opcode, row.index, 0, &pin, 0), row.answer)
        << row.identity->effectName << " " << row.opcode << " " << row.index;
    EXPECT_EQ(pin.flags, row.flags);
    EXPECT_EQ(pin.arrangementType, 77) << "other fields stay as they are";
    // The record starts zeroed, so an empty label means that a refused call wrote nothing there.
    EXPECT_STREQ(pin.label, row.answer ? row.identity->effectName : "");
    EXPECT_EQ(plugin->dispatcher(plugin.get(), row.opcode, row.index, 0, nullptr, 0), row.answer)
        << "a missing record changes nothing about the answer";
  }
}

TEST_F(PluginObject, EffectNameIsCutAtThirtyOneCharacters) {
  // The name has 40 characters, so the expected text is its first 31, ending in "charact", with
  // the terminator at index 31.
  const SZ62VstIdentity longName{false, 2, 2, 1, "An effect name of forty characters long!"};
  PluginPtr plugin = Open(longName);
  char buffer[64];
  // With the buffer full of 'x', the string can only end after 31 characters if the terminator is
  // really written.
  std::memset(buffer, 'x', sizeof buffer);
  plugin->dispatcher(plugin.get(), effGetEffectName, 0, 0, buffer, 0);
  EXPECT_EQ(std::string(buffer), std::string(longName.effectName, 31));
  EXPECT_EQ(buffer[32], 'x') << "nothing written past index 31";
}

TEST_F(PluginObject, HostDetection) {
  struct Row {
    const char* product;
    int32_t vendorVersion;
    int32_t setChunkBase;
    bool standalone, au, rtas;
  };
  // The set-chunk base for Cubase VST turns from 1 to 2 at vendor version 8200, while Ableton Live
  // gets 2 whatever its version. "Cubase VST Live" at version 100 could fit both names and must
  // give 1. The wrapper names are compared whole and against the opened build's own name, so
  // "J7EditorRTASx" and "J7FxAU" match nothing.
  const Row rows[] = {
      {"Cubase VST 5.1", 8200, 2, false, false, false},
      {"Cubase VST 5.1", 8199, 1, false, false, false},
      {"Ableton Live", 0, 2, false, false, false},
      {"Ableton Live", 123456, 2, false, false, false},
      {"Cubase VST Live", 100, 1, false, false, false},  // the first row wins
      {"J7EditorRTAS", 0, 0, false, false, true},
      {"J7EditorAU", 0, 0, false, true, false},
      {"J7EditorHost", 0, 0, true, false, false},
      {"J7EditorRTASx", 0, 0, false, false, false},
      {"J7FxAU", 0, 0, false, false, false},
      {"", 0, 0, false, false, false},
  };
  for (const Row& row : rows) {
    // The host's answers must stand before Open, since the check is made once and its result is
    // kept for the life of the object.
    host.product = row.product;
    host.vendorVersion = row.vendorVersion;
    PluginPtr plugin = Open();
    ASSERT_NE(plugin, nullptr);
    Z62Vst* object = ObjectOf(plugin.get());
    EXPECT_EQ(object->GetSetChunkBaseCount(), row.setChunkBase) << row.product << " " << row.vendorVersion;
    EXPECT_EQ(object->GetGetChunkBaseCount(), 0);
    EXPECT_EQ(object->IsHostStandalone(), row.standalone) << row.product;
    EXPECT_EQ(object->IsHostAUWrapper(), row.au) << row.product;
    EXPECT_EQ(object->IsHostRTASWrapper(), row.rtas) << row.product;
  }
  // A missing product name gives 0 even with a version above the 8200 limit, and the get-chunk
  // base stays 0 for a host whose set-chunk base is not.
  EXPECT_EQ(Z62Vst::CheckHostSetChunkBaseCount(nullptr, 9000), 0);
  EXPECT_EQ(Z62Vst::CheckHostGetChunkBaseCount("Cubase VST", 9000), 0);
}

TEST_F(PluginObject, HostCheckRunsOnceWhileStandaloneAsksEveryTime) {
  host.product = "J7EditorAU";
  // The object is built directly, not through the entry function, so that it can be questioned
  // before Initialize.
  Z62Vst object(&FakeVstHost::Callback, kJ7EditorIdentity, parts);
  EXPECT_TRUE(object.IsHostAUWrapper());  // checks now, before Initialize
  int asked = host.Count(audioMasterGetProductString);
  // The product changes between the first check and Initialize. A second check would turn the AU
  // answer into RTAS, which the following lines rule out together with the call count.
  host.product = "J7EditorRTAS";
  ASSERT_TRUE(object.Initialize());
  EXPECT_EQ(host.Count(audioMasterGetProductString), asked) << "Initialize does not check again";
  EXPECT_TRUE(object.IsHostAUWrapper());
  EXPECT_FALSE(object.IsHostRTASWrapper());

  host.product = "J7EditorHost";
  // isStandalone asks the host anew and so follows the changed name, while IsHostStandalone still
  // answers from the result kept since the first check.
  EXPECT_TRUE(object.isStandalone());
  EXPECT_FALSE(object.IsHostStandalone());
  EXPECT_GT(host.Count(audioMasterGetProductString), asked);
}

TEST_F(PluginObject, StartUpAndShutdownInOrderOnTheMessageThread) {
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  // The connect is queued to the message thread and may not have run when Open returns, so the log
  // is complete only after settling.
  Settle(plugin.get());
  // The synthesizer gets its sinks before the editor starts, and the connect comes last, when
  // there is something to receive its notices.
  EXPECT_EQ(parts.log.Names(), (Names{"InitializeCaches", "synth created", "AdviseSink", "SetRTMIDISink",
                                      "editor Initialize", "Connect 01"}));
  std::thread::id messageThread = parts.log.ThreadOf("synth created");
  EXPECT_NE(messageThread, std::this_thread::get_id());
  for (const char* step : {"AdviseSink", "editor Initialize", "Connect 01"})
    EXPECT_EQ(parts.log.ThreadOf(step), messageThread) << step;
  // The caches are the exception: they are initialized on the thread that opens the plug-in,
  // before the synthesizer is made.
  EXPECT_EQ(parts.log.ThreadOf("InitializeCaches"), std::this_thread::get_id());

  // Editor opcodes are handed over to the message thread.
  plugin->dispatcher(plugin.get(), effEditIdle, 0, 0, nullptr, 0);
  // There is no Settle before this check, so the dispatcher call must not return until the message
  // thread has run the idle.
  EXPECT_EQ(parts.log.ThreadOf("editor idle"), messageThread);

  parts.log.Clear();
  plugin.reset();
  // The connection and both sinks go first, so no notice can reach an editor being taken down. The
  // editor lets go before the synthesizer is deleted, and the editor object itself outlives even
  // the caches.
  EXPECT_EQ(parts.log.Names(), (Names{"Disconnect", "SetRTMIDISink null", "UnadviseSink", "editor Uninitialize",
                                      "synth deleted", "UninitializeCaches", "editor deleted"}));
  // The synthesizer is deleted on the thread that created it.
  EXPECT_EQ(parts.log.ThreadOf("synth deleted"), messageThread);
}

TEST_F(PluginObject, AHostIdleIsNotHandedOverWhileTheWindowIdlesOnItsOwn) {
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  auto idles = [&] {
    const std::vector<std::string> names = parts.log.Names();
    return std::count(names.begin(), names.end(), "editor idle");
  };
  parts.editor->idlesOnItsOwn = true;
  plugin->dispatcher(plugin.get(), effEditIdle, 0, 0, nullptr, 0);
  // Settling first gives an idle that was wrongly posted the time to appear in the log before the
  // count is taken.
  Settle(plugin.get());
  EXPECT_EQ(idles(), 0) << "nothing to do: the message thread is not woken for it";
  parts.editor->idlesOnItsOwn = false;
  plugin->dispatcher(plugin.get(), effEditIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(idles(), 1);
}

TEST_F(PluginObject, ShutdownGoesOnPastAFailingStep) {
  parts.disconnectThrows = true;
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  parts.log.Clear();
  plugin.reset();
  Names names = parts.log.Names();
  // The fake logs the step before it throws, so the exception arises at the very first step of the
  // shutdown.
  EXPECT_EQ(names.front(), "Disconnect");
  for (const char* step : {"editor Uninitialize", "synth deleted", "UninitializeCaches", "editor deleted"})
    EXPECT_NE(std::find(names.begin(), names.end(), step), names.end()) << step;
  // Only one instance may exist at a time, so a new one opens only if the failed shutdown still
  // gave up its lock.
  EXPECT_NE(Open().get(), nullptr) << "the lock was released";
}

TEST_F(PluginObject, CloseDuringAModalConnectWaitsUntilItHasUnwound) {
  parts.modalConnect = true;
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());  // runs inside the connect's modal run
  parts.log.Clear();
  plugin.reset();
  // Compared with an ordinary shutdown, "Connect returned" is added between UnadviseSink and the
  // editor's Uninitialize. Disconnecting comes before the connect unwinds; taking down the editor
  // and the synthesizer must wait, because the connect is still on the message thread's stack.
  EXPECT_EQ(parts.log.Names(), (Names{"Disconnect", "SetRTMIDISink null", "UnadviseSink", "Connect returned",
                                      "editor Uninitialize", "synth deleted", "UninitializeCaches", "editor deleted"}));
}

TEST_F(PluginObject, RefusedStartUpsLeaveNothingBehind) {
  parts.cachesInitialize = false;
  EXPECT_EQ(Open().get(), nullptr);
  // When the caches fail, nothing else has been made, and the caches are not uninitialized either.
  EXPECT_EQ(parts.log.Names(), (Names{"InitializeCaches"}));

  parts.log.Clear();
  parts.cachesInitialize = true;
  // The editor is initialized after the synthesizer has been made, so this failure has something
  // to undo: the synthesizer must be deleted again and the editor object last.
  parts.editorInitializes = false;
  EXPECT_EQ(Open().get(), nullptr);
  Names names = parts.log.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "synth deleted"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Connect 01"), names.end()) << "the queued connect is dropped";
  EXPECT_EQ(names.back(), "editor deleted");

  parts.editorInitializes = true;
  EXPECT_NE(Open().get(), nullptr) << "the refused instances released the lock";
}

// Without a synthesizer there is nothing to advise or connect, so the caches are the only entry in
// the log. Without an editor the effect drops the editor flag and answers 0 to an open request.
TEST_F(PluginObject, HeadlessBuildWithoutSynthesizerStillLoads) {
  parts.withSynth = false;
  parts.withEditor = false;
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  EXPECT_FALSE(plugin->flags & effFlagsHasEditor);
  EXPECT_EQ(plugin->dispatcher(plugin.get(), effEditOpen, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(parts.log.Names(), (Names{"InitializeCaches"}));
}

TEST_F(PluginObject, OneInstanceOfEitherBuildAtATime) {
  PluginPtr editor = Open(kJ7EditorIdentity);
  ASSERT_NE(editor, nullptr);
  // Both builds share one lock, so the other build is refused just as a second copy of the same
  // one is.
  EXPECT_EQ(Open(kJ7FxIdentity).get(), nullptr);
  EXPECT_EQ(Open(kJ7EditorIdentity).get(), nullptr);
  editor.reset();
  PluginPtr fx = Open(kJ7FxIdentity);
  EXPECT_NE(fx, nullptr);
  EXPECT_EQ(Open(kJ7EditorIdentity).get(), nullptr);
}

TEST_F(PluginObject, ConnectGetsTheStandaloneFlagAndAFailureIsOneLine) {
  host.product = "J7FxHost";
  parts.connectThrows = true;
  // Capturing starts before Open because the connect runs on the message thread and may print at
  // any time from then on. Settle must come before the captured text is read, for the same reason.
  testing::internal::CaptureStdout();
  PluginPtr plugin = Open(kJ7FxIdentity);
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception at RemoteSynth::Connection()\n");
  Names names = parts.log.Names();
  // An ordinary start logs "Connect 01"; under the standalone host the first digit becomes 1. The
  // call is logged although it throws.
  EXPECT_NE(std::find(names.begin(), names.end(), "Connect 11"), names.end());
}

// Each test here starts with an open plug-in and an empty log. The base set-up has to run first,
// since it produces the start-up entries that are then cleared.
class PluginEvents : public OpenPluginObject {
protected:
  void SetUp() override {
    OpenPluginObject::SetUp();
    parts.log.Clear();
  }
};

TEST_F(PluginEvents, AudioConnectionMakesOneStreamAtTheHostRate) {
  AudioConnects();
  // The second connection finds the stream already there and adds nothing, so the list below holds
  // one set of entries.
  AudioConnects();
  EXPECT_EQ(parts.log.Names(), (Names{"CreateStream", "SetCpuLoad", "SetLatency", "prepareToPlay 44100 1024"}));
  EXPECT_EQ(parts.streamParams.synth, parts.synth);
  EXPECT_TRUE(parts.streamParams.instrument);
  EXPECT_EQ(parts.streamParams.numInputs, 0);
  EXPECT_EQ(parts.streamParams.numOutputs, 6);
  EXPECT_FALSE(parts.streamParams.standalone);

  parts.log.Clear();
  plugin.reset();
  Names names = parts.log.Names();
  // A step that is not in the log gets the position names.size(), so a missing "Disconnect",
  // "releaseResources" or "stream deleted" fails the comparison in which it stands on the left.
  auto at = [&](const char* what) { return std::find(names.begin(), names.end(), what) - names.begin(); };
  EXPECT_LT(at("Disconnect"), at("releaseResources")) << "the stream is released after the device stopped";
  EXPECT_LT(at("releaseResources"), at("stream deleted"));
  EXPECT_LT(at("stream deleted"), at("synth deleted"));
}

TEST_F(PluginEvents, StreamWithoutAnyRateIsPreparedAt48k) {
  // The host reports a rate of 0, which cannot be used, so the stream falls back to 48000. The
  // rate is set before the connection because that is when the stream is prepared.
  plugin->dispatcher(plugin.get(), effSetSampleRate, 0, 0, nullptr, 0.f);
  AudioConnects();
  Names names = parts.log.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "prepareToPlay 48000 1024"), names.end());
}

TEST_F(PluginEvents, FailingStreamIsOneLineAndALaterConnectionTriesAgain) {
  parts.streamThrows = true;
  testing::internal::CaptureStdout();
  AudioConnects();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception at COPBFWFsConvertManager()\n");
  parts.streamThrows = false;
  parts.log.Clear();
  AudioConnects();
  // A failed attempt must not count as an existing stream, or this second connection would be
  // ignored like a repeated one.
  EXPECT_EQ(parts.log.Names().front(), "CreateStream");
}

TEST_F(PluginEvents, ConversionFollowsConnectionAndUtilities) {
  // The four notices map one to one to the four switches expected below: connected enables the
  // conversion, disconnected disables it, a utility's start disables it and its end enables it
  // again.
  auto all = [&] {
    Notify([](auto* sink, auto* synth) {
      sink->OnRemoteSynthConnectionStateChanged(synth, true, false);
      sink->OnRemoteSynthConnectionStateChanged(synth, false, true);
      sink->OnRemoteSynthBeginUIUtility(synth);
      sink->OnRemoteSynthEndUIUtility(synth, true);
    });
  };
  all();
  EXPECT_TRUE(parts.log.Names().empty()) << "nothing to switch without a stream";
  AudioConnects();
  parts.log.Clear();
  all();
  EXPECT_EQ(parts.log.Names(), (Names{"EnableFsConv", "DisableFsConv", "DisableFsConv", "EnableFsConv"}));
}

// The host hears of the mode a save carries (an edit mode saves as its play mode, the global mode not at all), not of
// a move between a mode's play and edit pages.
TEST_F(PluginEvents, ModeChangesResetTheBankSelectMemoryAndTellTheHostOfTheSavedMode) {
  struct Row {
    int mode;
    int virtualMode;  // the last sound mode, which a save carries
    bool told;
    bool entry0Reset;
    bool othersReset;
  };
  // The rows run in this order on one plug-in, so each depends on those before it. Going 2, 3, 2
  // tells the host once, at the first 2, because the saved mode stays 2; the return still resets
  // entry 0. Mode 4 resets the other entries too, and mode 5 keeps 4 as the saved mode, so nothing
  // is told.
  for (const Row& row : {Row{0, 0, true, true, false}, Row{1, 1, false, false, false}, Row{2, 2, true, true, false},
                         Row{3, 3, false, false, false}, Row{2, 2, false, true, false}, Row{4, 4, true, true, true},
                         Row{5, 4, false, false, false}}) {
    // All entries are refilled with 0 and 8 for each row, so a reset, which shows as 0xFF in both
    // bytes, cannot be left over from an earlier row.
    for (int entry = 0; entry < Z62Vst::kNumBankSelects; ++entry) object->SetBankSelect(entry, {0, 8});
    int displays = host.Count(audioMasterUpdateDisplay);
    // The saved mode has to be in place before the notice is sent.
    synth->virtualMode = row.virtualMode;
    Notify([&](auto* sink, auto* synth) { sink->OnRemoteSynthModeChanged(synth, row.mode); });
    EXPECT_EQ(host.Count(audioMasterUpdateDisplay), displays + (row.told ? 1 : 0)) << row.mode;
    EXPECT_EQ(object->GetBankSelect(0).msb, row.entry0Reset ? 0xFF : 0) << row.mode;
    EXPECT_EQ(object->GetBankSelect(0).lsb, row.entry0Reset ? 0xFF : 8) << row.mode;
    EXPECT_EQ(object->GetBankSelect(15).msb, row.othersReset ? 0xFF : 0) << row.mode;
  }
}

TEST_F(PluginEvents, DisplayRefreshesAndSinkSettings) {
  int displays = host.Count(audioMasterUpdateDisplay);
  // The remote synthesizer's one notice of its writes tells the host (the fake's stamp is never known); the kind of
  // the current program changed is such a write, told by that notice, not by its own.
  Notify([](auto* sink, auto* synth) {
    sink->OnRemoteSynthProgOSCModeChanged(synth, 3);
    sink->OnRemoteSynthSavedStateMayHaveChanged(synth);
    sink->OnRemoteSynthAuditionStateChanged(synth, true);
    sink->OnRemoteSynthSeqStateChanged(synth, true);
  });
  // Four notices give one display update; the audition and sequencer notices add none.
  EXPECT_EQ(host.Count(audioMasterUpdateDisplay), displays + 1);
  // The setters run on the message thread, and the values are read right afterwards, so the call
  // must have finished by the time it returns.
  object->RunOnMessageThread([&] {
    object->SetAudioOutCh(3);
    object->SetMIDIOUTtoDAW(true);
    object->SetMode(4);
  });
  EXPECT_EQ(object->GetAudioOutCh(), 3);
  EXPECT_TRUE(object->GetMIDIOUTtoDAW());
  EXPECT_EQ(object->GetMode(), 4);
  // GetMode reads the synthesizer's mode and keeps the low byte: 0x302 & 0xFF is 2.
  parts.synth->mode = 0x302;
  EXPECT_EQ(object->GetMode(), 2) << "the low byte";
}

TEST_F(PluginObject, HundredOpenCloseCycles) {
  for (int cycle = 0; cycle < 100; ++cycle) {
    // Even cycles open the editor build and odd ones the effect build, so each close must release
    // the shared lock for the other. With the settling on every third cycle, both builds are
    // closed in both states: 0 and 3 settled, 2 and 1 not.
    PluginPtr plugin = Open(cycle % 2 ? kJ7FxIdentity : kJ7EditorIdentity);
    ASSERT_NE(plugin, nullptr) << cycle;
    if (cycle % 3 == 0) Settle(plugin.get());  // sometimes the connect has run, sometimes it is still queued
  }
}

}  // namespace
