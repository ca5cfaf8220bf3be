#pragma once
// A timbre of the current combination as combination edit mode shows it: the same 112-byte record
// as the combination play timbre, through the smaller edit table. The bus select offers "DKit"
// only while the track plays a drum program, so the page sees a dense list of the allowed values
// through a sparse mapping that the description's accessor and converter are wrapped in.
//
// Threads: main thread; OnRcvMIDIParam on the MIDI read thread.

#include <cstdint>

#include "model/SectionImplBase.h"
#include "model/SparseMapping.h"

namespace Z6200 {

class CTrackSectionImpl : public CSectionImplBaseT<CTrackSectionImpl, ISection> {
public:
  static constexpr int kBusSelect = 64;
  static constexpr int kDrumKitIFX1Patch = 69;
  // Section mark of rows that live in the section, not in the record (solo).
  static constexpr std::uint32_t kSoloMark = 0x10;

  CTrackSectionImpl() = default;
  // A copy is a fresh, unbound track (the owner fills its list with copies of a prototype).
  CTrackSectionImpl(const CTrackSectionImpl&) : CTrackSectionImpl() {}
  CTrackSectionImpl& operator=(const CTrackSectionImpl&) = delete;

  // image: the whole data image (the current program and its selection are read from it); data:
  // the timbre record inside it. Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, int mode, int idBase, void* image, void* data, unsigned size,
            const void* initImage);

  // Oscillator mode (low three bits of program byte 3,256) of the track's program; 0 when no
  // record is to be had. Any thread, model lock held.
  int gettrackoscmodehelper() const;

  // Hooks of the section template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void OnParamChanged(int id, eChgSource source);

private:
  const std::uint8_t* ProgramRecord(int program) const;
  // The stored value of a row of this table (table-relative id), without its rules.
  int Raw(int id) const;

  mutable SparseMapping m_busMapping;
  CAccessorSparseWrap m_busAccessor;
  CStringConverterSparseWrap m_busConverter;
  const std::uint8_t* m_pImage = nullptr;
  mutable std::uint8_t m_solo = 0;
};

}  // namespace Z6200
