// The VST 2 base classes: the record they hand the host, how each opcode reaches the object,
// what the host calls answer, and the number texts.

#include "plugin/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A host callback whose answers a test sets; records every call.
struct FakeHost {
  struct Call {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
  };
  // Kept in call order, so a test can check both which calls were made and their sequence.
  std::vector<Call> calls;
  std::function<intptr_t(int32_t opcode)> answer = [](int32_t) { return 0; };

  // The host calls back through a plain function pointer that carries no state, so the fake is
  // found through this static. It must point to a live FakeHost before a probe makes a host call,
  // because Callback uses it unchecked.
  static FakeHost* current;
  static intptr_t Callback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt) {
    current->calls.push_back({opcode, index, value, opt});
    return current->answer(opcode);
  }
};
FakeHost* FakeHost::current = nullptr;

// Records which virtual operation each opcode reached, with its arguments.
struct Probe : AudioEffectX {
  // Only the overrides that call Log show up here; getVu, keysRequired and canDo answer from the
  // fields below and leave no entry.
  std::vector<std::string> log;
  float vu = 0;
  bool keys = true;
  int32_t canDoAnswer = 0;
  // Points into the test's own frame, so the destructor's mark can still be read once the probe is
  // gone.
  bool* deleted = nullptr;

  // The 128 programs set the bound that the effSetProgram rows test: 127 is the last one accepted.
  explicit Probe(audioMasterCallback cb = nullptr) : AudioEffectX(cb, 128, 16) {}
  ~Probe() override {
    if (deleted) *deleted = true;
  }
  void Log(const std::string& text) { log.push_back(text); }

  void open() override { Log("open"); }
  void close() override { Log("close"); }
  void suspend() override { Log("suspend"); }
  void resume() override { Log("resume"); }
  void setProgram(int32_t program) override { Log("setProgram " + std::to_string(program)); }
  float getVu() override { return vu; }
  bool keysRequired() override { return keys; }
  void inputConnected(int32_t index, bool state) override {
    Log("inputConnected " + std::to_string(index) + " " + std::to_string(state));
  }
  void outputConnected(int32_t index, bool state) override {
    Log("outputConnected " + std::to_string(index) + " " + std::to_string(state));
  }
  void setBlockSizeAndSampleRate(int32_t block, float rate) override {
    Log("setBlockSizeAndSampleRate " + std::to_string(block) + " " + std::to_string(int(rate)));
  }
  // The 9 is arbitrary; it only has to come back unchanged as the dispatcher's answer.
  int32_t getChunk(void**, bool preset) override {
    Log("getChunk " + std::to_string(preset));
    return 9;
  }
  int32_t setChunk(void*, int32_t size, bool preset) override {
    Log("setChunk " + std::to_string(size) + " " + std::to_string(preset));
    return 1;
  }
  int32_t canDo(char*) override { return canDoAnswer; }
};

// Resume as the base class does it, on a probe that reports its canDo answer.
struct ResumeProbe : Probe {
  using Probe::Probe;
  // Probe's override merely logs, which would hide the base class's request for MIDI, so this one
  // goes back to the base.
  void resume() override { AudioEffectX::resume(); }
};

struct ProbeEditor : AEffEditor {
  std::vector<std::string>* log;
  ProbeEditor(AudioEffect* effect, std::vector<std::string>* l) : AEffEditor(effect), log(l) {}
  bool getRect(ERect** rect) override {
    // Static, because the caller keeps the pointer after getRect has returned. The fourth number
    // is the right edge, 200.
    static ERect r{0, 0, 100, 200};
    *rect = &r;
    return true;
  }
  // Answers 7 so that the test can tell this result from the 0 given when nothing handles the key.
  // Key-up is not overridden and stays with the base editor.
  int32_t onKeyDown(VstKeyCode& key) override {
    log->push_back("keyDown " + std::to_string(key.character) + " " + std::to_string(key.virt) + " " +
                   std::to_string(key.modifier));
    return 7;
  }
  int32_t setKnobMode(int32_t mode) override {
    log->push_back("knobMode " + std::to_string(mode));
    return 0;
  }
};

TEST(VstBaseClasses, ConstructorFillsTheRecordAsHostsExpectIt) {
  Probe probe;
  AEffect* e = probe.getAeffect();
  EXPECT_EQ(e->magic, VstFourCC('V', 's', 't', 'P'));
  EXPECT_EQ(e->numPrograms, 128);
  EXPECT_EQ(e->numParams, 16);
  EXPECT_EQ(e->numInputs, 1);
  EXPECT_EQ(e->numOutputs, 2);
  // Compared as a whole, so a new effect may have no other flag set.
  EXPECT_EQ(e->flags, effFlagsCanReplacing);
  EXPECT_EQ(e->ioRatio, 1.f);
  EXPECT_EQ(e->object, &probe);
  EXPECT_EQ(e->uniqueID, VstFourCC('N', 'o', 'E', 'f'));
  EXPECT_EQ(e->version, 1);
  EXPECT_EQ(e->initialDelay, 0);
  EXPECT_EQ(probe.getSampleRate(), 44100.f);
  EXPECT_EQ(probe.getBlockSize(), 1024);
  EXPECT_EQ(probe.getProgram(), 0);
}

TEST(VstBaseClasses, FlagSettersSetAndClearTheirBit) {
  struct Row {
    std::function<void(Probe&, bool)> set;
    int32_t bit;
  };
  // The bits are plain numbers, which checks the setters against the values a host sees and not
  // against the header's own constants. Bit 1 has no row because setEditor sets it, as checked at
  // the end.
  const Row rows[] = {
      {[](Probe& p, bool on) { p.hasClip(on); }, 2},
      {[](Probe& p, bool on) { p.hasVu(on); }, 4},
      {[](Probe& p, bool on) { p.canMono(on); }, 8},
      {[](Probe& p, bool on) { p.canProcessReplacing(on); }, 16},
      {[](Probe& p, bool on) { p.programsAreChunks(on); }, 32},
      {[](Probe& p, bool on) { p.isSynth(on); }, 256},
      {[](Probe& p, bool on) { p.noTail(on); }, 512},
      {[](Probe& p, bool on) { p.wantAsyncOperation(on); }, 1024},
      {[](Probe& p, bool on) { p.hasExternalBuffer(on); }, 2048},
      {[](Probe& p, bool on) { p.canDoubleReplacing(on); }, 4096},
  };
  // A new probe starts with flag 16 set. For bit 2 the flags go 16, 18, 16; for bit 16 setting
  // changes nothing and clearing leaves 0.
  for (const Row& row : rows) {
    Probe probe;
    int32_t before = probe.getAeffect()->flags;
    row.set(probe, true);
    EXPECT_EQ(probe.getAeffect()->flags, before | row.bit) << row.bit;
    row.set(probe, false);
    EXPECT_EQ(probe.getAeffect()->flags, before & ~row.bit) << row.bit;
  }
  Probe probe;
  probe.setEditor(new AEffEditor(&probe));
  EXPECT_TRUE(probe.getAeffect()->flags & effFlagsHasEditor);
}

TEST(VstBaseClasses, OpcodesReachTheirOperations) {
  struct Row {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
    intptr_t answer;
    std::vector<std::string> log;
  };
  // The rows include edge cases: programs 128 and 1000 are dropped without reaching setProgram,
  // any nonzero value such as -3 resumes, a connect value of 5 arrives as true, and the unknown
  // opcode 200 answers 0. For the chunk opcodes the index says whether a single preset is meant.
  const Row rows[] = {
      {effOpen, 0, 0, 0, 0, {"open"}},
      {effSetProgram, 0, 127, 0, 0, {"setProgram 127"}},
      {effSetProgram, 0, 128, 0, 0, {}},
      {effSetProgram, 0, 1000, 0, 0, {}},
      {effMainsChanged, 0, 0, 0, 0, {"suspend"}},
      {effMainsChanged, 0, 1, 0, 0, {"resume"}},
      {effMainsChanged, 0, -3, 0, 0, {"resume"}},
      {effIdentify, 0, 0, 0, VstFourCC('N', 'v', 'E', 'f'), {}},
      {effGetChunk, 1, 0, 0, 9, {"getChunk 1"}},
      {effSetChunk, 0, 33, 0, 1, {"setChunk 33 0"}},
      {effConnectInput, 1, 0, 0, 1, {"inputConnected 1 0"}},
      {effConnectOutput, 0, 5, 0, 1, {"outputConnected 0 1"}},
      {effSetBlockSizeAndSampleRate, 0, 512, 96000.f, 1, {"setBlockSizeAndSampleRate 512 96000"}},
      {effKeysRequired, 0, 0, 0, 0, {}},
      {effGetVstVersion, 0, 0, 0, 2400, {}},
      {effGetNumProgramCategories, 0, 0, 0, 1, {}},
      {effGetCurrentMidiProgram, 0, 0, 0, -1, {}},
      {effSetTotalSampleToProcess, 0, 77, 0, 77, {}},
      {effCanBeAutomated, 3, 0, 0, 1, {}},
      {effGetPlugCategory, 0, 0, 0, 0, {}},
      {effGetVendorVersion, 0, 0, 0, 0, {}},
      {200, 0, 0, 0, 0, {}},
  };
  for (const Row& row : rows) {
    // A fresh probe for each row keeps log entries from carrying over into the next comparison.
    Probe probe;
    void* chunk = nullptr;
    // Only effGetChunk gets somewhere to put a pointer; the other opcodes in the table have to
    // cope with null.
    void* ptr = row.opcode == effGetChunk ? static_cast<void*>(&chunk) : nullptr;
    EXPECT_EQ(probe.dispatcher(row.opcode, row.index, row.value, ptr, row.opt), row.answer) << row.opcode;
    EXPECT_EQ(probe.log, row.log) << row.opcode;
  }
}

TEST(VstBaseClasses, VuAndKeysRequiredAnswerTheirEncodings) {
  Probe probe;
  probe.vu = 0.5f;
  // 0.5 * 32767 is 16383.5, which becomes 16383.
  EXPECT_EQ(probe.dispatcher(effGetVu, 0, 0, nullptr, 0), 16383);  // truncated, not rounded
  probe.vu = 1.f;
  EXPECT_EQ(probe.dispatcher(effGetVu, 0, 0, nullptr, 0), 32767);
  probe.keys = false;
  // The answer is inverted: 1 means that keys are not required. With keys true, the table above
  // expects 0.
  EXPECT_EQ(probe.dispatcher(effKeysRequired, 0, 0, nullptr, 0), 1);
  // Without an argument isSynth sets the flag, and the category then follows from it: a probe
  // without the flag answers 0.
  probe.isSynth();
  EXPECT_EQ(probe.dispatcher(effGetPlugCategory, 0, 0, nullptr, 0), kPlugCategSynth);
}

TEST(VstBaseClasses, EditorOpcodesAnswerZeroWithoutAnEditor) {
  const int32_t opcodes[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 59, 60, 61};
  Probe probe;
  for (int32_t opcode : opcodes) {
    ERect* rect = nullptr;
    // effEditGetRect is the one opcode here that gets an address to write to; the rest are sent
    // null.
    EXPECT_EQ(probe.dispatcher(opcode, 1, 1, opcode == effEditGetRect ? &rect : nullptr, 0), 0) << opcode;
  }
  EXPECT_TRUE(probe.log.empty());
}

TEST(VstBaseClasses, EditorOpcodesReachTheEditor) {
  Probe probe;
  std::vector<std::string> log;
  probe.setEditor(new ProbeEditor(&probe, &log));
  ERect* rect = nullptr;
  EXPECT_EQ(probe.dispatcher(effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 200);
  // A made-up window handle. The answer stays 0 even though the editor opens, so isOpen has to
  // show that the call arrived.
  EXPECT_EQ(probe.dispatcher(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234), 0), 0);
  EXPECT_TRUE(probe.getEditor()->isOpen());
  probe.dispatcher(effEditClose, 0, 0, nullptr, 0);
  EXPECT_FALSE(probe.getEditor()->isOpen());
  // The key code: character from the index, virtual key from the value's low byte, modifier
  // from the float truncated to an integer.
  EXPECT_EQ(probe.dispatcher(effEditKeyDown, 'a', 300, nullptr, 5.9f), 7);
  // The 0 comes from the base editor, and the final comparison confirms that no log entry was
  // added.
  EXPECT_EQ(probe.dispatcher(effEditKeyUp, 'a', 1, nullptr, 0), 0);
  probe.dispatcher(effSetEditKnobMode, 0, 2, nullptr, 0);
  // 'a' is 97, 300 is 256 + 44 and so leaves 44 in its low byte, and 5.9 is cut to 5.
  EXPECT_EQ(log, (std::vector<std::string>{"keyDown 97 44 5", "knobMode 2"}));
}

TEST(VstBaseClasses, CloseThroughTheRecordDeletesTheObjectAndAnswersOne) {
  bool deleted = false;
  // Has to come from new, because effClose deletes it; a probe on the stack would be destroyed
  // twice. The record goes with the object, so e must not be used after the close.
  auto* probe = new Probe;
  probe->deleted = &deleted;
  AEffect* e = probe->getAeffect();
  EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0), 1);
  EXPECT_TRUE(deleted);
}

TEST(VstBaseClasses, HostCallsAnswerDefaultsAndStoreOnlyUsableAnswers) {
  FakeHost host;
  FakeHost::current = &host;
  Probe probe(&FakeHost::Callback);
  Probe unhosted;

  // Version 1 is the fallback both without a callback and when the host answers 0.
  EXPECT_EQ(unhosted.getMasterVersion(), 1);
  EXPECT_EQ(probe.getMasterVersion(), 1);  // host answers 0
  host.answer = [](int32_t op) { return op == audioMasterVersion ? 2400 : 0; };
  EXPECT_EQ(probe.getMasterVersion(), 2400);

  // A rate of -5 and a block size of 0 are unusable, so the constructor's 44100 and 1024 have to
  // survive.
  host.answer = [](int32_t op) { return op == audioMasterGetSampleRate ? -5 : op == audioMasterGetBlockSize ? 0 : 0; };
  EXPECT_EQ(probe.updateSampleRate(), 44100.f);
  EXPECT_EQ(probe.updateBlockSize(), 1024);
  host.answer = [](int32_t op) {
    return op == audioMasterGetSampleRate ? 96000 : op == audioMasterGetBlockSize ? 64 : 0;
  };
  EXPECT_EQ(probe.updateSampleRate(), 96000.f);
  EXPECT_EQ(probe.updateBlockSize(), 64);
  EXPECT_EQ(probe.getSampleRate(), 96000.f);

  // The answer 2 tells an exact comparison with 1 from a mere test for nonzero. The pin query is
  // the other way round: 0 means connected.
  for (intptr_t answer : {0, 1, 2}) {
    host.answer = [answer](int32_t) { return answer; };
    EXPECT_EQ(probe.sendVstEventsToHost(nullptr), answer == 1) << answer;
    EXPECT_EQ(probe.isInputConnected(0), answer == 0) << answer;
  }

  // Starts the record afresh, so that the check for no calls covers just the three operations that
  // follow.
  host.calls.clear();
  probe.setInitialDelay(512);
  EXPECT_EQ(probe.getAeffect()->initialDelay, 512);
  EXPECT_FALSE(probe.openFileSelector(nullptr));
  EXPECT_FALSE(probe.getChunkFile(nullptr));
  EXPECT_TRUE(host.calls.empty());

  // The return value does not matter here, only the arguments recorded. An output pin is asked for
  // with value 1.
  probe.isOutputConnected(3);
  probe.sizeWindow(640, 480);
  probe.setParameterAutomated(5, 0.25f);
  probe.wantEvents(1);
  // Asserted and not merely expected, because the indexing below would otherwise run past the end
  // of the list.
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0].opcode, audioMasterPinConnected);
  EXPECT_EQ(host.calls[0].index, 3);
  EXPECT_EQ(host.calls[0].value, 1);
  EXPECT_EQ(host.calls[1].opcode, audioMasterSizeWindow);
  EXPECT_EQ(host.calls[1].index, 640);
  EXPECT_EQ(host.calls[1].value, 480);
  EXPECT_EQ(host.calls[2].opcode, audioMasterAutomate);
  EXPECT_EQ(host.calls[2].index, 5);
  EXPECT_EQ(host.calls[2].opt, 0.25f);
  EXPECT_EQ(host.calls[3].opcode, audioMasterWantMidi);
  EXPECT_EQ(host.calls[3].value, 1);
  // The host is about to go out of scope. The probes are destroyed after this line, so their
  // destructors must not call it.
  FakeHost::current = nullptr;
}

TEST(VstBaseClasses, ResumeAsksForMidiOnlyForSynthsAndMidiReceivers) {
  struct Row {
    bool synth;
    int32_t canDo;
    bool asks;
  };
  // A canDo answer of -1 counts as a refusal although it is nonzero; being a synth is enough even
  // when canDo answers 0.
  for (const Row& row : {Row{false, 0, false}, Row{true, 0, true}, Row{false, 1, true}, Row{false, -1, false}}) {
    FakeHost host;
    FakeHost::current = &host;
    ResumeProbe probe(&FakeHost::Callback);
    probe.isSynth(row.synth);
    probe.canDoAnswer = row.canDo;
    probe.dispatcher(effMainsChanged, 0, 1, nullptr, 0);
    // Exactly one call must have been made, so a row that asks also fails if resuming calls the
    // host for anything else.
    bool asked = host.calls.size() == 1 && host.calls[0].opcode == audioMasterWantMidi && host.calls[0].value == 1;
    EXPECT_EQ(asked, row.asks) << row.synth << " " << row.canDo;
  }
  FakeHost::current = nullptr;
}

TEST(VstBaseClasses, NumberTexts) {
  Probe probe;
  auto text = [](auto write) {
    char buffer[32];
    // The filler makes a missing terminator visible as extra characters in the text.
    std::memset(buffer, 'x', sizeof buffer);
    write(buffer);
    return std::string(buffer);
  };
  struct IntRow {
    int32_t value;
    int32_t maxLen;
    const char* expected;
  };
  // Zero gives an empty text, and from 100000000 upwards the text is "Huge!", while the most
  // negative value is still written in full. That value is spelled as a subtraction because
  // 2147483648 alone does not fit an int. A maxLen of 3 keeps three characters, with the
  // terminator on top.
  for (const IntRow& row :
       {IntRow{1203, 16, "1203"}, IntRow{-7, 16, "-7"}, IntRow{0, 16, ""}, IntRow{99999999, 16, "99999999"},
        IntRow{100000000, 16, "Huge!"}, IntRow{-2147483647 - 1, 16, "-2147483648"}, IntRow{12345, 3, "123"}})
    EXPECT_EQ(text([&](char* b) { probe.int2string(row.value, b, row.maxLen); }), row.expected) << row.value;

  struct FloatRow {
    float value;
    const char* expected;
  };
  // The text has eight characters, minus sign and point included, or nine when the point comes
  // last, as in "12345678.". The sign costs a digit, so -10000000 is already "Huge!" while
  // 12345678 still fits. 99.9999999f is the float 100 before it is ever converted.
  for (const FloatRow& row :
       {FloatRow{1.5f, "1.500000"}, FloatRow{-2.25f, "-2.25000"}, FloatRow{0.f, "0.000000"}, FloatRow{0.7f, "0.700000"},
        FloatRow{123.456f, "123.4560"}, FloatRow{12345678.f, "12345678."}, FloatRow{99.9999999f, "100.0000"},
        FloatRow{100000000.f, "Huge!"}, FloatRow{-10000000.f, "Huge!"}, FloatRow{-9999999.f, "-9999999."},
        FloatRow{std::nanf(""), "Huge!"}})
    EXPECT_EQ(text([&](char* b) { probe.float2string(row.value, b, 24); }), row.expected) << row.value;
  EXPECT_EQ(text([&](char* b) { probe.float2string(1.5f, b, 4); }), "1.50");

  // The value is 20 * log10(x), so 10 gives 20. Zero and negative input have no logarithm and give
  // "-oo".
  for (const FloatRow& row :
       {FloatRow{0.f, "-oo"}, FloatRow{-1.f, "-oo"}, FloatRow{1.f, "0.000000"}, FloatRow{10.f, "20.00000"}})
    EXPECT_EQ(text([&](char* b) { probe.dB2string(row.value, b, 24); }), row.expected) << row.value;

  // Both conversions use the default rate of 44100: 44100 / 441 is 100 Hz, and 441 samples last 10
  // ms. Zero samples must give 0 and not a division by zero.
  EXPECT_EQ(text([&](char* b) { probe.Hz2string(0.f, b, 24); }), "0.000000");
  EXPECT_EQ(text([&](char* b) { probe.Hz2string(441.f, b, 24); }), "100.0000");
  EXPECT_EQ(text([&](char* b) { probe.ms2string(441.f, b, 24); }), "10.00000");
}

TEST(VstBaseClasses, SpeakerArrangementsAreAllocatedCopiedAndFreed) {
  Probe probe;
  VstSpeakerArrangement* first = nullptr;
  ASSERT_TRUE(probe.allocateArrangement(&first, 12));
  EXPECT_EQ(first->numChannels, 12);
  // The channel count decides how many speakers follow in memory, so they are reached through a
  // pointer and not through the declared array.
  VstSpeakerProperties* speakers = first->speakers;
  for (int i = 0; i < 12; ++i) {
    speakers[i].azimuth = float(i);
    std::memset(speakers[i].name, 'n', sizeof speakers[i].name);  // unterminated on purpose
  }
  first->type = 7;
  VstSpeakerArrangement* copy = nullptr;
  // Allocates the copy itself, so each arrangement needs its own deallocation.
  ASSERT_TRUE(probe.matchArrangement(&copy, first));
  EXPECT_EQ(copy->type, 7);
  EXPECT_EQ(copy->numChannels, 12);
  EXPECT_EQ(copy->speakers[11 - 11].azimuth, 0.f);
  VstSpeakerProperties* copied = copy->speakers;
  EXPECT_EQ(copied[11].azimuth, 11.f);
  // The copy has to end the name itself: it keeps 63 characters and adds the terminator that the
  // source lacks.
  EXPECT_EQ(std::string(copied[11].name), std::string(63, 'n'));
  EXPECT_FALSE(probe.copySpeaker(nullptr, speakers));
  EXPECT_TRUE(probe.deallocateArrangement(&first));
  EXPECT_EQ(first, nullptr);
  probe.deallocateArrangement(&copy);

  // Both start as non-null, so finding null afterwards proves that the dispatcher wrote them. The
  // input's address travels in the value, the output's in the pointer.
  VstSpeakerArrangement* in = reinterpret_cast<VstSpeakerArrangement*>(1);
  VstSpeakerArrangement* out = reinterpret_cast<VstSpeakerArrangement*>(1);
  EXPECT_EQ(probe.dispatcher(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out, 0), 0);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(out, nullptr);
}

}  // namespace

namespace {

// Whether a denormal survives arithmetic right now: flushed to zero it does not.
bool DenormalsFlushed() {
  // Below the smallest normal float, about 1.18e-38. Volatile makes the multiplication happen at
  // run time, under the thread's current mode, instead of being folded by the compiler.
  volatile float tiny = 1e-39f;
  volatile float half = tiny * 0.5f;
  return half == 0.0f;
}

// Reports whether each audio call ran with denormals flushed.
struct DenormalProbe : AudioEffectX {
  using AudioEffectX::AudioEffectX;
  // One entry per call, with "-" for a call that ran without flushing.
  std::vector<std::string> flushed;
  void process(float**, float**, int32_t) override { flushed.push_back(DenormalsFlushed() ? "process" : "-"); }
  void processReplacing(float**, float**, int32_t) override {
    flushed.push_back(DenormalsFlushed() ? "replacing" : "-");
  }
  void processDoubleReplacing(double**, double**, int32_t) override {
    flushed.push_back(DenormalsFlushed() ? "double" : "-");
  }
};

}  // namespace

// Denormal samples would slow every converter many times over: the host's audio calls run with
// them flushed to zero, and the host's own mode comes back on return.
TEST(VstBaseClasses, AudioCallsRunWithDenormalsFlushedAndRestoreTheHostsMode) {
  // If the thread flushed denormals already, the later checks would prove nothing.
  ASSERT_FALSE(DenormalsFlushed());
  DenormalProbe probe(nullptr, 1, 1);
  AEffect* e = probe.getAeffect();
  float* in[] = {nullptr};
  float* out[] = {nullptr};
  double* inD[] = {nullptr};
  double* outD[] = {nullptr};
  // Called through the record as a host does; calling the probe's methods directly would bypass
  // the code that switches the mode. Zero frames and null channels are enough, as the probe never
  // touches the buffers.
  e->process(e, in, out, 0);
  e->processReplacing(e, in, out, 0);
  e->processDoubleReplacing(e, inD, outD, 0);
  EXPECT_EQ(probe.flushed, (std::vector<std::string>{"process", "replacing", "double"}));
  EXPECT_FALSE(DenormalsFlushed());
}
