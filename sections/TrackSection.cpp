/*
 * Presents one track's timbre record for editing and adapts three kinds of rows to the track's
 * state: bus select, solo and the drum-kit patch. Init binds the record and wraps the bus row's
 * accessor and converter; PrepareParamDesc then hands out the wrapped versions according to the
 * oscillator mode of the track's program. OnParamChanged posts the events that make dependent rows
 * be read again.
 */
#include "sections/TrackSection.h"

#include "sections/ProgramLoan.h"

namespace Z6200 {

void CTrackSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, int mode, int idBase, void* image, void* data,
                             unsigned size, const void* initImage) {
  m_pImage = static_cast<const std::uint8_t*>(image);
  Bind(host, table, mode, idBase, data, size, initImage);
  const CParamTable* completed = CompletedTable();
  const unsigned index = completed != nullptr ? completed->IndexOf(kBusSelect) : 0xFFFFFFFFu;
  // Without a bus row the mapping stays as constructed, and the Size test in PrepareParamDesc then
  // leaves the description alone.
  if (index >= (completed != nullptr ? completed->m_rows.size() : 0)) return;
  const PARAMDESC& row = completed->m_rows[index];
  m_busMapping.Reset(std::size_t(row.maxValue + 1), true);
  m_busAccessor.SetInner(static_cast<const IAccessorI*>(row.accessor));
  m_busAccessor.SetMapping(&m_busMapping);
  m_busConverter.SetInner(row.converter);
  m_busConverter.SetMapping(&m_busMapping);
}

const std::uint8_t* CTrackSectionImpl::ProgramRecord(int program) const {
  return program_lookup::Record(m_pImage, m_pHostProxy, program);
}

// Reads through the table row's own accessor, not a prepared description: PrepareParamDesc calls
// this itself, and the bus value is needed in its stored numbering, where 0 is "DKit". Anything
// missing reads as 0.
int CTrackSectionImpl::Raw(int id) const {
  const CParamTable* table = CompletedTable();
  if (table == nullptr || m_pData == nullptr) return 0;
  const unsigned index = table->IndexOf(id);
  if (index >= table->m_rows.size()) return 0;
  const PARAMDESC& row = table->m_rows[index];
  const auto* accessor = static_cast<const IAccessorI*>(row.accessor);
  return accessor != nullptr ? accessor->GetRaw(m_pData, unsigned(row.offset)) : 0;
}

int CTrackSectionImpl::gettrackoscmodehelper() const {
  if (m_pData == nullptr) return 0;
  return program_lookup::OscMode(ProgramRecord(Raw(0)));
}

bool CTrackSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const int id = desc->id - m_pidBase;
  if (id == kBusSelect && m_busMapping.Size() > 0) {
    // "DKit" plays the kit's own buses, which only a drum program has.
    m_busMapping.Set(0, gettrackoscmodehelper() == 2);
    // The bounds count allowed entries, not stored values: with stored values 0 to 10 and "DKit"
    // withheld, ten remain and the maximum is 9.
    desc->minValue = 0;
    desc->maxValue = m_busMapping.OuterCount() - 1;
    desc->accessor = const_cast<CAccessorSparseWrap*>(&m_busAccessor);
    desc->converter = const_cast<CStringConverterSparseWrap*>(&m_busConverter);
  } else if ((desc->flags & kSoloMark) != 0) {
    // Solo is an editor switch: the row's offset would otherwise land on the program number.
    desc->data = &m_solo;
    desc->offset = 0;
  } else if (id == kDrumKitIFX1Patch) {
    // The patch only matters while the kit's own buses are played.
    if (gettrackoscmodehelper() != 2 || Raw(kBusSelect) != 0) desc->flags |= kParamFlagsLocked;
  }
  return true;
}

void CTrackSectionImpl::OnParamChanged(int id, eChgSource /*source*/) {
  const int local = id - m_pidBase;
  if (local == 0) {
    // Another program changes which rows and bus values the page may offer.
    Post(kSectionEventReinitialized, 0);
    return;
  }
  // The patch row's lock depends on the bus value, so its properties are announced as changed
  // along with the bus itself.
  if (local == kBusSelect) Post(kSectionEventPropsChanged, m_pidBase + kDrumKitIFX1Patch);
  Post(kSectionEventParamChanged, id);
}

}  // namespace Z6200
