#pragma once
// The editor's own settings (bank filter of saved bank chunks, automatic loading, the saved MIDI
// port and audio device, MIDI to the host, audio output channel, program changes to the editor,
// automatic name synchronisation, latency and processor load) over the 661-byte setup data. Values
// live in the preferences of the application id "J7 Editor", one key per row, the key being the
// row's table entry name. Nothing is ever sent to the synthesizer.

#include <cstdint>

#include "model/SectionImplBase.h"
#include "sections/PersistTypes.h"

class CHfcPreferences;

namespace Z6200 {

class IPlugInHostInfo;

struct CHUNK_SETUP {
  std::uint8_t bytes[661];
};

class CSetupSectionImpl : public CSectionImplBaseT<CSetupSectionImpl, ISection> {
public:
  static constexpr const char* kPreferencesId = "J7 Editor";

  // plugIn: the editor's plug-in object, or null (its two rules then do not apply). Main thread.
  void Init(IHostProxy* proxy, CHUNK_SETUP* data, IPlugInHostInfo* plugIn);

  // Every value from the preferences (missing or mistyped keys give the initial image's value),
  // then event 1. False, and nothing changed, when the store cannot be opened. Main thread.
  bool PersistLoad();
  // Every value, or the one of id (false when the section has no such id). Main thread.
  bool PersistSave();
  bool PersistSave(int id);
  void PersistSave_sub(CHfcPreferences* store, const PARAMDESC* desc) const;

  // Fills the 12 bytes from the switches and the Tessel board. Main thread.
  bool BuildFilter(FXBFILTERINFO* filter) const;

  // Device buffer frames at 48 kHz for a "Latency" value (clamped to 0-6), and back. Any thread.
  static int Value2Latency(int value);
  static int Latency2Value(int frames);

  // Hooks of the section template. Main thread.
  void OnParamChanged(int id, eChgSource source);
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;

private:
  bool HasTessel() const;
  unsigned SystemVersion() const;

  IPlugInHostInfo* m_pPlugIn = nullptr;
};

}  // namespace Z6200
