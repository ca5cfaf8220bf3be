/*
 * Records what the host calls on the plug-in interface, so that tests can compare it as text. Each
 * override builds one line and passes it to Record, which stores it and then runs the hook. Two
 * counters are kept beside the lines, for channel questions and connected controllers, and a
 * single lock guards all three. The constants name the component and the properties through which
 * it gives its records to the host side.
 */
#pragma once
// What the test component answers beyond the contract, and its plug-in side: tests reach the
// recorder through the manager's plug-in interface (both sides are built by the same compiler).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/component/HostInterface.h"

// The value of a four-character constant is up to the compiler, so component and tests must agree
// on it; GCC and Clang make this one 0x54657374.
inline constexpr std::uint32_t kTestComponentSubtype = 'Test';
inline constexpr const char* kTestComponentFile = "J7TestComponent.so";
inline constexpr std::uint32_t kTestPropertyMidi = 'Tmid';   // the recorded events, taken
inline constexpr std::uint32_t kTestPropertyCalls = 'Tcal';  // {channel questions, connected controllers}

// Records every call the host makes, as one line each ("delta 65536 2 -1"); any thread.
class CTestPlugIn : public IVINTROPLUGIN_vintrovstinterface1 {
public:
  // Null until the host interface property has been set.
  IVINTROHOST_vintrovstinterface1* host = nullptr;  // from the hand-over
  // Read without the lock, so set it before another thread can ask.
  std::uint8_t channel = 3;                         // what GetCombiMIDIChannel answers
  // Runs after each recorded call, on the caller's thread, with the call's line.
  std::function<void(const std::string&)> hook;

  std::vector<std::string> Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
  }
  // Empties the list of lines but leaves both counters as they are.
  std::vector<std::string> TakeCalls() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_calls, {});
  }
  int ChannelQuestions() {
    std::lock_guard lock(m_lock);
    return m_channelQuestions;
  }
  // Connections minus disconnections: two connected and one gone gives 1.
  int Connected() {
    std::lock_guard lock(m_lock);
    return m_connected;
  }

  int GetCombiMIDIChannel_vintrovstinterface1(std::uint8_t* c) override {
    *c = channel;
    {
      // The lock ends with this block, because Record takes it again and a std::mutex must not be
      // locked twice by the same thread.
      std::lock_guard lock(m_lock);
      ++m_channelQuestions;
    }
    return Record("channel");
  }
  int ControllerConnected_vintrovstinterface1(int variant, std::uint32_t source) override {
    {
      std::lock_guard lock(m_lock);
      ++m_connected;
    }
    // Variant first, then source, as in "connected 2 65536"; the controller events below put the
    // source first.
    return Record("connected " + std::to_string(variant) + " " + std::to_string(source));
  }
  int ControllerDisconnected_vintrovstinterface1(std::uint32_t source) override {
    {
      std::lock_guard lock(m_lock);
      --m_connected;
    }
    return Record("disconnected " + std::to_string(source));
  }
  int OnControllerDelta_vintrovstinterface1(std::uint32_t s, int control, int delta) override {
    return Record("delta", s, control, delta);
  }
  int OnControllerValue_vintrovstinterface1(std::uint32_t s, int control, int value) override {
    return Record("value", s, control, value);
  }
  int OnControllerPad_vintrovstinterface1(std::uint32_t s, int pad, int flag, int value) override {
    return Record("pad", s, pad, flag, value);
  }
  int OnControllerFunction7_vintrovstinterface1(std::uint32_t s, bool on, int value) override {
    // The bool is written as 1 or 0, so on with value 64 from source 5 reads "f7 5 1 64".
    return Record("f7", s, on, value);
  }
  int OnControllerSwitch_vintrovstinterface1(std::uint32_t s, int sw, bool on) override {
    return Record("switch", s, sw, on);
  }
  int OnControllerFunction11_vintrovstinterface1(std::uint32_t s, int a, int b) override {
    return Record("f11", s, a, b);
  }
  int OnControllerFunction6_vintrovstinterface1(std::uint32_t s, bool on, int value) override {
    return Record("f6", s, on, value);
  }
  int HandleBankOpen_vintrovstinterface1() override { return Record("bank open"); }
  int Reserved_vintrovstinterface1() override { return Record("reserved"); }
  int HandleBankSaveAs_vintrovstinterface1() override { return Record("bank save as"); }
  int HandlePresetImport_vintrovstinterface1() override { return Record("preset import"); }
  int HandlePresetExport_vintrovstinterface1() override { return Record("preset export"); }
  int SetKnobMode_vintrovstinterface1(int mode) override { return Record("knob mode " + std::to_string(mode)); }

private:
  // Chosen when a source follows the name; calls with a single text go to the overload below,
  // which also stores the line built here. The values are appended from left to right, each as an
  // int after a space.
  template <typename... Values>
  int Record(const std::string& name, std::uint32_t source, Values... values) {
    std::string line = name + " " + std::to_string(source);
    ((line += " " + std::to_string(int(values))), ...);
    return Record(line);
  }
  int Record(const std::string& line) {
    {
      std::lock_guard lock(m_lock);
      m_calls.push_back(line);
    }
    // Runs after the lock is released, so a hook may itself call Calls or TakeCalls, and it finds
    // the new line already stored.
    if (hook) hook(line);
    // Every override returns this, so the host sees 0 for each call.
    return 0;
  }

  std::mutex m_lock;
  std::vector<std::string> m_calls;
  int m_channelQuestions = 0;
  int m_connected = 0;
};
