/*
 * Connects the host's C function table to a C++ object and turns numbers into short texts for
 * display. The constructor puts static functions and this into the AEffect record; each static
 * function gets the object back from the record and calls its virtual method. Opcodes go through
 * dispatcher, which answers the plug-in's own and passes the editor's to the editor when one is
 * set. Calls towards the host leave through CallHost. The record is a member of the object, so
 * effClose, which deletes the object, must be the host's last call on it.
 */
#include "plugin/AudioEffect.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

AudioEffect* ObjectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

constexpr const char* kHuge = "Huge!";

// Appends the decimal digits of magnitude (none for 0) to out.
int AppendDigits(char* out, uint64_t magnitude) {
  // Room for the 20 digits of the largest 64-bit value.
  char reversed[24];
  int n = 0;
  // Division yields the lowest digit first: 120 is collected as "021" and turned round by the next
  // loop.
  for (; magnitude > 0; magnitude /= 10) reversed[n++] = char('0' + magnitude % 10);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// Digits of the integer part as written: "0" counts one.
int DigitCount(uint64_t whole) {
  int n = 1;
  for (; whole >= 10; whole /= 10) ++n;
  return n;
}

}  // namespace

// The terminator may land at index maxLen, so the buffer needs maxLen + 1 bytes. A null source
// gives an empty text; a negative maxLen leaves the buffer untouched.
void VstCopyText(char* text, const char* source, int32_t maxLen) {
  if (!text || maxLen < 0) return;
  int32_t n = 0;
  if (source)
    for (; n < maxLen && source[n]; ++n) text[n] = source[n];
  text[n] = 0;
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : m_audioMaster(audioMaster), m_numPrograms(numPrograms), m_numParams(numParams) {
  m_effect.magic = kEffectMagic;
  m_effect.dispatcher = &DispatchEffect;
  m_effect.process = &ProcessEffect;
  m_effect.setParameter = &SetParameterEffect;
  m_effect.getParameter = &GetParameterEffect;
  m_effect.processReplacing = &ProcessReplacingEffect;
  m_effect.processDoubleReplacing = &ProcessDoubleReplacingEffect;
  m_effect.numPrograms = numPrograms;
  m_effect.numParams = numParams;
  m_effect.numInputs = 1;
  m_effect.numOutputs = 2;
  m_effect.flags = effFlagsCanReplacing;
  m_effect.ioRatio = 1.f;
  // ObjectOf reads this pointer back on every host call. It is also a reason the class cannot be
  // copied: a copied record would still lead to the first object.
  m_effect.object = this;
  m_effect.uniqueID = VstFourCC('N', 'o', 'E', 'f');
  m_effect.version = 1;
}

// Derived parts of the effect are already destroyed here, so an editor's destructor must not reach
// them through its effect pointer.
AudioEffect::~AudioEffect() { delete m_editor; }

intptr_t AudioEffect::DispatchEffect(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  AudioEffect* object = ObjectOf(e);
  if (!object) return 0;
  // For effClose this runs the virtual close() while the object is still whole; the delete
  // follows. The object must therefore come from new, and the host gets 1 whatever the dispatcher
  // answered.
  intptr_t result = object->dispatcher(opcode, index, value, ptr, opt);
  if (opcode == effClose) {
    delete object;
    return 1;
  }
  return result;
}

// The host's audio calls run with denormals flushed to zero (FTZ and DAZ): a decaying signal would
// otherwise slow every filter and converter many times over. The host's mode is restored on return.
void AudioEffect::ProcessEffect(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* object = ObjectOf(e)) {
    const juce::ScopedNoDenormals flushed;
    object->process(inputs, outputs, frames);
  }
}

void AudioEffect::ProcessReplacingEffect(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (AudioEffect* object = ObjectOf(e)) {
    const juce::ScopedNoDenormals flushed;
    object->processReplacing(inputs, outputs, frames);
  }
}

void AudioEffect::ProcessDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs, int32_t frames) {
  if (AudioEffect* object = ObjectOf(e)) {
    const juce::ScopedNoDenormals flushed;
    object->processDoubleReplacing(inputs, outputs, frames);
  }
}

void AudioEffect::SetParameterEffect(AEffect* e, int32_t index, float value) {
  if (AudioEffect* object = ObjectOf(e)) object->setParameter(index, value);
}

float AudioEffect::GetParameterEffect(AEffect* e, int32_t index) {
  AudioEffect* object = ObjectOf(e);
  return object ? object->getParameter(index) : 0.f;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  switch (opcode) {
    case effOpen: open(); return 0;
    case effClose: close(); return 0;
    case effSetProgram:
      if (value < m_numPrograms) setProgram(int32_t(value));
      return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName: setProgramName(static_cast<char*>(ptr)); return 0;
    case effGetProgramName: getProgramName(static_cast<char*>(ptr)); return 0;
    case effGetParamLabel: getParameterLabel(index, static_cast<char*>(ptr)); return 0;
    case effGetParamDisplay: getParameterDisplay(index, static_cast<char*>(ptr)); return 0;
    case effGetParamName: getParameterName(index, static_cast<char*>(ptr)); return 0;
    // Scales a level of 1.0 to 32767; the cast drops the fraction, so 0.5 gives 16383.
    case effGetVu: return intptr_t(getVu() * 32767.f);
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(int32_t(value)); return 0;
    case effMainsChanged:
      if (value == 0)
        suspend();
      else
        resume();
      return 0;
    case effIdentify: return VstFourCC('N', 'v', 'E', 'f');
    case effGetChunk: return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk: return setChunk(ptr, int32_t(value), index != 0);
    default: break;
  }
  // Lets the cases below use m_editor without a check of their own. Opcodes outside the editor's
  // range end here with 0.
  if (opcode < effEditGetRect || opcode > effEditSleep || !m_editor) return 0;
  switch (opcode) {
    case effEditGetRect: return m_editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen: return m_editor->open(ptr) ? 1 : 0;
    case effEditClose: m_editor->close(); return 0;
    case effEditDraw: m_editor->draw(static_cast<ERect*>(ptr)); return 0;
    case effEditMouse: return m_editor->mouse(index, int32_t(value));
    case effEditKey: return m_editor->key(int32_t(value));
    case effEditIdle: m_editor->idle(); return 0;
    case effEditTop: m_editor->top(); return 0;
    case effEditSleep: m_editor->sleep(); return 0;
    default: return 0;
  }
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
  setParameter(index, value);
  CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

// The record's address tells the host which effect is calling. The 0 given without a callback has
// a meaning for some callers, such as the pin queries.
intptr_t AudioEffect::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return m_audioMaster ? m_audioMaster(&m_effect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setEditor(AEffEditor* editor) {
  m_editor = editor;
  SetFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::SetFlag(int32_t flag, bool state) {
  if (state)
    m_effect.flags |= flag;
  else
    m_effect.flags &= ~flag;
}

// A host that answers 0, or a missing callback, counts as version 1.
int32_t AudioEffect::getMasterVersion() {
  intptr_t version = CallHost(audioMasterVersion);
  return version == 0 ? 1 : int32_t(version);
}

int32_t AudioEffect::getCurrentUniqueId() { return int32_t(CallHost(audioMasterCurrentId)); }

void AudioEffect::masterIdle() { CallHost(audioMasterIdle); }

// The answer is inverted: 0 means connected, so a pin also counts as connected when there is no
// callback. The value argument picks the side, 0 for inputs and 1 for outputs.
bool AudioEffect::isInputConnected(int32_t input) { return CallHost(audioMasterPinConnected, input, 0) == 0; }

bool AudioEffect::isOutputConnected(int32_t output) { return CallHost(audioMasterPinConnected, output, 1) == 0; }

void AudioEffect::int2string(int32_t value, char* text, int32_t maxLen) {
  if (value > 99999999) {
    VstCopyText(text, kHuge, maxLen);
    return;
  }
  char digits[24];
  int n = 0;
  if (value < 0) digits[n++] = '-';
  // Widened before the sign is changed, because -2147483648 has no positive counterpart in 32
  // bits.
  n += AppendDigits(digits + n, value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value));
  digits[n] = 0;
  VstCopyText(text, digits, maxLen);
}

// Fills eight characters, sign and point included, with as many fraction digits as fit: 0.5 gives
// "0.500000" and -12.5 gives "-12.5000". The point is written even with no fraction, so 12345678
// gives the nine characters "12345678." before maxLen cuts the text.
void AudioEffect::float2string(float value, char* text, int32_t maxLen) {
  constexpr int kWidth = 8;
  double v = value;
  // Written so that a NaN also reads as out of range.
  if (!(v <= 99999999.0 && v >= -9999999.0)) {
    VstCopyText(text, kHuge, maxLen);
    return;
  }
  bool negative = v < 0;
  double magnitude = std::fabs(v);
  // The integer digits fix how many fraction digits fit; rounding may carry into a new digit,
  // so the count is taken again from the rounded value.
  int fraction = 0;
  uint64_t unit = 1;
  uint64_t scaled = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int used = (negative ? 1 : 0) + DigitCount(uint64_t(magnitude)) + 1;
    fraction = used >= kWidth ? 0 : kWidth - used;
    unit = 1;
    for (int i = 0; i < fraction; ++i) unit *= 10;
    scaled = uint64_t(std::llround(magnitude * double(unit)));
    if (DigitCount(scaled / unit) == DigitCount(uint64_t(magnitude))) break;
    // Example: -9.999999 starts with five fraction digits and rounds to 10.00000, one integer
    // digit more. The second pass starts from 10, leaves room for four and gives "-10.0000".
    magnitude = double(scaled / unit);
  }
  char out[48];
  int n = 0;
  if (negative) out[n++] = '-';
  uint64_t whole = scaled / unit;
  if (whole == 0)
    out[n++] = '0';
  else
    n += AppendDigits(out + n, whole);
  out[n++] = '.';
  uint64_t rest = scaled % unit;
  // Filled from the right so that leading zeros stay: for 1.05 the rest is 50000 and the six
  // places read "050000".
  for (int i = fraction - 1; i >= 0; --i) {
    out[n + i] = char('0' + rest % 10);
    rest /= 10;
  }
  n += fraction;
  out[n] = 0;
  VstCopyText(text, out, maxLen);
}

// Takes a linear gain: 0.5 gives "-6.02060". Zero and below have no logarithm and show as minus
// infinity; a NaN passes this test and ends as "Huge!" in float2string.
void AudioEffect::dB2string(float value, char* text, int32_t maxLen) {
  if (value <= 0)
    VstCopyText(text, "-oo", maxLen);
  else
    float2string(float(20.0 * std::log10(double(value))), text, maxLen);
}

// Takes a period in samples: 100 at 44100 gives "441.0000". A period of 0 shows as zero instead of
// dividing by it.
void AudioEffect::Hz2string(float samples, char* text, int32_t maxLen) {
  float2string(samples == 0 ? 0.f : m_sampleRate / samples, text, maxLen);
}

// 441 samples at a rate of 44100 give "10.00000".
void AudioEffect::ms2string(float samples, char* text, int32_t maxLen) {
  float2string(samples * 1000.f / m_sampleRate, text, maxLen);
}
