// The controllers' System Exclusive: received messages, the request-and-acknowledgement
// exchanges and the idle pass that sends the queued LED and LCD messages.

#include "host/VintroHostMIDIManager.h"

#include "platform/ZWTException.h"

namespace CM = ControllerMessages;

namespace {

// Turns 0 to 7 into 1 to 8 and keeps 0 for anything else: 3 becomes 4, 9 becomes 0.
int ControlOfDelta(int b6) { return b6 >= 0 && b6 <= 7 ? b6 + 1 : 0; }

// For the second variant 8 and 9 become 9 and 10, so it never yields 8; the other variant passes 0
// to 8 unchanged. Larger values become 0 in both.
int SwitchOf(int b6, bool secondVariant) {
  if (secondVariant) return b6 <= 7 ? b6 : b6 == 8 ? 9 : b6 == 9 ? 10 : 0;
  return b6 <= 8 ? b6 : 0;
}

}  // namespace

// Sorts a complete message: first the identity reply, then the answers to a running exchange or
// search, last the controller movements for the plug-in. Answers are compared with state that
// Exchange or SearchPass stored under m_replyLock, so that lock is held here while they are
// judged.
void VintroHostMIDIManager::HandleSysEx(MidiEndpointRef source, const std::uint8_t* m, int n, FindExData* searchEntry) {
  if (n < 2) return;
  if (m[1] == 0x7E) {
    std::lock_guard lock(m_replyLock);
    // The length is tested ahead of the later bytes, so m[9] is read only in a 15-byte message.
    if (mWaitingForReply && n == 15 && m[3] == 0x06 && m[4] == 0x02 && m[5] == 0x42 && m[6] == 0x6E && m[7] == 0 &&
        (m[8] == 0 || m[8] == 2) && m[9] == 0) {
      mDeviceInquiryGlobalMIDIChannel = m[2] & 0x0F;
      mWaitingForReply = false;
      m_replyWake.notify_all();
    }
    return;
  }
  // At least nine bytes are required here, which covers b6 and b7 below; the cases that read
  // further test for their own exact length.
  if (m[1] != 0x42 || n < 9 || (m[2] & 0xF0) != 0x40 || m[3] != 0x6E) return;
  const int function = m[5] & 0x1F;
  const int b6 = m[6];
  const int b7 = m[7];
  switch (function) {
    case 0: {
      std::lock_guard lock(m_replyLock);
      // Switching off (mode 0) is confirmed by 2 and switching on (mode 1) by 3. Any other answer
      // leaves the exchange waiting until its time runs out.
      if (source == mAwaitedSource && n == 9 &&
          ((mRequestedExclusiveMode == 0 && b7 == 2) || (mRequestedExclusiveMode == 1 && b7 == 3))) {
        mChangeExclusiveModeCompleted = true;
        mWaitingForReply = false;
        m_replyWake.notify_all();
      }
      return;
    }
    case 30: {
      std::lock_guard lock(m_replyLock);
      // Unlike the other answers this one leaves mWaitingForReply set, because several controllers
      // may reply during one SearchPass.
      if (!mWaitingForReply || !searchEntry || n != 13 || b6 != 0x05) return;
      SourceData& entry = *mSourceDataList[std::size_t(searchEntry->sourceIndex)];
      if ((m[4] == 0 || m[4] == 2) && m[8] == 3 && m[9] == 2 && m[10] == 2 && m[11] == 2)
        entry.type = m[4] == 0 ? kTypeVariant0 : kTypeVariant2;
      else if (m[4] == 1)
        entry.type = kTypeVariant1;
      else
        return;
      // The destination SearchPass is probing at this moment is taken as the one that reached this
      // controller. BuildSourceDataList later makes it the target of the controller's exclusive
      // messages.
      searchEntry->answeringDestination = mProbedDestination;
      return;
    }
    case 31: {
      std::lock_guard lock(m_replyLock);
      // The step number must match, so a late answer to an earlier step is not taken for the
      // current one.
      if (mWaitingForReply && source == mAwaitedSource && n == 9 && b6 == mExpectedInitializeStep) {
        // A non-zero b7 also ends the wait, but as a failure, so a refusal is reported without
        // waiting out the full time.
        mExclusiveInitializeCompleted = b7 == 0;
        mWaitingForReply = false;
        m_replyWake.notify_all();
      }
      return;
    }
    default: break;
  }
  IVINTROPLUGIN_vintrovstinterface1* plugIn = mPlugInInterface;
  if (n != 9 || !plugIn) return;
  switch (function) {
    case 3: {
      const int delta = b7 & 0x7F;
      // The seven bits are a signed number: 1 stays 1, 63 stays 63, 64 becomes -64 and 127 becomes
      // -1.
      plugIn->OnControllerDelta_vintrovstinterface1(source, ControlOfDelta(b6), delta >= 64 ? delta - 128 : delta);
      break;
    }
    case 4: plugIn->OnControllerValue_vintrovstinterface1(source, b6, b7 & 0x7F); break;
    // One byte carries both the pad and a flag: 0x45 gives pad 5 with flag 1.
    case 5: plugIn->OnControllerPad_vintrovstinterface1(source, b6 & 0x0F, (b6 >> 6) & 1, b7 & 0x7F); break;
    case 6: plugIn->OnControllerFunction6_vintrovstinterface1(source, b6 != 0, b7); break;
    case 7: plugIn->OnControllerFunction7_vintrovstinterface1(source, b6 != 0, b7); break;
    case 8: {
      // The switch numbers are those of the variant this source is, whatever was attached last.
      const SourceData* from = FindSource(source);
      plugIn->OnControllerSwitch_vintrovstinterface1(source, SwitchOf(b6, from && from->type == kTypeVariant2),
                                                     b7 != 0);
      break;
    }
    case 11: plugIn->OnControllerFunction11_vintrovstinterface1(source, b6 & 0x7F, b7 & 0x7F); break;
    default: break;
  }
}

void VintroHostMIDIManager::Send(MidiEndpointRef destination, const CM::Bytes& message) {
  MidiPacketList list;
  list.Add(message.data(), message.size());
  if (const MidiStatus status = m_system->Send(mOutputPort, destination, list))
    throw ZWTMacOSException(status, nullptr);
}

void VintroHostMIDIManager::Exchange(MidiEndpointRef destination, const CM::Bytes& message,
                                     const std::function<void()>& prepare) {
  // mMutex goes first and comes back last, so the exchange lock is never held in the other order.
  ZWTStMutexUnlock released(mMutex);  // the read thread delivers the reply meanwhile
  std::lock_guard exchange(m_exchangeLock);
  {
    std::lock_guard lock(m_replyLock);
    // The expected answer and the flag are set before the send, because the reply can arrive
    // before the wait begins. Its handler then clears the flag, and the wait finds its condition
    // already met.
    prepare();
    mWaitingForReply = true;
  }
  try {
    Send(destination, message);
  } catch (...) {
    std::lock_guard lock(m_replyLock);
    mWaitingForReply = false;
    throw;
  }
  std::unique_lock lock(m_replyLock);
  m_clock->WaitFor(
      lock, m_replyWake, [this] { return !mWaitingForReply; }, kReplyWaitMicros);
  // A timeout is not reported here; each caller looks at its own result field afterwards. Clearing
  // the flag makes HandleSysEx ignore an identity or initialisation answer that comes too late.
  mWaitingForReply = false;
}

int VintroHostMIDIManager::DeviceInquiry(MidiEndpointRef source, MidiEndpointRef destination) {
  Exchange(destination, CM::IdentityRequest(), [&] {
    mAwaitedSource = source;
    mDeviceInquiryGlobalMIDIChannel = -1;
  });
  std::lock_guard lock(m_replyLock);
  // A reply gives a channel of 0 to 15, so -1 can only mean that none arrived in time.
  if (mDeviceInquiryGlobalMIDIChannel == -1) throw ZWTIfNotException("mDeviceInquiryGlobalMIDIChannel != -1", nullptr);
  return mDeviceInquiryGlobalMIDIChannel;
}

void VintroHostMIDIManager::ChangeExclusiveMode(int variant, MidiEndpointRef source, MidiEndpointRef destination,
                                                int channel, bool on) {
  Exchange(destination, CM::ExclusiveMode(channel, variant, on), [&] {
    mRequestedExclusiveMode = on ? 1 : 0;
    mChangeExclusiveModeCompleted = false;
    mAwaitedSource = source;
  });
  std::lock_guard lock(m_replyLock);
  if (!mChangeExclusiveModeCompleted) throw ZWTIfNotException("mChangeExclusiveModeCompleted", nullptr);
}

void VintroHostMIDIManager::ExclusiveInitialize(int variant, MidiEndpointRef source, MidiEndpointRef destination,
                                                int current, int newChannel) {
  static const std::array<bool, 16> kPadEnable{};
  static const std::array<std::uint8_t, 16> kPadChannel{};
  static const std::array<std::uint8_t, 16> kPadNote{};
  static const std::array<bool, 16> kPadLed{};
  static const std::array<bool, 11> kFlags{};
  static const std::array<std::int32_t, 8> kBacklight{2, 2, 2, 2, 2, 2, 2, 2};
  static const CM::Text8 kText{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

  // This stands outside the try block: if the mode was not confirmed as on, the handler below does
  // not try to switch it off.
  ChangeExclusiveMode(variant, source, destination, current, true);
  try {
    for (int step = 0; step < 4; ++step) {
      // Step 0 is addressed to the channel the controller uses now and carries the new one; the
      // later steps are addressed to the new one. Going from 3 to 5, step 0 uses 3 and steps 1 to
      // 3 use 5.
      const CM::Bytes message =
          step == 0   ? CM::Initial1(variant, current, newChannel, 0, newChannel, kPadEnable, kPadChannel, kPadNote)
          : step == 1 ? CM::Initial2(variant, newChannel, kPadLed, kFlags, kBacklight, 3, kText)
                      : CM::Initial34(variant, newChannel, step, {kText, kText, kText, kText});
      Exchange(destination, message, [&] {
        mAwaitedSource = source;
        mExpectedInitializeStep = step;
        mExclusiveInitializeCompleted = false;
      });
      std::lock_guard lock(m_replyLock);
      if (!mExclusiveInitializeCompleted) throw ZWTIfNotException("mExclusiveInitializeCompleted", nullptr);
    }
  } catch (...) {
    try {
      ChangeExclusiveMode(variant, source, destination, newChannel, false);
    } catch (...) {
      // The initialisation's own failure is the one reported.
    }
    throw;
  }
}

void VintroHostMIDIManager::ApplyCombiMIDIChannel(int channel) {
  for (const auto& source : mSourceDataList) {
    if ((source->type != kTypeVariant0 && source->type != kTypeVariant2) || !source->exclusive ||
        source->exclusive->channel == channel)
      continue;
    // The controller still listens on the old channel, so that value must be kept for the first
    // messages of the initialisation.
    const int previous = source->exclusive->channel;
    source->exclusive->channel = channel;
    try {
      ExclusiveInitialize(VariantOf(source->type), source->endpoint, source->exclusive->destination, previous, channel);
    } catch (...) {
      // A controller that does not answer keeps the others from nothing.
    }
  }
}

void VintroHostMIDIManager::Idle() {
  ZWTStMutexLock lock(mMutex, false);
  // Reading and resetting in one atomic step applies a posted channel once; one posted after this
  // point waits for the next pass.
  const int channel = m_pendingChannel.exchange(-1);
  if (channel >= 0) ApplyCombiMIDIChannel(channel);
  // Taken only after the channel change, whose exchanges release and retake mMutex. Holding the
  // queue lock across them would reverse the lock order and block the plug-in's threads for the
  // length of the waits.
  ZWTStMutexLock queueLock(mQueueMutex, false);

  // The slots that carry a request's endpoint with exclusive handling and one of the types.
  const auto forEachSlot = [this](MidiEndpointRef endpoint, bool pt55, const auto& send) {
    for (SlotData& slot : mSlots) {
      SourceData* source = slot.source;
      if (!source || source->endpoint != endpoint || !slot.enabled) continue;
      const bool wanted =
          pt55 ? source->type == kTypeVariant1 : source->type == kTypeVariant0 || source->type == kTypeVariant2;
      if (!wanted) continue;
      if (!source->exclusive) throw ZWTNullException("slotData.mSourceData->mVELDExclusiveData", nullptr);
      send(*source);
    }
  };
  // Channel and destination are read at sending time, so an LED request queued before the channel
  // change above goes out on the new channel. A request whose endpoint matches no suitable slot is
  // dropped when the queue is cleared.
  for (const LedRequest& r : mLedQueue) {
    forEachSlot(r.endpoint, false, [&](const SourceData& s) {
      Send(s.exclusive->destination, CM::Led(s.exclusive->channel, VariantOf(s.type), r.led, r.state, r.value));
    });
  }
  mLedQueue.clear();
  for (const LcdRequest& r : mLcdQueue) {
    forEachSlot(r.endpoint, false, [&](const SourceData& s) {
      Send(s.exclusive->destination, CM::Lcd(s.exclusive->channel, VariantOf(s.type), r.lcd, r.colour, r.text));
    });
  }
  mLcdQueue.clear();
  for (const LedRequest& r : mPt55LedQueue) {
    forEachSlot(r.endpoint, true,
                [&](const SourceData& s) { Send(s.exclusive->destination, CM::Pt55Led(r.led, r.state, r.value)); });
  }
  mPt55LedQueue.clear();
}
