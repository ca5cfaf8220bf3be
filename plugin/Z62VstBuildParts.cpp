// The parts of this build. The remote synthesizer, the editor and the option-board stream are
// not part of it yet: the plug-in runs offline and headless, and makes no stream.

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
    void GetDeviceLatencies(long* input, long* output) override
    {
        *input = 0;
        *output = 0;
    }
};

}  // namespace

IZ62VstParts& Z62VstBuildParts()
{
    static CZ62VstBuildParts parts;
    return parts;
}
