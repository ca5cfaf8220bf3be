// The sound browsers' shared state and its replays.

#include "editor/browsers/BlueBrowserData.h"

#include "editor/browsers/BlueBrowserBase.h"
#include "remote/synth/IRemoteSynth.h"

BlueBrowserData::BlueBrowserData(Z6200::IRemoteSynth* synth) : m_pSynth(synth) {}

void BlueBrowserData::SetCurrentSound(const Z6200::SOUNDINDEX& sound) {
  if (sound == kNoSound) {
    m_curSound = sound;
    return;
  }
  if (sound == m_curSound || !m_pSynth) return;
  if (!m_pSynth->GetAuditionState()) m_pSynth->BeginAudition(Z6200::kAudCurSound);
  m_pSynth->PutCurSound(sound);
  m_curSound = sound;
}

void BlueBrowserData::CancelAudition() {
  if (!m_pSynth || !m_pSynth->GetAuditionState()) return;
  m_curSound = kNoSound;
  m_pSynth->EndAudition(false);
  UpdateSelection();
}

void BlueBrowserData::OKAudition() {
  if (m_pSynth) {
    // Ending the audition reloads the current sound's data; selecting it again afterwards makes
    // the synthesizer and the model agree on it outside the audition. An audition that ended
    // meanwhile (the host's restore or program change ends it) leaves nothing to keep: selecting
    // again would put the stored sound over the current one the host gave.
    const Z6200::SOUNDINDEX current = m_pSynth->GetCurSound();
    m_curSound = kNoSound;
    if (m_pSynth->EndAudition(true)) m_pSynth->PutCurSound(current);
  }
  // A browser may close (and leave the list) from inside its own request.
  const std::vector<BlueBrowserBase*> browsers = m_browsers;
  for (BlueBrowserBase* browser : browsers) browser->RequestSetCurrentSound(kNoSound);
}

void BlueBrowserData::UpdateAllBrowsers(BlueBrowserBase*, bool full) {
  const std::vector<BlueBrowserBase*> browsers = m_browsers;
  for (BlueBrowserBase* browser : browsers) {
    browser->UpdateBrowser(full);
    browser->OnUpdateSelection();
  }
}

void BlueBrowserData::UpdateSelection() {
  const std::vector<BlueBrowserBase*> browsers = m_browsers;
  for (BlueBrowserBase* browser : browsers) browser->OnUpdateSelection();
}

void BlueBrowserData::OnIdle(int) { ProcessEventQueue(); }

void BlueBrowserData::Reset() {
  CancelAudition();
  m_categoryFilter = -1;
  m_bankFilter = -1;
  UpdateAllBrowsers(nullptr, true);
}

void BlueBrowserData::OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) { Reset(); }

void BlueBrowserData::OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int) { Reset(); }

void BlueBrowserData::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) {
  Reset();
}

void BlueBrowserData::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool on) {
  if (on) return;
  m_curSound = kNoSound;
  UpdateSelection();
}
