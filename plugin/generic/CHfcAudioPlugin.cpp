/*
 * Keeps a growable array of listener pointers and turns each Auto, PostSet and Idle call into one
 * callback per entry. The calls go through Broadcast, which runs synchronously on the caller's
 * thread, so a call returns only after the listeners have been told. No parameter, program or bank
 * value is stored here; a derived plug-in has to keep its own state. The array and its count are
 * the only shared state, and nothing here locks them.
 */
#include "plugin/generic/CHfcAudioPlugin.h"

#include "platform/HfcMemory.h"

CHfcAudioPlugin::~CHfcAudioPlugin() { HfcMemFree(m_ppListeners); }

bool CHfcAudioPlugin::AddListener(CHfcAudioPluginListener* listener) {
  // The result goes into a local first: on failure m_ppListeners still points at the old block, so
  // the registered listeners stay reachable. The count rises only after the new pointer is stored.
  auto* grown = static_cast<CHfcAudioPluginListener**>(
      HfcMemRealloc(m_ppListeners, sizeof(CHfcAudioPluginListener*) * size_t(m_iNumListeners + 1)));
  if (!grown) return false;
  m_ppListeners = grown;
  m_ppListeners[m_iNumListeners++] = listener;
  return true;
}

bool CHfcAudioPlugin::RemoveListener(CHfcAudioPluginListener* listener) {
  for (long i = 0; i < m_iNumListeners; ++i) {
    if (m_ppListeners[i] != listener) continue;
    // Closing the gap keeps the registration order that Broadcast depends on. Removing B from A,
    // B, C gives A, C with a count of 2; the block keeps its size until the next AddListener.
    for (long j = i + 1; j < m_iNumListeners; ++j) m_ppListeners[j - 1] = m_ppListeners[j];
    --m_iNumListeners;
    return true;
  }
  return false;
}

// From the last registered to the first. A listener that removes itself (or one already called)
// while being called does not make the walk skip or repeat anyone still to come.
template <typename Call>
void CHfcAudioPlugin::Broadcast(Call call) {
  // Walking down means a listener added during a call lands above i and waits for the next
  // broadcast. The array pointer is read afresh at each step because such an addition may move the
  // block.
  for (long i = m_iNumListeners; i-- > 0;) {
    // The count can drop by more than one during a call. With A, B, C, if C removes itself and B,
    // the count is 1: index 1 fails this test and A is called next at 0.
    if (i < m_iNumListeners) call(m_ppListeners[i]);
  }
}

void CHfcAudioPlugin::SetParameterAutoFloat(long type, long index, float value, long flags) {
  Broadcast(
      [&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoFloat(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterFloat(long type, long index, float value, long flags) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginFloatValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::SetParameterAutoInt(long type, long index, long value, long flags) {
  Broadcast(
      [&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoInt(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterInt(long type, long index, long value, long flags) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginIntValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::SetParameterAutoPtr(long type, long index, void* value, long flags) {
  Broadcast(
      [&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginSetParameterAutoPtr(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetParameterPtr(long type, long index, void* value, long flags) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginPtrValueChanged(this, type, index, value, flags); });
}

void CHfcAudioPlugin::PostSetProgramIndex(long index) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramIndexChanged(this, index); });
}

void CHfcAudioPlugin::PostSetProgramData(void* data, long size) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramDataSet(this, data, size); });
}

void CHfcAudioPlugin::PostSetProgramName(const char* name) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginProgramNameChanged(this, name); });
}

void CHfcAudioPlugin::PostSetBankIndex(long index) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginBankIndexChanged(this, index); });
}

void CHfcAudioPlugin::PostSetBankData(void* data, long size) {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginBankDataSet(this, data, size); });
}

void CHfcAudioPlugin::Idle() {
  Broadcast([&](CHfcAudioPluginListener* l) { l->OnHfcAudioPluginIdle(this); });
}
