#pragma once
// The one implementation of the section operations that every concrete section shares: lookup by
// public id, prepared copies of description rows, clamped reads and writes through the row's
// accessor and converter, sending edits to the synthesizer, applying received changes, and notifying
// the sinks on the main thread.
//
// TImpl is the concrete section class; its hooks (PrepareParamDesc, SendMIDIParam, OnParamChanged,
// OnReinitialized) are reached by static binding, so a concrete class that declares none gets the
// template's own. TInterface is ISection, ISoundSection or IGlobalArraySection.
//
// Locks: every operation that touches the table, the data block or the bank accessors holds the
// owning remote synthesizer's model lock (recursive, so hooks and sinks may call back in). The
// section's own lock m_cs guards the sink list alone and is never held while a sink runs: a sink may
// reach other sections and the remote synthesizer, whose locks would then be ordered after it one way
// and before it another.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/ExBankBinding.h"
#include "model/HostProxy.h"
#include "model/ParamTable.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "model/TextHelpers.h"
#include "platform/AsyncDispatch.h"
#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class CExBankList;

template <class TImpl, class TInterface>
class CSectionImplBaseT : public TInterface, public IAsyncDispatchHandler {
public:
  CSectionImplBaseT() = default;
  // A copy is a fresh, unbound section: sinks, lock and binding are never copied. Child lists fill
  // themselves with copies of a prototype and bind each child afterwards.
  CSectionImplBaseT(const CSectionImplBaseT&) : CSectionImplBaseT() {}
  CSectionImplBaseT& operator=(const CSectionImplBaseT&) = delete;
  ~CSectionImplBaseT() override = default;

  // ---- sinks (main thread) ----

  bool AdviseSink(ISectionSink* sink) override {
    CCriticalSectionGuard lock(&m_cs);
    if (sink == nullptr || IsAdvised(sink)) return false;
    m_sinks.push_back(sink);
    return true;
  }

  bool UnadviseSink(ISectionSink* sink) override {
    CCriticalSectionGuard lock(&m_cs);
    const auto it = std::find(m_sinks.begin(), m_sinks.end(), sink);
    if (sink == nullptr || it == m_sinks.end()) return false;
    m_sinks.erase(it);
    return true;
  }

  // ---- lookup (any thread) ----

  unsigned GetParamCount() const override {
    CScope scope(*this);
    const CParamTable* table = CompletedTable();
    return table != nullptr ? unsigned(table->m_rows.size()) : 0;
  }

  int GetParamIDByIndex(unsigned index) const override {
    CScope scope(*this);
    const CParamTable* table = CompletedTable();
    if (table == nullptr || index >= table->m_rows.size()) return -1;
    return PublicId(table->m_rows[index].id);
  }

  unsigned GetIndexByParamID(int id) const override {
    CScope scope(*this);
    return LookupIndex(id);
  }

  bool GetParamDescByIndex(unsigned index, PARAMDESC* out) const override {
    CScope scope(*this);
    return out != nullptr && Impl().PrepareParamDesc(index, out);
  }

  bool GetParamDesc(int id, PARAMDESC* out) const override {
    CScope scope(*this);
    return this->GetParamDescByIndex(LookupIndex(id), out);
  }

  // ---- integer values (any thread) ----

  int GetParamI(int id) const override {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc)) return 0;
    const int value = ReadValue(desc);
    return desc.ptype == kPTypeText ? value : Clamp(value, desc);
  }

  int GetParamI_AvoidToCallISectionsPrepareParamDesc(int id) const override {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!PrepareParamDesc(LookupIndex(id), &desc)) return 0;
    return ReadValue(desc);
  }

  int PutParamI(int id, int value) override { return this->PutParamIEx(id, value, kPutAll, eChgSourceEditor); }

  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc) || IsRefused(desc, flags)) return 0;
    int result = 0;
    if (desc.ptype == kPTypeText) {
      // Through the text form, so the field holds what the converter would show; never sent.
      if (const auto* accessor = TextAccessor(desc); accessor != nullptr && desc.converter != nullptr) {
        const std::string stored =
            accessor->Put(desc.data, unsigned(desc.offset), desc.converter->Format(value).c_str());
        result = desc.converter->Parse(stored.c_str());
      }
    } else if (desc.ptype != kPTypeLabel) {
      if (const auto* accessor = IntAccessor(desc)) {
        result = accessor->Put(desc.data, unsigned(desc.offset), Clamp(value, desc));
        if (flags & kPutSend) Impl().SendMIDIParam(desc);
      }
    }
    Written(desc.data);
    if (flags & kPutNotify) Impl().OnParamChanged(id, source);
    return result;
  }

  // ---- text values (any thread) ----

  std::string GetParamS(int id) const override {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc) || desc.ptype == kPTypeLabel) return emptymultisz();
    if (desc.ptype == kPTypeText) {
      const auto* accessor = TextAccessor(desc);
      return accessor != nullptr ? accessor->Get(desc.data, unsigned(desc.offset)) : emptymultisz();
    }
    const auto* accessor = IntAccessor(desc);
    if (accessor == nullptr || desc.converter == nullptr) return emptymultisz();
    return desc.converter->Format(accessor->Get(desc.data, unsigned(desc.offset)));
  }

  std::string PutParamS(int id, const char* text) override {
    return this->PutParamSEx(id, text, kPutAll, eChgSourceEditor);
  }

  std::string PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) override {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc) || IsRefused(desc, flags)) return emptymultisz();
    std::string result = emptymultisz();
    if (desc.ptype == kPTypeText) {
      if (const auto* accessor = TextAccessor(desc)) {
        result = accessor->Put(desc.data, unsigned(desc.offset), text != nullptr ? text : "");
      }
    } else if (desc.ptype != kPTypeLabel) {
      const auto* accessor = IntAccessor(desc);
      if (accessor != nullptr && desc.converter != nullptr) {
        const int stored = accessor->Put(desc.data, unsigned(desc.offset), Clamp(desc.converter->Parse(text), desc));
        result = desc.converter->Format(stored);
        if (flags & kPutSend) Impl().SendMIDIParam(desc);
      }
    }
    Written(desc.data);
    if (flags & kPutNotify) Impl().OnParamChanged(id, source);
    return result;
  }

  // ---- raw block (any thread) ----

  unsigned RawSize() const override {
    CScope scope(*this);
    return m_dataSize;
  }

  unsigned RawGet(void* dst, unsigned offset, unsigned count) const override {
    CScope scope(*this);
    if (m_pData == nullptr || offset >= m_dataSize) return 0;
    const unsigned n = std::min(count, m_dataSize - offset);
    std::memcpy(dst, static_cast<const std::uint8_t*>(m_pData) + offset, n);
    return n;
  }

  unsigned RawPut(const void* src, unsigned offset, unsigned count) override {
    CScope scope(*this);
    if (m_pData == nullptr || offset >= m_dataSize) return 0;
    const unsigned n = std::min(count, m_dataSize - offset);
    if (n != 0) std::memcpy(static_cast<std::uint8_t*>(m_pData) + offset, src, n);
    if (n != 0 && m_pHostProxy != nullptr) {
      m_pHostProxy->OnSectionRangeWritten(static_cast<std::uint8_t*>(m_pData) + offset, n);
      m_pHostProxy->OnSectionDataChanged();
    }
    Impl().OnReinitialized(nullptr);
    return n;
  }

  // ---- dispatcher handler (main thread) ----

  void OnAsyncTimer(long) override {}

  void OnAsyncEvent(long eventId, long param) override {
    CScope scope(*this);
    // Every notified change of a value passes here, whatever wrote it and however the concrete section posted it.
    // A reinitialisation is no such change: selections and mode switches cause it as well as loads, and those
    // that change stored data tell the owner themselves.
    if (eventId == kSectionEventParamChanged && m_pHostProxy != nullptr) m_pHostProxy->OnSectionDataChanged();
    // A sink may remove itself or another sink: walk a snapshot and skip whoever left meanwhile. Sinks come, go
    // and are called on the main thread alone, so none is called after its removal has returned.
    std::vector<ISectionSink*> snapshot;
    {
      CCriticalSectionGuard lock(&m_cs);
      snapshot = m_sinks;
    }
    ISection* self = this;
    for (ISectionSink* sink : snapshot) {
      if (!StillAdvised(sink)) continue;
      switch (eventId) {
        case kSectionEventParamChanged: sink->OnSectionParamChanged(self, int(param)); break;
        case kSectionEventPropsChanged: sink->OnSectionParamPropsChanged(self, int(param)); break;
        case kSectionEventReinitialized: sink->OnSectionReinitialized(self); break;
        default: return;
      }
    }
  }

  // ---- received changes (MIDI read thread) ----

  // A change from the synthesizer: written as received (no clamp), never sent back; dropped for a
  // row that is disabled or read-only at that moment.
  void OnRcvMIDIParam(int id, int value, eChgSource source) {
    CScope scope(*this);
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc) || (desc.flags & kParamFlagsLocked) != 0) return;
    if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText) return;
    const auto* accessor = IntAccessor(desc);
    if (accessor == nullptr) return;
    accessor->PutRaw(desc.data, unsigned(desc.offset), value);
    Written(desc.data);
    Impl().OnParamChanged(id, source);
  }

  // ---- the template's own hooks (called by static binding; concrete hooks may refine them) ----

  // Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* out) const {
    const CParamTable* table = CompletedTable();
    if (table == nullptr || index >= table->m_rows.size()) return false;
    *out = table->m_rows[index];
    out->id = PublicId(out->id);
    out->data = m_pData;
    if (out->ptype >= 5 && out->ptype <= kPTypeLastKnown) {
      // Section marks in bits 4-7 start a row from its default; bits from 8 up do not.
      const auto* accessor = static_cast<const IAccessorI*>(out->accessor);
      if ((out->flags & 0xF0) == 0 && m_pInitData != nullptr && accessor != nullptr) {
        out->value = accessor->Get(m_pInitData, unsigned(out->offset));
      } else {
        out->value = out->defaultValue;
      }
    }
    return true;
  }

  // Any thread, model lock held.
  void SendMIDIParam(const PARAMDESC& desc) const {
    if (m_sysExSection == 255 || m_pHostProxy == nullptr || desc.id < 0) return;
    if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText) return;
    const auto* accessor = IntAccessor(desc);
    ISectionMIDI* midi = m_pHostProxy->GetRemoteMidi();
    if (accessor == nullptr || midi == nullptr) return;
    midi->SendParamChange(static_cast<unsigned char>(m_sysExSection & 0xFF), desc.id,
                          accessor->GetRaw(desc.data, unsigned(desc.offset)));
  }

  // Any thread, model lock held: on the main thread the sinks run before this returns.
  void OnParamChanged(int id, eChgSource /*source*/) { Post(kSectionEventParamChanged, id); }

  // Any thread, model lock held.
  void OnReinitialized(SModeChangeInfo* /*info*/) { Post(kSectionEventReinitialized, 0); }

protected:
  // Binds the section, host first (the table depends on its PMID). Main thread, before other use,
  // or again under the model lock to change the table; registered sinks stay.
  void Bind(IHostProxy* host, const TABLEDESC& table, int sysExSection, int pidBase, void* data, unsigned size,
            const void* initData) {
    CCriticalSectionGuard lock(ModelLockOf(host));
    // Every operation reads the host to find the lock before taking it; a rebind from the MIDI read thread
    // (a received effect type) must not write it again while the main thread does so.
    if (m_pHostProxy != host) m_pHostProxy = host;
    const PMID pmid = PMID(host->GetPMID());
    if (m_pTableDesc != &table || m_tablePMID != pmid) {
      m_pTableDesc = &table;
      m_tablePMID = pmid;
      m_pParamTable.store(nullptr, std::memory_order_release);
    }
    m_sysExSection = sysExSection;
    m_pidBase = pidBase;
    m_pData = data;
    m_dataSize = size;
    m_pInitData = initData;
  }

  // The expansion bank list the bank accessors of this section read (null: none). Same thread rule
  // as Bind; the list must outlive the section's use of it or be unbound first.
  void BindExBankList(CExBankList* list) {
    CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
    m_pExBankList = list;
  }

  // Any thread, model lock held.
  void Post(long eventId, long param) {
    if (m_pHostProxy == nullptr) return;
    if (eventId == kSectionEventParamChanged) m_pHostProxy->OnSectionChangePosted();
    if (IAsyncDispatch* dispatch = m_pHostProxy->GetDisp()) dispatch->NotifyEvent(this, eventId, param, false);
  }

  // Any thread, model lock held: a value was written into the record at data.
  void Written(const void* data) {
    if (m_pHostProxy != nullptr) m_pHostProxy->OnSectionDataWritten(data);
  }

  int PublicId(int rowId) const { return rowId == -1 ? -1 : int(std::uint32_t(rowId) + std::uint32_t(m_pidBase)); }

  IHostProxy* m_pHostProxy = nullptr;
  std::vector<ISectionSink*> m_sinks;
  CHfcCriticalSection m_cs;
  // The completed table of the bound description, built at its first use: a section that is never
  // asked costs nothing at start. Any thread, model lock held.
  const CParamTable* CompletedTable() const {
    const CParamTable* table = m_pParamTable.load(std::memory_order_acquire);
    if (table == nullptr && m_pTableDesc != nullptr) {
      // The pool builds each table once under its own lock; a reader that meets the pointer unset
      // without the model lock (a read-only path) finds the same table and stores the same value.
      table = CParamTable::GetInstance(*m_pTableDesc, m_tablePMID);
      m_pParamTable.store(table, std::memory_order_release);
    }
    return table;
  }

  std::int32_t m_pidBase = 0;
  std::int32_t m_sysExSection = 0;
  void* m_pData = nullptr;
  std::uint32_t m_dataSize = 0;
  const void* m_pInitData = nullptr;
  CExBankList* m_pExBankList = nullptr;

private:
  const TABLEDESC* m_pTableDesc = nullptr;
  PMID m_tablePMID = 0;
  mutable std::atomic<const CParamTable*> m_pParamTable{nullptr};

  // The model lock and this section's bank binding for one operation. A call the section makes on
  // itself keeps the binding of the outermost one, so a bank its PrepareParamDesc selects stays
  // selected while the calling operation reads or writes the row.
  class CScope {
  public:
    explicit CScope(const CSectionImplBaseT& s) : m_lock(ModelLockOf(s.m_pHostProxy)) {
      const CExBankBinding* current = CExBankBinding::Current();
      if (current == nullptr || current->m_pOwner != &s) m_bank.emplace(&s, s.m_pExBankList);
    }

  private:
    CCriticalSectionGuard m_lock;
    std::optional<CExBankBinding> m_bank;
  };

  const TImpl& Impl() const { return static_cast<const TImpl&>(*this); }
  TImpl& Impl() { return static_cast<TImpl&>(*this); }

  bool IsAdvised(ISectionSink* sink) const { return std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end(); }
  bool StillAdvised(ISectionSink* sink) {
    CCriticalSectionGuard lock(&m_cs);
    return IsAdvised(sink);
  }

  unsigned LookupIndex(int id) const {
    const CParamTable* table = CompletedTable();
    if (table == nullptr) return kNoIndex;
    return table->IndexOf(id == -1 ? -1 : int(std::uint32_t(id) - std::uint32_t(m_pidBase)));
  }

  static bool IsRefused(const PARAMDESC& desc, unsigned flags) {
    return (desc.flags & kParamFlagsLocked) != 0 && (flags & kPutForce) == 0;
  }

  static int Clamp(int value, const PARAMDESC& desc) { return std::max(desc.minValue, std::min(value, desc.maxValue)); }

  // Rows without storage or without a block to read have no accessor to call.
  static const IAccessorI* IntAccessor(const PARAMDESC& desc) {
    return desc.data != nullptr ? static_cast<const IAccessorI*>(desc.accessor) : nullptr;
  }
  static const IAccessorS* TextAccessor(const PARAMDESC& desc) {
    return desc.data != nullptr ? static_cast<const IAccessorS*>(desc.accessor) : nullptr;
  }

  // The value of a prepared row as stored: text rows through their converter, labels 0.
  static int ReadValue(const PARAMDESC& desc) {
    if (desc.ptype == kPTypeLabel) return 0;
    if (desc.ptype == kPTypeText) {
      const auto* accessor = TextAccessor(desc);
      if (accessor == nullptr || desc.converter == nullptr) return 0;
      return desc.converter->Parse(accessor->Get(desc.data, unsigned(desc.offset)).c_str());
    }
    const auto* accessor = IntAccessor(desc);
    return accessor != nullptr ? accessor->Get(desc.data, unsigned(desc.offset)) : 0;
  }
};

}  // namespace Z6200
