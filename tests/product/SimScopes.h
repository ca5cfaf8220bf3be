// Scopes the product tests share around the simulated synthesizer and the editor's preferences.
#pragma once

#include "tests/product/ProductSimEnvironment.h"

#include "platform/services/HfcPreferences.h"
#include "model/RemoteImage.h"

#include <gtest/gtest.h>

#include <memory>

// The editor's ALL switch for the instances opened next; the environment's (on) comes back when the scope ends.
class AllSwitchScope {
public:
  explicit AllSwitchScope(bool on) { Set(on); }
  ~AllSwitchScope() { Set(true); }
  AllSwitchScope(const AllSwitchScope&) = delete;
  AllSwitchScope& operator=(const AllSwitchScope&) = delete;

private:
  static void Set(bool on) {
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", on ? 1 : 0);
    preferences.Synchronize();
    preferences.Close();
  }
};

// The synthesizer answers nothing (an instance opened meanwhile works offline) while the scope lasts.
class SilentScope {
public:
  explicit SilentScope(bool silent) { ProductSimEnvironment::Sim().SetSilent(silent); }
  ~SilentScope() { ProductSimEnvironment::Sim().SetSilent(false); }
  SilentScope(const SilentScope&) = delete;
  SilentScope& operator=(const SilentScope&) = delete;
};

// A copy of the synthesizer's memory and current sounds as they are now.
inline std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> SimMemory() {
  auto copy = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
  ProductSimEnvironment::Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) { *copy = image; });
  return copy;
}

// The synthesizer's memory and current sounds as they are now, put back when the scope ends.
class SimMemoryScope {
public:
  SimMemoryScope() : m_kept(std::make_unique<Z6200::CHUNK_REMOTESYNTH>()) {
    ProductSimEnvironment::Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) { *m_kept = image; });
  }
  ~SimMemoryScope() {
    ProductSimEnvironment::Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) { image = *m_kept; });
  }
  SimMemoryScope(const SimMemoryScope&) = delete;
  SimMemoryScope& operator=(const SimMemoryScope&) = delete;

  const Z6200::CHUNK_REMOTESYNTH& Kept() const { return *m_kept; }

private:
  std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> m_kept;
};
