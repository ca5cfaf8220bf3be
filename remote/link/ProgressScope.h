#pragma once
// Opens the transport's progress window for a scope and closes it at the end, on every path, when this scope
// opened it; a window that was already open stays open.

#include "model/HostProxy.h"
#include "remote/link/IRemoteMIDI.h"

namespace Z6200 {

class CProgressScope {
public:
  // Main thread.
  explicit CProgressScope(IRemoteMIDI& midi) : m_midi(midi), m_activated(midi.UIActivate()) {}
  ~CProgressScope() {
    if (m_activated) m_midi.UIDeactivate();
  }
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;

private:
  IRemoteMIDI& m_midi;
  bool m_activated;
};

}  // namespace Z6200
