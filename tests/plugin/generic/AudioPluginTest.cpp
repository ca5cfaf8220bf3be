// The audio plug-in model's listeners, and the VST 2 wrapper that presents a model to a host:
// what each host call reaches, with which text sizes, and what it answers.

#include "plugin/generic/CHfcAudioPlugin.h"
#include "plugin/generic/CHfcVstPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes each call as "name:event" into a list shared by several listeners, which makes the order
// between them visible. The list is not owned and must outlive the listener.
struct Log : CHfcAudioPluginListener {
  std::string name;
  std::vector<std::string>* calls;
  Log(const char* n, std::vector<std::string>* c) : name(n), calls(c) {}
  void Note(const std::string& what) { calls->push_back(name + ":" + what); }
  void OnHfcAudioPluginFloatValueChanged(CHfcAudioPlugin*, long t, long i, float v, long) override {
    // The value is cut to an integer so that the text is exact: 7.0f becomes "7", not "7.000000".
    Note("float " + std::to_string(t) + "," + std::to_string(i) + "=" + std::to_string(int(v)));
  }
  void OnHfcAudioPluginIntValueChanged(CHfcAudioPlugin*, long, long, long v, long) override {
    Note("int " + std::to_string(v));
  }
  // The pointer and automatic variants record only that they were called; their arguments are not
  // checked.
  void OnHfcAudioPluginPtrValueChanged(CHfcAudioPlugin*, long, long, void*, long) override { Note("ptr"); }
  void OnHfcAudioPluginSetParameterAutoFloat(CHfcAudioPlugin*, long, long, float, long) override { Note("autofloat"); }
  void OnHfcAudioPluginSetParameterAutoInt(CHfcAudioPlugin*, long, long, long, long) override { Note("autoint"); }
  void OnHfcAudioPluginSetParameterAutoPtr(CHfcAudioPlugin*, long, long, void*, long) override { Note("autoptr"); }
  void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, long i) override { Note("program " + std::to_string(i)); }
  void OnHfcAudioPluginProgramDataSet(CHfcAudioPlugin*, void*, long s) override {
    Note("programdata " + std::to_string(s));
  }
  void OnHfcAudioPluginProgramNameChanged(CHfcAudioPlugin*, const char* n) override { Note(std::string("name ") + n); }
  void OnHfcAudioPluginBankIndexChanged(CHfcAudioPlugin*, long i) override { Note("bank " + std::to_string(i)); }
  void OnHfcAudioPluginBankDataSet(CHfcAudioPlugin*, void*, long s) override { Note("bankdata " + std::to_string(s)); }
  void OnHfcAudioPluginIdle(CHfcAudioPlugin*) override { Note("idle"); }
};

TEST(AudioPluginModel, BroadcastsReachListenersFromTheLastRegisteredToTheFirst) {
  std::vector<std::string> calls;
  Log a("A", &calls), b("B", &calls);
  CHfcAudioPlugin model;
  ASSERT_TRUE(model.AddListener(&a));
  ASSERT_TRUE(model.AddListener(&b));

  struct Case {
    // The lambdas below capture nothing, so they convert to plain function pointers and take the
    // model as an argument.
    void (*send)(CHfcAudioPlugin&);
    const char* what;
  };
  const Case cases[] = {
      {[](CHfcAudioPlugin& m) { m.PostSetParameterFloat(2, 5, 7.0f, 0); }, "float 2,5=7"},
      {[](CHfcAudioPlugin& m) { m.PostSetParameterInt(0, 1, 9, 0); }, "int 9"},
      {[](CHfcAudioPlugin& m) { m.PostSetParameterPtr(0, 1, nullptr, 0); }, "ptr"},
      {[](CHfcAudioPlugin& m) { m.SetParameterAutoFloat(0, 1, 1.0f, 0); }, "autofloat"},
      {[](CHfcAudioPlugin& m) { m.SetParameterAutoInt(0, 1, 1, 0); }, "autoint"},
      {[](CHfcAudioPlugin& m) { m.SetParameterAutoPtr(0, 1, nullptr, 0); }, "autoptr"},
      {[](CHfcAudioPlugin& m) { m.PostSetProgramIndex(3); }, "program 3"},
      {[](CHfcAudioPlugin& m) { m.PostSetProgramData(nullptr, 12); }, "programdata 12"},
      {[](CHfcAudioPlugin& m) { m.PostSetProgramName("Pad"); }, "name Pad"},
      {[](CHfcAudioPlugin& m) { m.PostSetBankIndex(4); }, "bank 4"},
      {[](CHfcAudioPlugin& m) { m.PostSetBankData(nullptr, 99); }, "bankdata 99"},
      {[](CHfcAudioPlugin& m) { m.Idle(); }, "idle"},
  };
  for (const Case& c : cases) {
    calls.clear();
    c.send(model);
    // B was registered after A and must hear of each change first.
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("B:") + c.what, std::string("A:") + c.what}));
  }
  // The plain setters and the defaults notify nobody.
  calls.clear();
  // The Post and Auto calls above broadcast; these setters are what a derived model overrides, and
  // in the base class they stay silent.
  model.SetParameterFloat(0, 0, 1.0f, 0);
  model.SetProgramIndex(1, 0);
  EXPECT_TRUE(calls.empty());
}

TEST(AudioPluginModel, RemovingTakesTheFirstEntryOnly) {
  std::vector<std::string> calls;
  Log a("A", &calls), b("B", &calls);
  CHfcAudioPlugin model;
  model.AddListener(&a);
  model.AddListener(&b);
  // The same listener may be entered twice; the list is now A, B, A.
  model.AddListener(&a);
  EXPECT_TRUE(model.RemoveListener(&a));
  model.Idle();
  // Taking out the first A leaves B, A, which is heard from the back as A, B. Had the last A gone
  // instead, the order would be B, A.
  EXPECT_EQ(calls, (std::vector<std::string>{"A:idle", "B:idle"}));
  EXPECT_TRUE(model.RemoveListener(&a));
  // Both entries of A are gone by now, so a further removal finds nothing and answers false.
  EXPECT_FALSE(model.RemoveListener(&a));
  calls.clear();
  model.Idle();
  EXPECT_EQ(calls, (std::vector<std::string>{"B:idle"}));
}

// A model that records what the wrapper asks of it.
struct Model : CHfcAudioPlugin {
  std::vector<std::string> log;
  std::vector<long> midi;
  // The field size the wrapper passed with the latest text request.
  long textSize = 0;
  // Both blocks have one byte more than the length reported for them: the terminator is not part
  // of the 4 or 8 bytes of data.
  char programBlock[5] = "prog";
  char bankBlock[9] = "the bank";

  void Note(const std::string& s) { log.push_back(s); }
  long GetNumPrograms() override { return 3; }
  // Only type 0 has parameters, so the wrapper's count of 7 shows which type it asks for.
  long GetNumParameters(long type) override { return type == 0 ? 7 : 0; }
  void Initialize() override { Note("init"); }
  void Uninitialize() override { Note("uninit"); }
  void StartAudio() override { Note("start"); }
  void StopAudio() override { Note("stop"); }
  void SetSampleRate(float r) override { Note("rate " + std::to_string(int(r))); }
  void SetBlockSize(long n) override { Note("block " + std::to_string(n)); }
  // Each event adds four numbers to one flat list: status, two data bytes and the offset in the
  // block.
  void MidiIn(long s, long d1, long d2, long offset) override { midi.insert(midi.end(), {s, d1, d2, offset}); }
  void SetParameterFloat(long t, long i, float, long) override {
    Note("set " + std::to_string(t) + "," + std::to_string(i));
  }
  // The value is derived from the index, so parameter 3 reads as 0.3 and a wrong index would show.
  float GetParameterFloat(long, long i) override { return float(i) / 10.0f; }
  // Uses the whole size it is given: size - 1 copies of the character and a terminator in the last
  // place. The size must be at least 1. Filling to the limit is what reveals a wrapper that
  // promises more room than the field has.
  void Fill(char* text, long size, char c) {
    textSize = size;
    std::memset(text, c, size_t(size - 1));
    text[size - 1] = 0;
  }
  void GetParameterName(long, long, char* text, long size) override { Fill(text, size, 'n'); }
  void GetParameterLabel(long, long, char* text, long size) override { Fill(text, size, 'l'); }
  void GetParameterText(long, long, char* text, long size) override { Fill(text, size, 't'); }
  // The index becomes a single digit, which works for the three programs here and up to index 9.
  void GetProgramName(long index, char* text, long size) override { Fill(text, size, char('0' + index)); }
  // Fill returns nothing; the comma operator runs it and then yields true.
  bool GetEffectName(char* text, int size) override { return Fill(text, size, 'e'), true; }
  bool GetVendorName(char* text, int size) override { return Fill(text, size, 'v'), true; }
  bool GetProductName(char* text, int size) override { return Fill(text, size, 'p'), true; }
  // Points the caller at the model's own block and returns its length. Nothing is allocated, so
  // the caller must not free it and the model must outlive its use.
  long GetProgramData(void** data) override { return *data = programBlock, 4; }
  long GetBankData(void** data) override { return *data = bankBlock, 8; }
  void SetProgramData(void*, long size) override { Note("programdata " + std::to_string(size)); }
  void SetBankData(void*, long size) override { Note("bankdata " + std::to_string(size)); }
  long GetVersion() override { return 1234; }
};

// Opens the inherited current program number to the tests, which cannot reach it from outside.
struct Wrapper : CHfcVstPlugin {
  using CHfcVstPlugin::CHfcVstPlugin;
  int32_t CurrentProgram() const { return m_curProgram; }
};

// Goes through the effect's function pointer, as a host does, so that the opcode handling is
// tested along with the method behind it.
intptr_t Dispatch(Wrapper& w, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0) {
  AEffect* e = w.getAeffect();
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

TEST(GenericVstWrapper, HostCallsReachTheModel) {
  Model model;
  Wrapper w(nullptr, &model);
  // The counts are read straight after construction, before effOpen, so the wrapper has to take
  // them from the model in its constructor.
  EXPECT_EQ(w.getAeffect()->numPrograms, 3);
  EXPECT_EQ(w.getAeffect()->numParams, 7);

  Dispatch(w, effOpen);
  w.resume();
  w.suspend();
  w.setSampleRate(48000.0f);
  w.setBlockSize(256);
  w.setParameter(4, 0.5f);
  // Closed by a direct call: in the VST 2 SDK the effClose opcode also deletes the effect, while
  // this one lives on the stack.
  w.close();
  // The parameter call arrives as "set 0,4": the host knows only an index, and the wrapper adds
  // type 0.
  EXPECT_EQ(model.log,
            (std::vector<std::string>{"init", "start", "stop", "rate 48000", "block 256", "set 0,4", "uninit"}));
  EXPECT_FLOAT_EQ(w.getSampleRate(), 48000.0f);
  EXPECT_EQ(w.getBlockSize(), 256);
  EXPECT_FLOAT_EQ(w.getParameter(3), 0.3f);
  EXPECT_EQ(w.getVendorVersion(), 1234);

  // Chunks: the size of the block the model points at; setting always answers 1.
  void* data = nullptr;
  // Index 1 asks for the current program and index 0 for the whole bank. The pointer comparisons
  // show that the host receives the model's own block and not a copy.
  EXPECT_EQ(Dispatch(w, effGetChunk, 1, 0, &data), 4);
  EXPECT_EQ(data, model.programBlock);
  EXPECT_EQ(Dispatch(w, effGetChunk, 0, 0, &data), 8);
  EXPECT_EQ(data, model.bankBlock);
  model.log.clear();
  // The last argument selects the program when true and the bank when false, matching the index of
  // the chunk request.
  EXPECT_EQ(w.setChunk(data, 8, false), 1);
  EXPECT_EQ(w.setChunk(data, 4, true), 1);
  EXPECT_EQ(model.log, (std::vector<std::string>{"bankdata 8", "programdata 4"}));
}

TEST(GenericVstWrapper, TextsAreAskedForInTheInterfacesFieldSizes) {
  Model model;
  Wrapper w(nullptr, &model);
  struct Case {
    const char* name;
    void (*call)(Wrapper&, char*);
    long size;
  };
  const Case cases[] = {
      {"parameter name", [](Wrapper& x, char* t) { x.getParameterName(0, t); }, 24},
      {"parameter label", [](Wrapper& x, char* t) { x.getParameterLabel(0, t); }, 24},
      {"parameter display", [](Wrapper& x, char* t) { x.getParameterDisplay(0, t); }, 24},
      {"program name indexed", [](Wrapper& x, char* t) { x.getProgramNameIndexed(0, 2, t); }, 24},
      {"effect name", [](Wrapper& x, char* t) { x.getEffectName(t); }, 32},
      {"vendor", [](Wrapper& x, char* t) { x.getVendorString(t); }, 64},
      {"product", [](Wrapper& x, char* t) { x.getProductString(t); }, 64},
  };
  for (const Case& c : cases) {
    // The buffer is larger than the largest field of 64, so an overlong text lands in the '#'
    // filling, where it is seen, and not outside the array.
    char text[128];
    std::memset(text, '#', sizeof text);
    c.call(w, text);
    EXPECT_EQ(model.textSize, c.size) << c.name;
    // For a 24-byte field the text has 23 characters and its terminator at index 23, so index 24
    // is the first that must still hold '#'.
    EXPECT_EQ(std::strlen(text), size_t(c.size - 1)) << c.name;
    EXPECT_EQ(text[c.size], '#') << c.name << ": nothing written past the field";
  }
}

TEST(GenericVstWrapper, ProgramNamesOutsideTheProgramsAreRefused) {
  Model model;
  Wrapper w(nullptr, &model);
  // The model has programs 0 to 2, so -1 and 3 are the nearest indices outside. A refusal answers
  // 0 and leaves the host's text as it was.
  for (int32_t index : {-1, 3, 100}) {
    char text[32] = "untouched";
    EXPECT_EQ(Dispatch(w, effGetProgramNameIndexed, index, 0, text), 0) << index;
    EXPECT_STREQ(text, "untouched");
  }
  char text[32] = "";
  // The value 7 passed along with a valid index changes nothing: program 2 is still found, and its
  // name starts with its own digit.
  EXPECT_EQ(Dispatch(w, effGetProgramNameIndexed, 2, 7, text), 1);
  EXPECT_EQ(text[0], '2');
}

TEST(GenericVstWrapper, OnlyMidiEventsReachTheModelInOrderAndTheAnswerIsOne) {
  Model model;
  Wrapper w(nullptr, &model);
  VstMidiEvent noteOn{}, noteOff{};
  noteOn.type = kVstMidiType;
  noteOn.byteSize = sizeof(VstMidiEvent);
  noteOn.deltaFrames = 5;
  // Where char is signed, this byte is negative. The model must still receive 0x90, so the wrapper
  // has to treat it as unsigned.
  noteOn.midiData[0] = char(0x90);
  noteOn.midiData[1] = 60;
  noteOn.midiData[2] = 100;
  // Copied only after noteOn is complete, so type, size and note number carry over and just the
  // offset, status and velocity are changed.
  noteOff = noteOn;
  noteOff.deltaFrames = 17;
  noteOff.midiData[0] = char(0x80);
  noteOff.midiData[2] = 0;
  // The system exclusive event stands between the two notes, so the wrapper has to skip it and go
  // on, not stop at it.
  char dump[] = {char(0xF0), 0x7E, char(0xF7)};
  VstMidiSysexEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.byteSize = sizeof(VstMidiSysexEvent);
  sysex.dumpBytes = 3;
  sysex.sysexDump = dump;

  // The interface's own event list is declared with room for two pointers. This one has the same
  // leading members in the same order, with room for three.
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[3];
  } list{3,
         0,
         {reinterpret_cast<VstEvent*>(&noteOn), reinterpret_cast<VstEvent*>(&sysex),
          reinterpret_cast<VstEvent*>(&noteOff)}};
  EXPECT_EQ(Dispatch(w, effProcessEvents, 0, 0, &list), 1);
  // Two events of four numbers each: the note on at offset 5, then the note off at offset 17, with
  // nothing from the event between them.
  EXPECT_EQ(model.midi, (std::vector<long>{0x90, 60, 100, 5, 0x80, 60, 0, 17}));
}

TEST(GenericVstWrapper, TheModelsProgramChangeBecomesTheHostsProgram) {
  Model model;
  {
    // The inner scope ends the wrapper's life before the model's, which the second change of
    // program below relies on.
    Wrapper w(nullptr, &model);
    // The wrapper listens to its model from construction on, so the change reaches its program
    // number without any call from the host.
    model.PostSetProgramIndex(2);
    EXPECT_EQ(w.CurrentProgram(), 2);
  }
  // The wrapper left the model's listeners when it went: this reaches nobody.
  model.PostSetProgramIndex(1);
  // No entry matches a null listener, so the answer is false.
  EXPECT_FALSE(model.RemoveListener(nullptr));
}

}  // namespace
