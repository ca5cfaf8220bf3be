/*
 * Builds a list of playback devices from the audio system and answers lookups in it by index, name
 * or device ID. getAllDevices reads each device through getDeviceInfo, which totals channels
 * across streams, filters the formats, names them and sorts them; a device that throws on the way
 * is dropped. The lookups read this stored list, not the hardware, so they reflect the last
 * rebuild. The hardware listener only posts a task and leaves the rebuild to a call of
 * getAllDevices.
 */
#include "host/audio/DeviceCatalogue.h"

#include "platform/ZWTException.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

struct AudioStreamData {
  std::vector<AudioStreamBasicDescription> physicalFormats;
};

// Reads the formats of every stream on one side, in stream order. The first failing call throws,
// which makes getAllDevices leave out the whole device.
std::vector<AudioStreamData> ReadStreams(IAudioSystem& system, AudioDeviceID device, EAudioSide side) {
  std::uint32_t count = 0;
  ThrowIfError(system.GetStreamCount(device, side, &count));
  std::vector<AudioStreamData> streams(count);
  for (std::uint32_t s = 0; s < count; ++s)
    ThrowIfError(system.GetAvailablePhysicalFormats(device, side, s, &streams[s].physicalFormats));
  return streams;
}

// Per index of the first stream's list, the sum of the channels of every stream's format at
// that index (a stream with fewer formats adds nothing).
std::vector<std::uint32_t> ChannelTotals(const std::vector<AudioStreamData>& streams) {
  std::vector<std::uint32_t> totals;
  if (streams.empty()) return totals;
  // The first stream sets the length. With channel counts {2, 8} in the first stream and {2} in
  // the second, the totals are {4, 8}.
  totals.assign(streams[0].physicalFormats.size(), 0);
  for (const AudioStreamData& stream : streams)
    for (size_t i = 0; i < totals.size() && i < stream.physicalFormats.size(); ++i)
      totals[i] += stream.physicalFormats[i].mChannelsPerFrame;
  return totals;
}

// The listed rates inside the ranges, walking both in order; the cursor never moves back.
std::vector<double> KeptRates(const std::vector<AudioValueRange>& ranges) {
  // For ranges 44100-48000 and 48000-96000, the first keeps 44100 and 48000 and stops at 64000;
  // the second goes on from there and keeps 64000, 88200 and 96000. The shared bound 48000 is
  // therefore listed once. The ranges must ascend, since a lower range after a higher one finds
  // the cursor already past its rates.
  std::vector<double> kept;
  const size_t count = std::size(Vintro_AnySampleRateDevice_SupportRateList);
  size_t r = 0;
  for (const AudioValueRange& range : ranges) {
    while (r < count) {
      const double rate = Vintro_AnySampleRateDevice_SupportRateList[r];
      if (rate > range.mMaximum) break;  // the same rate meets the next range
      if (rate >= range.mMinimum) kept.push_back(rate);
      ++r;
    }
  }
  return kept;
}

Stream MakeEntry(const AudioStreamBasicDescription& format, std::uint32_t inputs, std::uint32_t outputs) {
  Stream entry;
  entry.format = format;
  // These limits are the same for every format and are not asked of the device: 32 to 8192 frames,
  // with 256 proposed.
  entry.limits = {{32.0, 8192.0}, 256};
  entry.inputChannels = inputs;
  entry.outputChannels = outputs;
  char name[64];
  // The channel figure is the total over all output streams, not the format's own count: two
  // stereo streams at 24 bits and 48000 Hz give "24Bits/48000Hz/4CH".
  std::snprintf(name, sizeof name, "%dBits/%dHz/%dCH", int(format.mBitsPerChannel), int(format.mSampleRate),
                int(outputs));
  entry.name = name;
  return entry;
}

// Integer and float samples of one size would carry one name: where a device offers both, every
// float format of that size says so.
void NameFloatsApart(std::vector<Stream>& formats) {
  for (Stream& entry : formats) {
    if (!(entry.format.mFormatFlags & kAudioFormatFlagIsFloat)) continue;
    // Only the sample size has to match, not the rate or channel count: one 32-bit integer entry
    // is enough to rename all 32-bit float entries of the device. The entry cannot match itself,
    // because the test wants a format without the float flag.
    const bool shared = std::any_of(formats.begin(), formats.end(), [&entry](const Stream& other) {
      return !(other.format.mFormatFlags & kAudioFormatFlagIsFloat) &&
             other.format.mBitsPerChannel == entry.format.mBitsPerChannel;
    });
    if (!shared) continue;
    char name[64];
    std::snprintf(name, sizeof name, "%dBits Float/%dHz/%dCH", int(entry.format.mBitsPerChannel),
                  int(entry.format.mSampleRate), int(entry.outputChannels));
    entry.name = name;
  }
}

}  // namespace

CAudioDeviceCatalogue::CAudioDeviceCatalogue(CDeviceProperties& properties, DemandIdleTask demandIdleTask)
    : m_properties(properties), m_demandIdleTask(std::move(demandIdleTask)) {}

CAudioDeviceCatalogue::~CAudioDeviceCatalogue() {
  // The listener's callback captures this, so it has to be removed before the object goes away.
  if (m_listener) m_properties.System().RemoveListener(m_listener);
}

void CAudioDeviceCatalogue::SetupHardwareNotificationListener(RunLoop& loop) {
  m_listener = m_properties.System().AddListener(0, &loop, [this](AudioDeviceID, EAudioProperty property) {
    if (property == EAudioProperty::DeviceList && m_demandIdleTask) m_demandIdleTask(kTaskDeviceListChanged);
  });
}

// Rebuilds the list from nothing. It is cleared before the system is asked, so a failed query
// leaves it empty and posts task 4. Indexes and pointers obtained from earlier lookups must not be
// used after this call.
void CAudioDeviceCatalogue::getAllDevices() {
  m_devices.clear();
  std::vector<AudioDeviceID> ids;
  if (m_properties.System().GetDevices(&ids) != kAudioNoError) {
    if (m_demandIdleTask) m_demandIdleTask(kTaskDeviceInfoError);
    return;
  }
  for (AudioDeviceID id : ids) {
    OutputDevice device;
    try {
      device = getDeviceInfo(id);
    } catch (const std::exception&) {
      continue;  // an unreadable device is left out without a message
    }
    // The synthesizer's own option board, found by the same test as the plug-in's driver.
    if (device.name.find_first_of("J7") == 0 && m_properties.countAudioDeviceChannels(id, true) == 6 &&
        m_properties.countAudioDeviceChannels(id, false) == 2)
      continue;
    m_devices.push_back(std::move(device));
  }
}

// Reads one device into a fresh entry. Failures of the name, stream or rate queries throw, so a
// half-read device never reaches the list.
OutputDevice CAudioDeviceCatalogue::getDeviceInfo(AudioDeviceID id) {
  IAudioSystem& system = m_properties.System();
  OutputDevice device;
  device.deviceID = id;
  bool hasName = false;
  ThrowIfError(system.GetDeviceName(id, &hasName, &device.name));
  if (device.name.size() > 1023)  // the name buffer's size
    device.name.resize(1023);
  std::vector<std::uint32_t> clocks;
  bool settable = false;
  // Clock sources are optional: on a failure or an empty list the entry keeps its defaults, no
  // sources and not settable, and the device stays usable.
  if (system.GetClockSources(id, &clocks, &settable) == kAudioNoError && !clocks.empty()) {
    device.clockSourceIDs = clocks;
    device.isClockSourceSettable = settable;
  }
  const std::vector<AudioStreamData> inputs = ReadStreams(system, id, EAudioSide::Input);
  const std::vector<AudioStreamData> outputs = ReadStreams(system, id, EAudioSide::Output);
  // A device with no output stream, such as a plain microphone, or with no format on its first one
  // cannot play. The exception is caught in getAllDevices, which skips the device. The check also
  // protects the access to first[0] below.
  if (outputs.empty() || outputs[0].physicalFormats.empty()) throw std::out_of_range("vector::_M_range_check");
  const std::vector<AudioStreamBasicDescription>& first = outputs[0].physicalFormats;
  // A rate of 0 in the first format marks the whole device as any-rate; its real rates then come
  // from the nominal rate ranges.
  device.isAnyRate = first[0].mSampleRate == 0;
  const std::vector<std::uint32_t> outputTotals = ChannelTotals(outputs);
  const std::vector<std::uint32_t> inputTotals = ChannelTotals(inputs);
  std::vector<double> rates;
  if (device.isAnyRate) {
    std::vector<AudioValueRange> ranges;
    ThrowIfError(system.GetAvailableNominalSampleRates(id, &ranges));
    rates = KeptRates(ranges);
  }
  for (size_t i = 0; i < first.size(); ++i) {
    const AudioStreamBasicDescription& format = first[i];
    const std::uint32_t outs = outputTotals[i];
    // The input side may list fewer formats than the output side, or none; the missing positions
    // count as 0 input channels.
    const std::uint32_t ins = i < inputTotals.size() ? inputTotals[i] : 0;
    // The minimum of two outputs applies to the total, so two mono streams together qualify.
    if (format.mFormatID != kAudioFormatLinearPCM || format.mFramesPerPacket != 1 || outs < 2) continue;
    if (device.isAnyRate) {
      // Each format is repeated for every kept rate: 2 formats and 4 rates give 8 entries. The
      // entry stores the real rate in place of the 0, and SetDevicePhysicalFormat puts the 0 back
      // when the format is applied.
      for (double rate : rates) {
        AudioStreamBasicDescription atRate = format;
        atRate.mSampleRate = rate;
        device.formats.push_back(MakeEntry(atRate, ins, outs));
      }
    } else if (format.mSampleRate >= 44100) {
      device.formats.push_back(MakeEntry(format, ins, outs));
    }
  }
  // Renaming has to come before the sort, which orders by the final names. The order is textual,
  // not numeric: "16Bits/192000Hz/2CH" comes before "16Bits/44100Hz/2CH". The sorted position is
  // the format index that the lookups use.
  NameFloatsApart(device.formats);
  // Exchange sort by name as byte strings; equal names keep their places.
  for (size_t i = 0; i < device.formats.size(); ++i)
    for (size_t j = i + 1; j < device.formats.size(); ++j)
      if (device.formats[i].name > device.formats[j].name) std::swap(device.formats[i], device.formats[j]);
  return device;
}

// Guards the zero-based index of the lookups that throw. The size is cast to int so that a
// negative index is compared as a signed number.
void CAudioDeviceCatalogue::CheckDevice(int deviceIndex) const {
  if (!((0 <= deviceIndex) && (deviceIndex < (int)m_devices.size())))
    throw ZWTIfNotException("(0 <= inDeviceIndex) && (inDeviceIndex < (int)gAudioDeviceList.size())", nullptr);
}

void CAudioDeviceCatalogue::GetDeviceName(int deviceIndex, std::string& name) const {
  CheckDevice(deviceIndex);
  name = m_devices[size_t(deviceIndex)].name;
}

int CAudioDeviceCatalogue::GetDeviceFormatCount(int deviceIndex) const {
  CheckDevice(deviceIndex);
  return int(m_devices[size_t(deviceIndex)].formats.size());
}

void CAudioDeviceCatalogue::GetDeviceFormatName(int deviceIndex, int formatIndex, std::string& name) const {
  AudioStreamBasicDescription unused;
  // Called for its checks: it throws if either index is out of range, so the access below needs no
  // test of its own.
  GetDeviceFormat(deviceIndex, formatIndex, &unused);
  name = m_devices[size_t(deviceIndex)].formats[size_t(formatIndex)].name;
}

void CAudioDeviceCatalogue::GetDeviceFormat(int deviceIndex, int formatIndex,
                                            AudioStreamBasicDescription* format) const {
  CheckDevice(deviceIndex);
  if (!((0 <= formatIndex) && (formatIndex < (int)m_devices[size_t(deviceIndex)].formats.size())))
    throw ZWTIfNotException(
        "(0 <= inFormatIndex) && (inFormatIndex < (int)gAudioDeviceList[inDeviceIndex].formats.size())", nullptr);
  *format = m_devices[size_t(deviceIndex)].formats[size_t(formatIndex)].format;
}

bool CAudioDeviceCatalogue::IsDeviceAnyRateAtIndex(int deviceIndex) const {
  CheckDevice(deviceIndex);
  return m_devices[size_t(deviceIndex)].isAnyRate;
}

// Unlike the lookups above, an index out of range gives device 0 and does not throw.
AudioDeviceID CAudioDeviceCatalogue::getAudioDeviceIDbyIndex(int deviceIndex) const {
  return deviceIndex < 0 || deviceIndex >= int(m_devices.size()) ? 0 : m_devices[size_t(deviceIndex)].deviceID;
}

// The pointer refers into m_devices and holds only until the next getAllDevices. Null means the ID
// is not in the list.
const OutputDevice* CAudioDeviceCatalogue::ByID(AudioDeviceID device) const {
  for (const OutputDevice& entry : m_devices)
    if (entry.deviceID == device) return &entry;
  return nullptr;
}

// The result counts from one, so that 0 can mean not found: the first device gives 1. Subtract 1
// before passing it to a lookup that takes a device index.
int CAudioDeviceCatalogue::getAudioIndexByAudioDeviceID(AudioDeviceID device) const {
  const OutputDevice* entry = ByID(device);
  return entry ? int(entry - m_devices.data()) + 1 : 0;
}

// The result is the zero-based index plus 2, so the first device gives 2, and 0 means not found.
// This differs from the base of getAudioIndexByAudioDeviceID. The name must match exactly, the
// first of several equal names wins, and *device is left unchanged when nothing matches.
int CAudioDeviceCatalogue::getAudioDeviceIndexByName(const char* name, AudioDeviceID* device) const {
  for (size_t i = 0; i < m_devices.size(); ++i)
    if (m_devices[i].name == name) {
      *device = m_devices[i].deviceID;
      return int(i) + 2;
    }
  return 0;
}

// An unknown device gives 0, but a bad format index on a known device throws std::out_of_range
// from at(); a negative index becomes a huge size_t and throws too.
int CAudioDeviceCatalogue::getChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex) const {
  const OutputDevice* entry = ByID(device);
  return entry ? int(entry->formats.at(size_t(formatIndex)).outputChannels) : 0;
}

int CAudioDeviceCatalogue::getInputChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex) const {
  const OutputDevice* entry = ByID(device);
  return entry ? int(entry->formats.at(size_t(formatIndex)).inputChannels) : 0;
}

// Null for an unknown device or a format index out of range. The pointer refers into the list and
// ends with the next rebuild.
const AudioStreamBasicDescription* CAudioDeviceCatalogue::getStreamDescriptionByAudioDeviceIDAndIndex(
    AudioDeviceID device, int formatIndex) const {
  const OutputDevice* entry = ByID(device);
  if (!entry || formatIndex < 0 || formatIndex >= int(entry->formats.size())) return nullptr;
  return &entry->formats[size_t(formatIndex)].format;
}

// Counts from one, and 0 stands for both an unknown device and a format it does not offer. For an
// any-rate device the format must carry the real rate, as the entries do.
int CAudioDeviceCatalogue::getAudioStreamIndexByAudioStreamBasicDescription(
    AudioDeviceID device, const AudioStreamBasicDescription& format) const {
  const OutputDevice* entry = ByID(device);
  if (!entry) return 0;
  for (size_t i = 0; i < entry->formats.size(); ++i)
    if (AudioStreamEquals(entry->formats[i].format, format)) return int(i) + 1;
  return 0;
}

int CAudioDeviceCatalogue::getAudioValueAndLatency(AudioDeviceID device, const AudioStreamBasicDescription& format,
                                                   AudioValueRangeAndLatency* out) const {
  // A non-zero index proves that the device is listed, so ByID below cannot return null; the 1 is
  // taken off again to reach the entry.
  const int index = getAudioStreamIndexByAudioStreamBasicDescription(device, format);
  if (index == 0) {
    *out = {};
    return -1;
  }
  *out = ByID(device)->formats[size_t(index - 1)].limits;
  return 0;
}

void CAudioDeviceCatalogue::Device_IsSupportClockSource(AudioDeviceID device, bool* hasClockSources,
                                                        bool* settable) const {
  const OutputDevice* entry = ByID(device);
  // Throwing here keeps an unknown device apart from a known one without clock sources, which
  // reports false.
  if (!entry) throw ZWTIfNotException("audioIndex > 0", nullptr);
  *hasClockSources = !entry->clockSourceIDs.empty();
  *settable = entry->isClockSourceSettable;
}

void CAudioDeviceCatalogue::Device_GetClockSourceIDList(AudioDeviceID device, std::vector<std::uint32_t>& ids) const {
  const OutputDevice* entry = ByID(device);
  if (!entry) throw ZWTIfNotException("audioIndex > 0", nullptr);
  ids = entry->clockSourceIDs;
}
