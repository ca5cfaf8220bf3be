// A small plug-in built on the framework: the plug-in object with the test editor as its editor
// part and nothing else. The x11 editor test loads it into the in-tree test host.

#include "TestEditor.h"
#include "plugin/Z62Vst.h"

namespace {

class CTestEditorPart final : public CTestEditor, public IZ62VstEditor {
public:
  explicit CTestEditorPart(AudioEffect* effect) : CTestEditor(effect), m_owner(effect) {}
  AEffEditor* GetVstEditor() override { return this; }
  bool Initialize() override {
    m_owner->setEditor(this);
    return true;
  }
  // Message thread: the window goes here, not in the host thread's delete.
  void Uninitialize() override { close(); }
  void MidiIn(uint8_t, uint8_t, uint8_t) override {}

private:
  AudioEffect* m_owner;
};

class CTestParts final : public IZ62VstParts {
public:
  bool InitializeCaches() override { return true; }
  void UninitializeCaches() override {}
  Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect*) override { return nullptr; }
  IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth*) override {
    return new CTestEditorPart(effect);
  }
  IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams&) override { return nullptr; }
  IZ62VstSynthModel* CreateSynthModel(Z6200::IRemoteSynth*) override { return nullptr; }
  void GetDeviceLatencies(long* input, long* output) override {
    *input = 0;
    *output = 0;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  static CTestParts parts;
  return Z62VstPluginMain(audioMaster, kJ7FxIdentity, parts);
}
