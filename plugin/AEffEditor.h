#pragma once
// The editor window base of the VST 2 interface: what the host's editor opcodes reach. The
// defaults describe an editor without a window; the plug-in's editor overrides them.

#include "plugin/VstInterface.h"

class AudioEffect;

class AEffEditor {
public:
  explicit AEffEditor(AudioEffect* effect) : m_effect(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual AudioEffect* getEffect() { return m_effect; }
  virtual bool getRect(ERect** rect) {
    if (rect) *rect = nullptr;
    return false;
  }
  // On Linux the window is the X11 window id of the host's parent window.
  virtual bool open(void* window) {
    m_systemWindow = window;
    return false;
  }
  virtual void close() { m_systemWindow = nullptr; }
  virtual bool isOpen() { return m_systemWindow != nullptr; }
  virtual void idle() {}
  virtual void draw(ERect*) {}
  virtual int32_t mouse(int32_t, int32_t) { return 0; }
  virtual int32_t key(int32_t) { return 0; }
  virtual void top() {}
  virtual void sleep() {}
  virtual int32_t onKeyDown(VstKeyCode&) { return 0; }
  virtual int32_t onKeyUp(VstKeyCode&) { return 0; }
  virtual int32_t onWheel(float) { return 0; }
  virtual int32_t setKnobMode(int32_t) { return 0; }

protected:
  AudioEffect* m_effect;
  void* m_systemWindow = nullptr;
};
