/*
 * Gives each parameter row an accessor, building it on the first request and returning the same
 * object afterwards. Text rows leave early with a static object chosen by ATYPE. Other rows form a
 * key that is looked up under the lock; on a miss, MakeIntegerAccessor picks the class by ATYPE
 * and Make adds the enumeration mapping if there are raw values. Nothing is removed from the map
 * before the pool is destroyed, so returned pointers stay valid until then.
 */
#include "model/AccessorPool.h"

#include <utility>

#include "model/AccessorBitField.h"
#include "model/AccessorExBank.h"
#include "model/AccessorMapped.h"
#include "model/AccessorStr.h"
#include "model/TextHelpers.h"

namespace Z6200 {

namespace {

// The continuous class of an ATYPE, or its enumerated form over a raw-value list.
template <class T>
std::unique_ptr<IAccessor> Make(PMID pmid, unsigned first, unsigned last, const std::vector<int>* rawValues) {
  // Null, not emptiness, selects the continuous form. An enumeration with an empty list still
  // becomes a mapped accessor, which reads as 0 and writes 0.
  if (rawValues == nullptr) return std::make_unique<T>(pmid, first, last);
  // The list is copied into the accessor because the vector in CAccessorPool::Get ends with that
  // call. CAccessorMapped derives from T, so with a bank class the list is matched against the
  // translated bank value, not the stored id.
  return std::make_unique<CAccessorMapped<T>>(pmid, first, last, *rawValues);
}

// ATYPE 21 and 25 have no enumerated form.
std::unique_ptr<IAccessor> MakeIntegerAccessor(ATYPE atype, PMID pmid, unsigned first, unsigned last,
                                               const std::vector<int>* rawValues) {
  switch (atype) {
    case 2: return Make<CAccessorUBF8>(pmid, first, last, rawValues);
    case 3: return Make<CAccessorUBF8SF2>(pmid, first, last, rawValues);
    case 4: return Make<CAccessorCMBSTS>(pmid, first, last, rawValues);
    case 5: return Make<CAccessorSBF8>(pmid, first, last, rawValues);
    case 6: return Make<CAccessorSBF8C64>(pmid, first, last, rawValues);
    case 7: return Make<CAccessorSBF8C2>(pmid, first, last, rawValues);
    case 8: return Make<CAccessorUBF8TAdjPCM>(pmid, first, last, rawValues);
    case 9: return Make<CAccessorUBF8TAdjTessel>(pmid, first, last, rawValues);
    case 10: return Make<CAccessorUBF8WaveformTessel>(pmid, first, last, rawValues);
    case 11: return Make<CAccessorUBF8TesselVTRXWaveSelect>(pmid, first, last, rawValues);
    case 12: return Make<CAccessorSBF8FORMANTSFT>(pmid, first, last, rawValues);
    case 13:
    // ATYPE 13 and 14 share a class but not an object, since ATYPE is part of the key. A fallback
    // list set on one is not seen by the other.
    case 14: return Make<CAccessorU8ExBank>(pmid, first, last, rawValues);
    case 15: return Make<CAccessorSI16ExBankForToneAdjust>(pmid, first, last, rawValues);
    case 16:
    case 17: return Make<CAcccessorU16ExBankSampleNum>(pmid, first, last, rawValues);
    case 18: return Make<CAcccessorS16ExBankSampleNumForToneAdjust>(pmid, first, last, rawValues);
    case 19: return Make<CAccessorUBF16>(pmid, first, last, rawValues);
    case 20: return Make<CAccessorSBF16>(pmid, first, last, rawValues);
    case 21: return rawValues ? nullptr : Make<CAccessorUBF24>(pmid, first, last, nullptr);
    case 22: return Make<CAccessorUBF32>(pmid, first, last, rawValues);
    case 23: return Make<CAccessorUBF32SF4>(pmid, first, last, rawValues);
    case 24: return Make<CAccessorSBF32>(pmid, first, last, rawValues);
    case 25: return rawValues ? nullptr : Make<CAccessorBNKPGM>(pmid, first, last, nullptr);
    case 26: return Make<CAccessorUBF16L>(pmid, first, last, rawValues);
    case 27: return Make<CAccessorSBF16L>(pmid, first, last, rawValues);
    case 28: return Make<CAccessorUBF24L>(pmid, first, last, rawValues);
    case 29: return Make<CAccessorSBF24L>(pmid, first, last, rawValues);
    default: return nullptr;
  }
}

// The four text accessors are process-wide and not entered in any pool; never destroyed, as the pools (threads of
// an instance a host left running read them while the process exits).
IAccessor* TextAccessor(ATYPE atype) {
  // The language makes initialization of function-local statics thread-safe, so this path needs no
  // lock.
  static CAccessorStr<16>& str16 = *new CAccessorStr<16>;
  static CAccessorStr<24>& str24 = *new CAccessorStr<24>;
  static CAccessorStrVZ<32>& strVZ32 = *new CAccessorStrVZ<32>;
  static CAccessorStrVZ<96>& strVZ96 = *new CAccessorStrVZ<96>;
  static CAccessorStrV<256>& strV256 = *new CAccessorStrV<256>;
  switch (atype) {
    case 1: return &str16;
    case 30: return &str24;
    case 31: return &strVZ32;
    case 33: return &strVZ96;  // a MIDI port name ("device:port") in a 96-byte field
    case 32: return &strV256;
    default: return nullptr;
  }
}

}  // namespace

CAccessorPool::~CAccessorPool() {
  // Ends the life of the accessors this pool handed out. The lock is not taken, so no other thread
  // may still be in Get or using one of them.
  for (auto& entry : m_accessors) entry.second.reset();
}

IAccessor* CAccessorPool::Get(PMID pmid, PTYPE ptype, ATYPE atype, unsigned first, unsigned last, const char* format) {
  // PMID, bit range and format play no part here: text rows of one ATYPE share one object, even
  // across pools.
  if (ptype == kPTypeText) return TextAccessor(atype);
  const bool isEnum = IsEnumPType(ptype);
  if (!isEnum && !IsContinuousPType(ptype)) return nullptr;

  std::vector<int32_t> key{int32_t(pmid), ptype, atype, int32_t(first), int32_t(last)};
  std::vector<int> rawValues;
  if (isEnum) {
    breakenumstring(format, &rawValues, nullptr, nullptr);
    // The order of the raw values counts as well: lists 10, 20 and 20, 10 give different keys, as
    // position 0 must read and write a different number in each.
    key.insert(key.end(), rawValues.begin(), rawValues.end());
  }

  // Held from lookup to insertion, so two threads asking for the same new layout cannot both build
  // it. The enumeration text is parsed before this, outside the lock.
  std::lock_guard<std::mutex> hold(m_lock);
  auto found = m_accessors.find(key);
  if (found != m_accessors.end()) return found->second.get();
  std::unique_ptr<IAccessor> accessor = MakeIntegerAccessor(atype, pmid, first, last, isEnum ? &rawValues : nullptr);
  // A failure is not stored, so the map never holds a null accessor and a repeated request runs
  // the switch again.
  if (!accessor) return nullptr;
  // The pointer leads to the heap object owned by the map entry, so later insertions do not move
  // it.
  return m_accessors.emplace(std::move(key), std::move(accessor)).first->second.get();
}

}  // namespace Z6200
