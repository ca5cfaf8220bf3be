#pragma once
// The state every open sound browser shares: the remote synthesizer, the browsers open now, the
// category and bank filters (which the front panel's category and bank switches set as well) and
// the sound being auditioned. It hears the remote synthesizer as a sink of its own; its queue is
// replayed only by the main window's idle, so a mode change or a new bank list reaches the
// browsers as one reset (audition ended with restore, filters back to all, switches and list
// rebuilt).
//
// Main (GUI) thread only, notifications aside (see the event queue).

#include <vector>

#include "editor/shell/XERemoteSynthEventHandler.h"
#include "remote/synth/RemoteSynthTypes.h"

class BlueBrowserBase;

class BlueBrowserData : public XERemoteSynthEventHandler {
public:
  // No sound recorded.
  static constexpr Z6200::SOUNDINDEX kNoSound{255, 255};
  // How long the GUI thread rests after each selection request, so the synthesizer can follow.
  static constexpr unsigned kSelectPauseMs = 200;

  explicit BlueBrowserData(Z6200::IRemoteSynth* synth);

  Z6200::IRemoteSynth* GetRemoteSynth() const { return m_pSynth; }

  // {255, 255} only records. The sound recorded already sends nothing. Any other sound starts the
  // whole-sound audition when none runs, is made current on the synthesizer and recorded.
  void SetCurrentSound(const Z6200::SOUNDINDEX& sound);
  const Z6200::SOUNDINDEX& GetCurrentSound() const { return m_curSound; }
  // A running audition ends with the previous sound put back; the browsers show no selection.
  void CancelAudition();
  // The audition ends keeping the auditioned sound as the current one; every browser is cleared.
  void OKAudition();
  // UpdateBrowser(full), then OnUpdateSelection, of every open browser in order. The first
  // argument is not used.
  void UpdateAllBrowsers(BlueBrowserBase* except, bool full);
  // OnUpdateSelection of every open browser in order.
  void UpdateSelection();
  // Replays the queued notifications; the main window calls it on each of its idles.
  void OnIdle(int elapsedMs);

  // Replays: a new connection, mode or bank list resets everything; an audition that ended
  // (whoever ended it) clears the recorded sound.
  void OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) override;
  void OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool on) override;

  // The open browsers, in the order they were opened (not owned): the main window appends a
  // browser once it is modal and empties the list when it closes it.
  std::vector<BlueBrowserBase*> m_browsers;
  // -1 all categories, else a category 0 to 17.
  int m_categoryFilter = -1;
  // -1 all banks, else an index into the current sound mode's bank list.
  int m_bankFilter = -1;

private:
  void Reset();

  Z6200::IRemoteSynth* m_pSynth;
  Z6200::SOUNDINDEX m_curSound = kNoSound;
};
