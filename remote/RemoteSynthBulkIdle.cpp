// The bulk half while the transfers are not part of the build: nothing is moved and every status is success, so a
// connection goes on with the image it has. The name synchronisations are the remote synthesizer's own.

#include "remote/IRemoteSynthBulk.h"
#include "remote/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

class CRemoteSynthBulkIdle final : public IRemoteSynthBulk {
public:
    explicit CRemoteSynthBulkIdle(CRemoteSynthImpl& synth) : m_synth(synth) {}

    std::int32_t HandleSendAll_withSelected(const CHUNK_REMOTESYNTH&, const char*, bool) override { return 0; }
    std::int32_t HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH&, const char*, bool, CDirtyFlagSet&) override
    {
        return 0;
    }
    std::int32_t HandleSendAll(const CHUNK_REMOTESYNTH&, const char*, bool, bool) override { return 0; }
    std::int32_t HandleReceiveAll_withSelected(const char*, int*) override { return 0; }
    std::int32_t HandleReceiveAll(const char*, int*) override { return 0; }
    std::int32_t HandleReceivePCMSampleNames() override { return m_synth.HandleReceivePCMSampleNames(); }
    std::int32_t HandleReceiveRAMSampleNames() override { return m_synth.HandleReceiveRAMSampleNames(); }
    std::int32_t HandleReceiveUserPatternList() override { return m_synth.HandleReceiveUserPatternList(); }
    std::int32_t HandleReceiveNewPLEXAGE(unsigned char bank) override { return m_synth.HandleReceiveNewPLEXAGE(bank); }
    void CreateDummyRamBank() override { m_synth.CreateDummyRamBank(); }
    void DoConvertAllData(CHUNK_REMOTESYNTH*, ePCMSET) override {}
    void DoConvertAllGMData(ePCMSET) override {}

private:
    CRemoteSynthImpl& m_synth;
};

}  // namespace

std::unique_ptr<IRemoteSynthBulk> RemoteSynthBulkIdleCreate(CRemoteSynthImpl& synth)
{
    return std::make_unique<CRemoteSynthBulkIdle>(synth);
}

}  // namespace Z6200
