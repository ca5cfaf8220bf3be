// The shared object's entry points. Compiled once per build: J7_PLUGIN_INSTRUMENT=1 gives
// J7Editor, 0 gives J7Fx. Everything else in the shared object is hidden (see exports.map).

#include "plugin/ComponentAdapter.h"
#include "plugin/Z62Vst.h"

#ifndef J7_PLUGIN_INSTRUMENT
#error "J7_PLUGIN_INSTRUMENT must be 0 or 1"
#endif

namespace {

const SZ62VstIdentity& BuildIdentity() { return J7_PLUGIN_INSTRUMENT ? kJ7EditorIdentity : kJ7FxIdentity; }

}  // namespace

// Host's thread.
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, BuildIdentity(), Z62VstBuildParts());
}

// Older Linux hosts look only for "main". C++ reserves that name for the program entry, so the
// function gets it as its symbol name only.
extern "C" __attribute__((visibility("default"))) AEffect* VstLegacyMain(audioMasterCallback audioMaster) asm("main");
extern "C" AEffect* VstLegacyMain(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }

#if !J7_PLUGIN_INSTRUMENT
// The effect build as the standalone host's component, over the same VST 2 object.
extern "C" __attribute__((visibility("default"))) const J7ComponentFunctions* J7ComponentEntry() {
  return CComponentAdapter::Functions(
      &VSTPluginMain,
      [](AEffect* effect) {
        return static_cast<Z62Vst*>(static_cast<AudioEffect*>(effect->object))->GlobalMidiChannel();
      },
      [](AEffect* effect, Z62Vst::MidiInObserverProc proc, void* refCon) {
        static_cast<Z62Vst*>(static_cast<AudioEffect*>(effect->object))->SetMidiInObserver(proc, refCon);
      },
      [](AEffect* effect, CComponentAdapter::EFileFlow flow) {
        static_cast<Z62Vst*>(static_cast<AudioEffect*>(effect->object))->RunFileFlow(flow);
      },
      [](AEffect* effect) { return static_cast<Z62Vst*>(static_cast<AudioEffect*>(effect->object))->EnsureStarted(); },
      [](AEffect* effect) { static_cast<Z62Vst*>(static_cast<AudioEffect*>(effect->object))->AbortForQuit(); });
}

// Why the component's last open answered no instance; valid on the calling thread until its next call.
extern "C" __attribute__((visibility("default"))) const char* J7ComponentOpenFailure() {
  thread_local std::string text;
  text = CAtomicInstance::LastRefusal();
  return text.c_str();
}
#endif
