#pragma once
// One effect slot of the current program, combination or multi: the description table of the effect
// type the slot holds, served over the slot's 64-byte parameter block. Changes are sent and received
// under the owner's section byte. On top of the table the section keeps the "Time Over" indicators
// of the tempo-synchronised delays, the band names of the graphic equaliser and the range of the
// reverse time of "Auto Reverse" in step with the parameters they depend on.

#include "model/Mode.h"
#include "model/SectionImplBase.h"

namespace Z6200 {

class CFXSectionImpl : public CSectionImplBaseT<CFXSectionImpl, ISection> {
public:
  static constexpr unsigned kBlockSize = 64;

  // Binds the slot: idBase is the owner's id base of the slot, section its section byte, data the
  // slot's block in the owner's record. A type above 170 is taken as 170. Sends and notifies
  // nothing. Main thread.
  void Init(IHostProxy* host, unsigned type, eMode section, int idBase, void* data);
  // Retypes the slot (same clamp), keeping host, ids and block. Notifies nothing: the owner
  // reinitialises afterwards. Main thread.
  void InitFXType(unsigned type);
  // Any thread.
  unsigned GetFXType() const { return m_type; }

  // Hooks reached from the template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* out) const;
  // The thread that made the change (the MIDI read thread for received changes).
  void OnParamChanged(int id, eChgSource source);
  void OnReinitialized(SModeChangeInfo* info);

  // Recomputes the "Time Over" indicators of the current type; nothing for other types. Any
  // thread, model lock held.
  void updatetimeoverhelper();

  // Whether one tempo-synchronised delay is longer than limit samples at 48 kHz. bpm is the
  // delay's own tempo (hundredths; below 4000 it follows currentTempo), note a "Base Note" value,
  // times its count, adjust in hundredths of a percent (0 when the delay has none).
  static bool timeoverhelper(int limit, int currentTempo, int bpm, int note, int times, int adjust);

private:
  int Pid(int param) const { return int(std::uint32_t(m_pidBase) | std::uint32_t(param)); }

  std::uint32_t m_type = 0;
};

}  // namespace Z6200
