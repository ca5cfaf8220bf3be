#pragma once
// The plug-in object in process with fake parts and a fake host callback, closed the way a host
// closes it.

#include "FakeParts.h"
#include "PrivateLockFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Closes the plug-in the way a host does (through the record) unless the test did.
struct PluginCloser {
  void operator()(AEffect* e) const {
    if (e) e->dispatcher(e, effClose, 0, 0, nullptr, 0);
  }
};
using PluginPtr = std::unique_ptr<AEffect, PluginCloser>;

inline Z62Vst* ObjectOf(AEffect* e) { return static_cast<Z62Vst*>(static_cast<AudioEffect*>(e->object)); }

class PluginObject : public ::testing::Test {
protected:
  PluginObject() { FakeVstHost::current = &host; }
  ~PluginObject() override { FakeVstHost::current = nullptr; }

  // The entry alone, as a scanner calls it: the instance is described, nothing started.
  PluginPtr Create(const SZ62VstIdentity& identity = kJ7EditorIdentity) {
    return PluginPtr(Z62VstPluginMain(&FakeVstHost::Callback, identity, parts));
  }
  // The entry, then the activation a host sends before it uses the instance; null when the instance refused to
  // start (it is closed then).
  PluginPtr Open(const SZ62VstIdentity& identity = kJ7EditorIdentity) {
    PluginPtr plugin = Create(identity);
    if (!plugin) return plugin;
    plugin->dispatcher(plugin.get(), effMainsChanged, 0, 1, nullptr, 0);
    if (!ObjectOf(plugin.get())->IsInitialised()) plugin.reset();
    return plugin;
  }
  // Waits until everything posted to the message thread so far has run.
  static void Settle(AEffect* e) {
    ObjectOf(e)->RunOnMessageThread([] {});
  }
  std::string Text(AEffect* e, int32_t opcode, int32_t index = 0) {
    char buffer[256] = {};
    e->dispatcher(e, opcode, index, 0, buffer, 0);
    return buffer;
  }

  FakeVstHost host;
  FakeParts parts;
};

// One plug-in opened for the whole test, its start-up run.
class OpenPluginObject : public PluginObject {
protected:
  void SetUp() override { Reopen(kJ7EditorIdentity); }
  // Closes the plug-in and opens a fresh one with fresh fakes of the same parts.
  void Reopen(const SZ62VstIdentity& identity) {
    plugin.reset();
    plugin = Open(identity);
    ASSERT_NE(plugin, nullptr);
    e = plugin.get();
    object = ObjectOf(e);
    Settle(e);
    synth = parts.synth;
    model = parts.model;
    editor = parts.editor;
  }
  // Delivers a notification the way the remote synthesizer does: on the message thread.
  void Notify(const std::function<void(Z6200::IRemoteSynthSink*, Z6200::IRemoteSynth*)>& call) {
    object->RunOnMessageThread([&] { call(parts.synth->sink, parts.synth); });
    Settle(e);
  }
  void AudioConnects() {
    Notify([](auto* sink, auto* synth) { sink->OnRemoteSynthAudioConnectionStateChanged(synth, true); });
  }

  PluginPtr plugin;
  AEffect* e = nullptr;
  Z62Vst* object = nullptr;
  FakeRemoteSynth* synth = nullptr;
  FakeSynthModel* model = nullptr;
  FakeEditor* editor = nullptr;
};
