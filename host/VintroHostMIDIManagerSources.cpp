// The manager's source list: attaching sources to the input slots and the search for the maker's
// controllers among new sources.

#include "host/VintroHostMIDIManager.h"

#include <algorithm>

#include "platform/ZWTException.h"

namespace CM = ControllerMessages;

namespace {

// The pointer holds the endpoint number itself, so there is nothing to free and it must not be
// dereferenced.
void* ConnRefCon(MidiEndpointRef endpoint) { return reinterpret_cast<void*>(std::uintptr_t(endpoint)); }

}  // namespace

// Returns null for endpoint 0 as well as for an unknown one; SetSourceLocked relies on this to
// empty a slot. The object belongs to mSourceDataList.
VintroHostMIDIManager::SourceData* VintroHostMIDIManager::FindSource(MidiEndpointRef endpoint) {
  if (!endpoint) return nullptr;
  for (const auto& source : mSourceDataList) {
    if (source->endpoint == endpoint) return source.get();
  }
  return nullptr;
}

void VintroHostMIDIManager::SetSource(int slot, MidiEndpointRef source, bool exclusive) {
  ZWTStMutexLock lock(mMutex, false);
  SetSourceLocked(slot, source, exclusive);
}

// Failures end here, so a controller that has been unplugged and no longer answers cannot keep the
// slot from taking its next source.
void VintroHostMIDIManager::DetachSlotSource(SourceData* old, bool oldEnabled) {
  try {
    if (oldEnabled) {
      if (mPlugInInterface) mPlugInInterface->ControllerDisconnected_vintrovstinterface1(old->endpoint);
      if (old->type == kTypeVariant0 || old->type == kTypeVariant2) {
        if (!old->exclusive) throw ZWTNullException("oldSourceData->mVELDExclusiveData", nullptr);
        if (old->exclusive->secondSource) m_system->DisconnectSource(mInputPort, old->exclusive->secondSource);
        ChangeExclusiveMode(VariantOf(old->type), old->endpoint, old->exclusive->destination, old->exclusive->channel,
                            false);
      }
    }
    // The main connection goes last, because the confirmation ChangeExclusiveMode waits for
    // arrives from this very endpoint.
    m_system->DisconnectSource(mInputPort, old->endpoint);
  } catch (...) {
  }
}

void VintroHostMIDIManager::SetSourceLocked(int slotIndex, MidiEndpointRef endpoint, bool exclusive) {
  if (!(0 <= slotIndex && slotIndex < kSlotCount))
    throw ZWTIfNotException("0 <= inSlotIndex && inSlotIndex < VintroHostMIDIManager_MIDIReveiveSlotCount", nullptr);
  SlotData& slot = mSlots[std::size_t(slotIndex)];
  SourceData* old = slot.source;
  const bool oldEnabled = slot.enabled;
  SourceData* source = FindSource(endpoint);
  // A kTypeVariant1 source is enabled whatever the caller asks; the other types need the exclusive
  // flag.
  const bool enabled = source && (exclusive || source->type == kTypeVariant1);
  // Choosing the same source in the same mode again returns early, which spares the controller a
  // new initialisation.
  if (source == old && enabled == oldEnabled) return;
  if (old) DetachSlotSource(old, oldEnabled);
  // The slot is updated before the exchanges below, since they release mMutex while waiting and
  // the read thread must then see the new source and an empty buffer.
  slot.source = source;
  slot.enabled = enabled;
  slot.buffer.Reset();
  if (!source) return;
  if (const MidiStatus status = m_system->ConnectSource(mInputPort, source->endpoint, ConnRefCon(source->endpoint)))
    throw ZWTMacOSException(status, nullptr);
  if (!enabled) return;
  if (source->type == kTypeVariant0 || source->type == kTypeVariant2) {
    if (!source->exclusive) throw ZWTNullException("newSourceData->mVELDExclusiveData", nullptr);
    ExclusiveData& data = *source->exclusive;
    if (data.secondSource) {
      if (const MidiStatus status =
              m_system->ConnectSource(mInputPort, data.secondSource, ConnRefCon(data.secondSource)))
        throw ZWTMacOSException(status, nullptr);
    }
    // The inquiry tells which channel the controller uses now; ExclusiveInitialize needs it to
    // address its first messages.
    const int current = DeviceInquiry(source->endpoint, data.destination);
    data.channel = 1;
    if (mPlugInInterface) {
      std::uint8_t channel = 0;
      mPlugInInterface->GetCombiMIDIChannel_vintrovstinterface1(&channel);
      // The channel is 1 without a plug-in. A plug-in's answer is used from 0 to 15, and anything
      // higher becomes 0.
      data.channel = channel < 16 ? channel : 0;
    }
    ExclusiveInitialize(VariantOf(source->type), source->endpoint, data.destination, current, data.channel);
    // The plug-in hears of the controller only after every initialisation step was confirmed,
    // since a failed step throws before this.
    if (mPlugInInterface)
      mPlugInInterface->ControllerConnected_vintrovstinterface1(VariantOf(source->type), source->endpoint);
  } else if (source->type == kTypeVariant1 && mPlugInInterface) {
    mPlugInInterface->ControllerConnected_vintrovstinterface1(1, source->endpoint);
  }
}

void VintroHostMIDIManager::GetSourceType(MidiEndpointRef endpoint, int* type, int* number) {
  ZWTStMutexLock lock(mMutex, false);
  const SourceData* source = FindSource(endpoint);
  if (!source) throw ZWTNullException("sourceData", nullptr);
  // Types 5 to 7 are reported as 0 to 2, and 65536 added to the number tells them apart: type 6
  // with number 2 comes out as type 1 with number 65538.
  const bool second = source->type >= kTypeBefore2;
  if (type) *type = second ? source->type - kTypeBefore2 : source->type;
  if (number) *number = second ? source->number + 65536 : source->number;
}

void VintroHostMIDIManager::RebuildDataList(const MIDIEndpointList& list) {
  ZWTStMutexLock lock(mMutex, false);
  BuildSourceDataList(list);
}

void VintroHostMIDIManager::SearchPass(const MIDIEndpointList& list, const CM::Bytes& message) {
  ZWTStMutexUnlock released(mMutex);  // as in Exchange: mMutex is never taken with the exchange lock held
  std::lock_guard exchange(m_exchangeLock);
  std::unique_lock lock(m_replyLock);
  mWaitingForReply = true;
  for (int i = 0; i < list.GetDestCount(); ++i) {
    mProbedDestination = list.GetDest(i);
    // The reply lock is free during the send, so an answer that comes at once can be handled.
    lock.unlock();
    MidiPacketList packet;
    packet.Add(message.data(), message.size());
    m_system->Send(mOutputPort, list.GetDest(i), packet);  // a destination that refuses is simply not a controller
    lock.lock();
    // Every controller may answer within the pass: the wait always runs its full length.
    m_clock->WaitFor(
        lock, m_replyWake, [] { return false; }, kReplyWaitMicros);
  }
  mWaitingForReply = false;
}

void VintroHostMIDIManager::BuildSourceDataList(const MIDIEndpointList& list) {
  // Slots whose source has gone are emptied first. Their entries are destroyed when
  // mSourceDataList is replaced below, and the slots would otherwise point at freed objects.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (mSlots[std::size_t(slot)].source && list.FindSource(mSlots[std::size_t(slot)].source->endpoint) < 0)
      SetSourceLocked(slot, 0, false);
  }

  std::vector<std::unique_ptr<SourceData>> built;
  int n3 = 0;
  int n1 = 0;
  for (int i = 0; i < list.GetSourceCount(); ++i) {
    const MidiEndpointRef endpoint = list.GetSource(i);
    // Entries already moved to the new list are null in the old one, hence the test of the pointer
    // before its endpoint.
    auto old = std::find_if(mSourceDataList.begin(), mSourceDataList.end(),
                            [endpoint](const auto& s) { return s && s->endpoint == endpoint; });
    if (old != mSourceDataList.end()) {
      // Only the owning pointer moves, not the object, so the slots' pointers to kept sources stay
      // valid.
      built.push_back(std::move(*old));
      built.back()->seen = true;
      // Numbering goes on from the highest number still in use: if a kept kTypeVariant1 source has
      // 2, the next one found gets 3.
      if (built.back()->type == kTypeVariant1) n3 = std::max(n3, built.back()->number);
      if (built.back()->type == kTypeVariant0) n1 = std::max(n1, built.back()->number);
    } else {
      auto fresh = std::make_unique<SourceData>();
      fresh->endpoint = endpoint;
      built.push_back(std::move(fresh));
    }
  }
  mSourceDataList = std::move(built);

  try {
    for (std::size_t i = 0; i < mSourceDataList.size(); ++i) {
      // Only sources new since the last rebuild are searched; kept ones retain their type and
      // exclusive data.
      if (mSourceDataList[i]->seen) continue;
      auto entry = std::make_unique<FindExData>();
      entry->sourceIndex = int(i);
      mFindExDataList.push_back(std::move(entry));
      // A new source is connected for the length of the search, as its replies could not be
      // received otherwise.
      m_system->ConnectSource(mInputPort, mSourceDataList[i]->endpoint, ConnRefCon(mSourceDataList[i]->endpoint));
    }
    mSearching.store(true);
    SearchPass(list, CM::IdentityRequest());
    SearchPass(list, CM::ControllerQuery());
    // HandleSysEx has set the types during the passes; this loop turns them into numbers,
    // exclusive data and neighbour types.
    for (const auto& entry : mFindExDataList) {
      SourceData& s = *mSourceDataList[std::size_t(entry->sourceIndex)];
      // The source list was built in the order of the endpoint list, so an index in one also fits
      // the other and the neighbours are the sources listed just before and after.
      const int i = list.GetIndexOfSource(s.endpoint);
      const auto neighbour = [&](int at) -> SourceData* {
        return at >= 0 && at < int(mSourceDataList.size()) ? mSourceDataList[std::size_t(at)].get() : nullptr;
      };
      if (s.type == kTypeVariant1) {
        s.number = ++n3;
        s.exclusive = std::make_unique<ExclusiveData>(ExclusiveData{0, entry->answeringDestination, 0});
      } else if (s.type == kTypeVariant0 || s.type == kTypeVariant2) {
        const bool second = s.type == kTypeVariant2;
        s.number = second ? n1 : ++n1;
        SourceData* after = neighbour(i + 1);
        // The following source becomes the second source, which SetSourceLocked connects along
        // with the controller. For a controller at the end of the list it is 0, and no second
        // connection is made.
        s.exclusive =
            std::make_unique<ExclusiveData>(ExclusiveData{0, entry->answeringDestination, after ? after->endpoint : 0});
        if (SourceData* before = neighbour(i - 1)) {
          before->type = second ? kTypeBefore2 : kTypeBefore;
          before->number = n1;
        }
        if (after) {
          after->type = second ? kTypeAfter2 : kTypeAfter;
          after->number = n1;
        }
      }
    }
  } catch (...) {
    // The search ends early; the types found so far stay.
  }
  mSearching.store(false);
  {
    std::lock_guard lock(m_replyLock);
    mProbedDestination = 0;
  }
  // This also runs after an early end of the search. A new source is not yet the source of a slot,
  // so no slot loses its main connection here.
  for (const auto& entry : mFindExDataList)
    m_system->DisconnectSource(mInputPort, mSourceDataList[std::size_t(entry->sourceIndex)]->endpoint);
  mFindExDataList.clear();

  int number = 0;
  // Ordinary sources are counted afresh in list order at each rebuild, so a number can change:
  // when the first of two leaves, the second goes from 2 to 1.
  for (const auto& source : mSourceDataList) {
    if (source->type == kTypeOrdinary) source->number = ++number;
  }
}
