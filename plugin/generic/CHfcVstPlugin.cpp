/*
 * Translates the host's VST 2 calls into calls on the model, which holds the real state. Audio
 * buffers and chunk pointers pass through uncopied, while events are unpacked into separate MIDI
 * bytes. One thing flows the other way: the wrapper listens to the model and copies a changed
 * program index into the base object. The model must be alive from construction until the
 * destructor has unregistered the wrapper.
 */
#include "plugin/generic/CHfcVstPlugin.h"

namespace {
// Text sizes of the interface's fields.
constexpr long kNameSize = 24;
constexpr int kEffectNameSize = 32;
constexpr int kVendorSize = 64;
}  // namespace

// The counts are read once, here, so the model must already know its programs and parameters. The
// base is built before m_pModel is set, which is why its arguments use the model parameter.
CHfcVstPlugin::CHfcVstPlugin(audioMasterCallback audioMaster, CHfcAudioPlugin* model)
    : AudioEffectX(audioMaster, int32_t(model->GetNumPrograms()), int32_t(model->GetNumParameters(0))),
      m_pModel(model) {
  m_pModel->AddListener(this);
}

CHfcVstPlugin::~CHfcVstPlugin() { m_pModel->RemoveListener(this); }

void CHfcVstPlugin::open() { m_pModel->Initialize(); }
void CHfcVstPlugin::close() { m_pModel->Uninitialize(); }
void CHfcVstPlugin::suspend() { m_pModel->StopAudio(); }
void CHfcVstPlugin::resume() { m_pModel->StartAudio(); }

void CHfcVstPlugin::setSampleRate(float sampleRate) {
  AudioEffectX::setSampleRate(sampleRate);
  m_pModel->SetSampleRate(sampleRate);
}

void CHfcVstPlugin::setBlockSize(int32_t blockSize) {
  AudioEffectX::setBlockSize(blockSize);
  m_pModel->SetBlockSize(blockSize);
}

void CHfcVstPlugin::process(float** inputs, float** outputs, int32_t frames) {
  m_pModel->Process(inputs, outputs, frames);
}

void CHfcVstPlugin::processReplacing(float** inputs, float** outputs, int32_t frames) {
  m_pModel->ProcessReplacing(inputs, outputs, frames);
}

int32_t CHfcVstPlugin::processEvents(VstEvents* events) {
  if (!events) return 1;
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    // The type must be tested before the cast below, since only a MIDI event has the VstMidiEvent
    // layout.
    if (!event || event->type != kVstMidiType) continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    // midiData holds plain char, which may be signed. Without the casts a note-on status 0x90
    // could reach the model as -112 instead of 144. The event's frame offset travels as the last
    // argument.
    m_pModel->MidiIn(static_cast<unsigned char>(midi->midiData[0]), static_cast<unsigned char>(midi->midiData[1]),
                     static_cast<unsigned char>(midi->midiData[2]), midi->deltaFrames);
  }
  return 1;
}

void CHfcVstPlugin::setParameter(int32_t index, float value) { m_pModel->SetParameterFloat(0, index, value, 0); }
float CHfcVstPlugin::getParameter(int32_t index) { return m_pModel->GetParameterFloat(0, index); }

void CHfcVstPlugin::getParameterLabel(int32_t index, char* label) {
  m_pModel->GetParameterLabel(0, index, label, kNameSize);
}

void CHfcVstPlugin::getParameterDisplay(int32_t index, char* text) {
  m_pModel->GetParameterText(0, index, text, kNameSize);
}

void CHfcVstPlugin::getParameterName(int32_t index, char* text) {
  m_pModel->GetParameterName(0, index, text, kNameSize);
}

bool CHfcVstPlugin::string2parameter(int32_t index, char* text) {
  return m_pModel->SetParameterText(0, index, text, 0);
}

bool CHfcVstPlugin::canParameterBeAutomated(int32_t index) { return m_pModel->IsParameterAutomatable(0, index); }

// Asks the model rather than reading m_curProgram, which this class updates only when the model
// reports a change.
int32_t CHfcVstPlugin::getProgram() { return int32_t(m_pModel->GetProgramIndex()); }
void CHfcVstPlugin::setProgram(int32_t program) { m_pModel->SetProgramIndex(program, 0); }
void CHfcVstPlugin::setProgramName(char* name) { m_pModel->SetProgramName(name); }
void CHfcVstPlugin::getProgramName(char* name) { m_pModel->GetProgramName(name, kNameSize); }

bool CHfcVstPlugin::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  if (index < 0 || index >= m_pModel->GetNumPrograms()) return false;
  m_pModel->GetProgramName(long(index), text, kNameSize);
  return true;
}

bool CHfcVstPlugin::copyProgram(int32_t destination) { return m_pModel->CopyProgram(destination); }

// The model sets the pointer and keeps the block; the host receives its size. A model that
// overrides neither getter answers 0 and leaves the pointer untouched.
int32_t CHfcVstPlugin::getChunk(void** data, bool isPreset) {
  return int32_t(isPreset ? m_pModel->GetProgramData(data) : m_pModel->GetBankData(data));
}

int32_t CHfcVstPlugin::setChunk(void* data, int32_t size, bool isPreset) {
  if (isPreset)
    m_pModel->SetProgramData(data, size);
  else
    m_pModel->SetBankData(data, size);
  // The model's setters return nothing, so the answer is 1 whatever they made of the data.
  return 1;
}

bool CHfcVstPlugin::getEffectName(char* name) { return m_pModel->GetEffectName(name, kEffectNameSize); }
bool CHfcVstPlugin::getVendorString(char* text) { return m_pModel->GetVendorName(text, kVendorSize); }
bool CHfcVstPlugin::getProductString(char* text) { return m_pModel->GetProductName(text, kVendorSize); }
int32_t CHfcVstPlugin::getVendorVersion() { return int32_t(m_pModel->GetVersion()); }

// Only the base's copy is written. Calling SetProgramIndex from here could make the model
// broadcast again and recurse.
void CHfcVstPlugin::OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, long index) { m_curProgram = int32_t(index); }
