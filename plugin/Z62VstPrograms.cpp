// What a host sees of the synthesizer besides audio and MIDI: the automation section's 16
// parameters, the 128 sounds of the current bank as programs, and the editor's state as chunks
// made and read by the remote synthesizer's streams.

#include "plugin/Z62Vst.h"

#include "files/PersistParams.h"
#include "platform/HfcSystem.h"
#include "plugin/CParameter.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

constexpr int kMaxParamText = 16;
constexpr int kMaxProgramName = 24;

// Empties text and appends at most maxLen characters of source.
void SetText(char* text, const char* source, int32_t maxLen) { VstCopyText(text, source, maxLen); }

// The stream type of a preset chunk for the sound mode: program, combination or song.
Z6200::FTYPE PresetStreamType(int soundMode)
{
    switch (soundMode) {
    case 2: return Z6200::kFTypeProgram;
    case 0: return Z6200::kFTypeCombination;
    case 4: return Z6200::kFTypeSong;
    default: return Z6200::kFTypeNone;
    }
}

}  // namespace

void Z62Vst::setParameter(int32_t index, float value)
{
    SZ62VstParamDesc desc{};
    if (!m_pModel || !m_pModel->GetAutomationParamDesc(index, &desc))
        return;
    int v = CParameter::QuantizeToInt(value, desc.maximum - desc.minimum + 1, desc.minimum);
    // Automation that repeats a value sends nothing to the synthesizer.
    if (v != m_pModel->GetAutomationParamI(desc.id))
        m_pModel->PutAutomationParamI(desc.id, v);
}

float Z62Vst::getParameter(int32_t index)
{
    SZ62VstParamDesc desc{};
    if (!m_pModel || !m_pModel->GetAutomationParamDesc(index, &desc))
        return 0;
    return CParameter::RegulateFromInt(m_pModel->GetAutomationParamI(desc.id), desc.maximum - desc.minimum + 1,
                                       desc.minimum);
}

void Z62Vst::getParameterName(int32_t index, char* text)
{
    SZ62VstParamDesc desc{};
    if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc)) {
        desc.name[sizeof(desc.name) - 1] = 0;
        SetText(text, desc.name, kMaxParamText);
    }
}

void Z62Vst::getParameterLabel(int32_t index, char* text)
{
    SZ62VstParamDesc desc{};
    if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc)) {
        desc.unit[sizeof(desc.unit) - 1] = 0;
        SetText(text, desc.unit, kMaxParamText);
    }
}

void Z62Vst::getParameterDisplay(int32_t index, char* text)
{
    SZ62VstParamDesc desc{};
    if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc))
        SetText(text, m_pModel->GetAutomationParamS(desc.id).c_str(), kMaxParamText);
}

int32_t Z62Vst::getProgram()
{
    if (!m_pModel)
        return AudioEffectX::getProgram();
    return m_pModel->GetCurSound().number;
}

bool Z62Vst::SongRunsInSequencer() { return m_pRemoteSynth && GetMode() == 4 && m_pRemoteSynth->GetSongRunning(); }

void Z62Vst::setProgram(int32_t program)
{
    // Some hosts follow a chunk transfer with program changes of their own that would select
    // another sound than the chunk's; those are skipped.
    if (m_setChunkSkipCount > 0) {
        --m_setChunkSkipCount;
        return;
    }
    if (m_getChunkSkipCount > 0) {
        --m_getChunkSkipCount;
        return;
    }
    if (SongRunsInSequencer())
        return;
    m_curProgram = program;
    if (!m_pModel)
        return;
    SZ62VstSound sound = m_pModel->GetCurSound();
    sound.number = uint8_t(program & 0xFF);
    m_pModel->PutCurSound(sound);
}

bool Z62Vst::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (!m_pModel || !m_pRemoteSynth || !text)
        return false;
    std::string name;
    SZ62VstSound sound = m_pModel->GetCurSound();
    if (!m_pModel->GetSoundName(int(m_pRemoteSynth->GetSoundMode()), sound.bank, index, &name))
        return false;
    SetText(text, name.c_str(), kMaxProgramName);
    return true;
}

void Z62Vst::getProgramName(char* text)
{
    if (m_pModel)
        getProgramNameIndexed(0, m_pModel->GetCurSound().number, text);
}

int32_t Z62Vst::getChunk(void** data, bool isPreset)
{
    std::ostringstream stream(std::ios::binary);
    if (m_pRemoteSynth) {
        Z6200::FTYPE type = isPreset ? PresetStreamType(int(m_pRemoteSynth->GetSoundMode())) : Z6200::kFTypeBankChunk;
        try {
            m_pRemoteSynth->SaveStream(stream, type, 0);
        } catch (...) {
            // The host gets whatever was written before the failure.
            HfcDebugStr("Exception at RemoteSynth::SaveStream()");
        }
    }
    // The host reads the chunk through this buffer until the next chunk of the same kind.
    std::vector<uint8_t>& buffer = ChunkBuffer(isPreset);
    const std::string bytes = stream.str();
    buffer.assign(bytes.begin(), bytes.end());
    if (data)
        *data = buffer.data();
    m_getChunkSkipCount = m_getChunkBaseCount;
    return int32_t(buffer.size());
}

int32_t Z62Vst::setChunk(void* data, int32_t byteSize, bool isPreset)
{
    if (SongRunsInSequencer())
        return 0;
    std::vector<uint8_t>& buffer = ChunkBuffer(isPreset);
    if (data && byteSize > 0)
        buffer.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + byteSize);
    else
        buffer.clear();
    if (m_pRemoteSynth) {
        std::istringstream stream(std::string(buffer.begin(), buffer.end()), std::ios::binary);
        CheckHost();
        try {
            m_pRemoteSynth->LoadStreamFromHost(stream, isPreset, m_hostIsRTASWrapper);
        } catch (...) {
            // Hosts ignore the answer, so the failure can only be told here.
            HfcDebugStr("Exception at RemoteSynth::LoadStreamFromHost()");
        }
    }
    m_setChunkSkipCount = m_setChunkBaseCount;
    return 1;
}
