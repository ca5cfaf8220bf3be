// The parts of this build. The remote synthesizer and the editor are not part of it yet: the
// plug-in runs offline and headless, and without the synthesizer's audio link it makes no stream.

#include "stream/AudioOut.h"
#include "plugin/Z62VstParts.h"

namespace {

class CZ62VstBuildParts final : public IZ62VstParts {
public:
    bool InitializeCaches() override { return true; }
    void UninitializeCaches() override {}
    Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect*) override { return nullptr; }
    IZ62VstEditor* CreateEditor(AudioEffect*, Z6200::IRemoteSynth*) override { return nullptr; }
    IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams&) override { return nullptr; }
    IZ62VstSynthModel* CreateSynthModel(Z6200::IRemoteSynth*) override { return nullptr; }
    void GetDeviceLatencies(long* input, long* output) override { CoreAudio::getLatencies(input, output); }
};

}  // namespace

IZ62VstParts& Z62VstBuildParts()
{
    static CZ62VstBuildParts parts;
    return parts;
}
