// The bulk half while the transfers are not part of the build: nothing is moved and every status is success, so a
// connection goes on with the image it has.

#include "remote/IRemoteSynthBulk.h"

namespace Z6200 {
namespace {

class CRemoteSynthBulkIdle final : public IRemoteSynthBulk {
public:
    std::int32_t HandleSendAll_withSelected(const CHUNK_REMOTESYNTH&, const char*, bool) override { return 0; }
    std::int32_t HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH&, const char*, bool, CDirtyFlagSet&) override
    {
        return 0;
    }
    std::int32_t HandleSendAll(const CHUNK_REMOTESYNTH&, const char*, bool, bool) override { return 0; }
    std::int32_t HandleReceiveAll_withSelected(const char*, int*) override { return 0; }
    std::int32_t HandleReceiveAll(const char*, int*) override { return 0; }
    std::int32_t HandleReceivePCMSampleNames() override { return 0; }
    std::int32_t HandleReceiveRAMSampleNames() override { return 0; }
    std::int32_t HandleReceiveUserPatternList() override { return 0; }
    std::int32_t HandleReceiveNewPLEXAGE(unsigned char) override { return 0; }
    void CreateDummyRamBank() override {}
    void DoConvertAllData(CHUNK_REMOTESYNTH*, ePCMSET) override {}
    void DoConvertAllGMData(ePCMSET) override {}
};

}  // namespace

std::unique_ptr<IRemoteSynthBulk> RemoteSynthBulkIdleCreate(CRemoteSynthImpl&)
{
    return std::make_unique<CRemoteSynthBulkIdle>();
}

}  // namespace Z6200
