// The parts of the shipped plug-ins: the remote synthesizer with its audio link, its model as
// the plug-in object reads it, the option-board stream once the board's device connects, and
// the editor window with its process-wide caches and page-form registry.

#include "editor/main/Z62VstEditor.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "plugin/HfcEditorResources.h"
#include "plugin/Z62Vst.h"
#include "plugin/Z62VstParts.h"
#include "product/Z62VstSynthModel.h"
#include "remote/audio/RemoteAudioImpl.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "stream/AudioOut.h"
#include "stream/OPBFWFsConvertManager.h"

#include <memory>
#include <mutex>

namespace {

// Instances start and close on their hosts' threads, at once: the process-wide caches' references are
// taken and dropped one instance at a time.
std::mutex g_cachesLock;

class CZ62VstBuildParts final : public IZ62VstParts {
public:
  bool InitializeCaches() override {
    // The artwork is found by name from here on: the font strips load while the font cache
    // starts.
    HfcRegisterArtworkResources();
    const std::lock_guard<std::mutex> lock(g_cachesLock);
    if (!ResourceManager::Initialize()) return false;
    if (!UIFormManager::Initialize()) {
      ResourceManager::Uninitialize();
      return false;
    }
    if (!FontManager::Initialize()) {
      UIFormManager::Uninitialize();
      ResourceManager::Uninitialize();
      return false;
    }
    return true;
  }
  void UninitializeCaches() override {
    const std::lock_guard<std::mutex> lock(g_cachesLock);
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
  }
  Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect* effect) override {
    auto* plugin = dynamic_cast<Z62Vst*>(effect);
    if (!plugin) return nullptr;
    Z6200::SRemoteSynthParts parts;
    parts.plugIn = plugin;
    parts.audio.reset(Z6200::RemoteAudioCreate(plugin));
    return Z6200::RemoteSynthCreate(std::move(parts));
  }
  IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth* synth) override {
    return new Z62VstEditor(effect, synth);
  }
  IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) override {
    auto* link = dynamic_cast<Z6200::IOPBFWLink*>(params.synth);
    if (!params.host || !link) return nullptr;
    return new COPBFWFsConvertManager(params.host, link, params.standalone, params.instrument, params.numInputs,
                                      params.numOutputs);
  }
  IZ62VstSynthModel* CreateSynthModel(Z6200::IRemoteSynth* synth) override {
    auto* impl = dynamic_cast<Z6200::CRemoteSynthImpl*>(synth);
    return impl ? Z62VstSynthModelCreate(*impl) : nullptr;
  }
  void GetDeviceLatencies(long* input, long* output) override { CoreAudio::getLatencies(input, output); }
};

}  // namespace

IZ62VstParts& Z62VstBuildParts() {
  static CZ62VstBuildParts parts;
  return parts;
}
