#include "FakeSectionHost.h"

namespace Z6200::test {

void CCallLog::Add(std::string entry) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.push_back(std::move(entry));
}

std::vector<std::string> CCallLog::Entries() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries;
}

void CCallLog::Clear() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.clear();
}

bool CRecordingDispatch::CreateTimer(IAsyncDispatchHandler*, long* timerId) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (timerId != nullptr) *timerId = m_nextTimer++;
  return timerId != nullptr;
}

bool CRecordingDispatch::SetTimerPeriod(long, long) { return true; }
bool CRecordingDispatch::DestroyTimer(long) { return true; }

void CRecordingDispatch::NotifyEvent(IAsyncDispatchHandler* handler, long eventId, long param, bool) {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_back({handler, eventId, param});
  }
  if (m_deliver && handler != nullptr) handler->OnAsyncEvent(eventId, param);
}

std::vector<SPostedEvent> CRecordingDispatch::Posted() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_posted;
}

std::vector<std::pair<long, long>> CRecordingDispatch::PostedFor(const IAsyncDispatchHandler* handler) const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::pair<long, long>> out;
  for (const SPostedEvent& e : m_posted) {
    if (e.handler == handler) out.emplace_back(e.id, e.param);
  }
  return out;
}

void CRecordingDispatch::Clear() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_posted.clear();
}

std::uint32_t CScriptedRemoteMIDI::SendParamChange(unsigned char section, int id, int value) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_paramChanges.push_back({section, id, value});
  return 0;
}

void CScriptedRemoteMIDI::SetGlobalChannel(int channel) {
  m_globalChannel = channel & 0xFF;
  m_pLog->Add("link.SetGlobalChannel " + std::to_string(channel));
}

std::uint32_t CScriptedRemoteMIDI::SendShortMsg(std::int64_t timeUs, const void* bytes, unsigned length) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  m_shortMsgs.push_back({timeUs, std::vector<std::uint8_t>(b, b + length)});
  return 0;
}

std::uint32_t CScriptedRemoteMIDI::SendMasterVolumeChange(unsigned volume) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_masterVolumes.push_back(volume);
  return 0;
}

std::uint32_t CScriptedRemoteMIDI::SendDrumkitParamChange(unsigned kit, unsigned key, int param, int value) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_drumkitChanges.push_back({kit, key, param, value});
  return 0;
}

std::vector<SParamChange> CScriptedRemoteMIDI::ParamChanges() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_paramChanges;
}

std::vector<SDrumkitChange> CScriptedRemoteMIDI::DrumkitChanges() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_drumkitChanges;
}

std::vector<SShortMsg> CScriptedRemoteMIDI::ShortMsgs() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_shortMsgs;
}

std::vector<unsigned> CScriptedRemoteMIDI::MasterVolumes() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_masterVolumes;
}

void CScriptedRemoteMIDI::ClearSent() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_paramChanges.clear();
  m_drumkitChanges.clear();
  m_shortMsgs.clear();
  m_masterVolumes.clear();
}

CFakeSectionHost::CFakeSectionHost(unsigned pmid) : m_pmid(pmid) {}

void CFakeSectionHost::SetExtCtlState(MIDIClock clock) {
  m_log.Add("host.SetExtCtlState " + std::to_string(int(clock)));
}
void CFakeSectionHost::SetBankMap(BankMapSetting map) { m_log.Add("host.SetBankMap " + std::to_string(int(map))); }
void CFakeSectionHost::SetGlobalChannel(int channel) { m_log.Add("host.SetGlobalChannel " + std::to_string(channel)); }
void CFakeSectionHost::SetMIDIOUTtoDAW(bool on) { m_log.Add(std::string("synth.SetMIDIOUTtoDAW ") + (on ? "1" : "0")); }
void CFakeSectionHost::SetPrgChgToGUI(bool on) { m_log.Add(std::string("synth.SetPrgChgToGUI ") + (on ? "1" : "0")); }
bool CFakeSectionHost::SetFWLatency(long frames) {
  m_log.Add("synth.SetFWLatency " + std::to_string(frames));
  return true;
}
void CFakeSectionHost::SetCpuLoad(int load) { m_log.Add("synth.SetCpuLoad " + std::to_string(load)); }

std::int32_t CScriptedRemoteMIDI::SendCurSongTimbreDump(const void* data, unsigned length) {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_lastDump.assign(bytes, bytes + length);
  }
  m_pLog->Add("link.SendCurSongTimbreDump " + std::to_string(length));
  return 0;
}

void CFakeSectionHost::SetSeqCurTrack(int track) { m_log.Add("host.SetSeqCurTrack " + std::to_string(track)); }

const void* CStorageHost::GetProgramFromStorage(int bank, int number) {
  const auto it = m_programs.find({bank, number});
  return it != m_programs.end() ? it->second.data() : nullptr;
}

const void* CStorageHost::GetPresetDrumKit(int index) {
  const auto it = m_kits.find(index);
  return it != m_kits.end() ? it->second.data() : nullptr;
}

}  // namespace Z6200::test
