/*
 * Gives the plug-in a narrow view of the remote synthesizer: current sound, sound names,
 * automation and setup parameters. Calls are forwarded to the synthesizer or to one of its
 * sections, and results come back as plain numbers, strings or small structs. In the other
 * direction it can sit as a sink on four sections and reduce their notifications to one callback
 * without arguments. It holds the synthesizer by reference, so the synthesizer must outlive it.
 */
#include "product/Z62VstSynthModel.h"

#include "model/Section.h"
#include "model/Sound.h"
#include "remote/synth/RemoteSynthImpl.h"

#include <array>
#include <cstdio>

namespace {

using namespace Z6200;

// The multi section's current track, and the first track's channel parameter.
constexpr int kMultiCurTrack = 0x5900;
constexpr int kTrackChannel = 0x2304;

// Cuts text that is too long and still terminates it; a null source gives an empty string. The
// "%s" keeps a percent sign in the text from being read as a format.
void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

class CZ62VstSynthModel final : public IZ62VstSynthModel, private ISectionSink {
public:
  explicit CZ62VstSynthModel(CRemoteSynthImpl& synth) : m_synth(synth) {}
  // Leaves the sections if a watcher is still set; otherwise they would go on notifying a
  // destroyed object.
  ~CZ62VstSynthModel() override { WatchAutomation(nullptr); }

  SZ62VstSound GetCurSound() override {
    const SOUNDINDEX sound = m_synth.GetCurSound();
    return {sound.bank, sound.number};
  }
  void PutCurSound(SZ62VstSound sound) override { m_synth.PutCurSound({sound.bank, sound.number}); }
  void PutCurTimbreSound(int mode, int track, SZ62VstSound sound) override {
    SOUNDINDEX index{sound.bank, sound.number};
    m_synth.PutCurTimbreSound(mode, track, index);
  }
  int GetBankMap() override { return int(m_synth.GetBankMap()); }
  int GetSeqCurTrackMIDICh() override {
    ISection& multi = m_synth.Multi();
    // The mask keeps the track within 0 to 15. Tracks lie 256 apart, so track 3 reads 0x2304 +
    // 0x300 = 0x2604.
    const int track = multi.GetParamI(kMultiCurTrack) & 0x0F;
    return multi.GetParamI(kTrackChannel + 256 * track);
  }
  bool GetSoundName(int mode, int bank, int number, std::string* name) override {
    IBankList* list = m_synth.GetAllSounds(mode);
    // Negative numbers must be refused before the unsigned casts below, where -1 would become a
    // huge index.
    if (!list || bank < 0 || number < 0 || !name) return false;
    // Held until return, so the lookup and the copy of the name happen under one lock.
    CCriticalSectionGuard guard(&m_synth.GetModelLock());
    IBank* found = list->GetAt(unsigned(bank));
    ISound* sound = found ? found->GetAt(unsigned(number)) : nullptr;
    if (!sound) return false;
    *name = sound->GetName();
    return true;
  }
  bool GetAutomationParamDesc(int index, SZ62VstParamDesc* desc) override {
    ISection* automation = m_synth.GetAutomation();
    PARAMDESC found{};
    // The tests run left to right, so the section is asked only once it is known to exist. On
    // false, desc is left unwritten.
    if (!automation || index < 0 || !desc || !automation->GetParamDescByIndex(unsigned(index), &found)) return false;
    desc->id = found.id;
    desc->minimum = found.minValue;
    desc->maximum = found.maxValue;
    CopyText(desc->name, sizeof desc->name, found.name);
    CopyText(desc->unit, sizeof desc->unit, found.unit);
    return true;
  }
  int GetAutomationParamI(int id) override {
    ISection* automation = m_synth.GetAutomation();
    return automation ? automation->GetParamI(id) : 0;
  }
  int PutAutomationParamI(int id, int value) override {
    ISection* automation = m_synth.GetAutomation();
    return automation ? automation->PutParamI(id, value) : 0;
  }
  std::string GetAutomationParamS(int id) override {
    ISection* automation = m_synth.GetAutomation();
    return automation ? automation->GetParamS(id) : std::string();
  }
  void WatchAutomation(std::function<void()> changed) override {
    // Sinks are registered only on going from no callback to one, and removed only on the way
    // back. Replacing one callback with another just swaps the function, so no section gets this
    // sink twice. The comparison needs the old callback, hence the assignment comes last.
    if (bool(changed) != bool(m_automationChanged)) {
      for (ISection* target : AutomationTargets()) {
        if (changed)
          target->AdviseSink(this);
        else
          target->UnadviseSink(this);
      }
    }
    m_automationChanged = std::move(changed);
  }
  std::string GetSetupParamS(int id) override {
    ISection* setup = m_synth.GetSetup();
    return setup ? setup->GetParamS(id) : std::string();
  }

private:
  // The sections whose values the automation section forwards (the knobs, the play sections' effect switches).
  std::array<ISection*, 4> AutomationTargets() {
    return {&m_synth.RTC(), &m_synth.ProgPlay(), &m_synth.CombiPlay(), &m_synth.Multi()};
  }
  void OnSectionReinitialized(ISection*) override { AutomationChanged(); }
  void OnSectionParamPropsChanged(ISection*, int) override {}
  // Section and parameter id are dropped, so a watcher has to read again whatever values it shows.
  void OnSectionParamChanged(ISection*, int) override { AutomationChanged(); }
  void AutomationChanged() {
    if (m_automationChanged) m_automationChanged();
  }

  CRemoteSynthImpl& m_synth;
  std::function<void()> m_automationChanged;
};

}  // namespace

IZ62VstSynthModel* Z62VstSynthModelCreate(Z6200::CRemoteSynthImpl& synth) { return new CZ62VstSynthModel(synth); }
