/*
 * Allocates one zeroed sample block per buffer and describes the blocks in a list that points into
 * this object's own storage.
 */
#include "host/audio/HostAudioBufferList.h"

#include "platform/ZWTException.h"

ZWTAudioBufferList::ZWTAudioBufferList(int numberBuffers, int channelsPerBuffer, int frames) {
  if (!(numberBuffers >= 1)) throw ZWTIfNotException("inNumberBuffers >= 1", nullptr);
  if (!(channelsPerBuffer >= 1)) throw ZWTIfNotException("inChannelsPerBuffer >= 1", nullptr);
  if (!(frames >= 1)) throw ZWTIfNotException("inFrameSize >= 1", nullptr);
  for (int b = 0; b < numberBuffers; ++b) {
    m_data.push_back(std::make_unique<float[]>(size_t(frames)));
    m_buffers.push_back({std::uint32_t(channelsPerBuffer), std::uint32_t(frames) * 4, m_data.back().get()});
  }
  // Set last, because push_back may move the elements of m_buffers and leave an earlier pointer
  // dangling.
  m_list = {std::uint32_t(numberBuffers), m_buffers.data()};
}
