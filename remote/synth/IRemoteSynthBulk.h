#pragma once
// The bulk half of the remote synthesizer: transmitting and receiving all data under one progress window, the name
// synchronisations and the whole-image conversions. The remote synthesizer calls it through this interface so the
// transfers can be built and tested on their own. Main thread; the results are status words (negative: failure).

#include <cstdint>
#include <functional>
#include <memory>

class CDirtyFlagSet;

namespace Z6200 {

struct CHUNK_REMOTESYNTH;
class CRemoteSynthImpl;
enum ePCMSET : std::int32_t;

class IRemoteSynthBulk {
public:
  virtual ~IRemoteSynthBulk() = default;
  // Sends the banks the setup's filter selects; may substitute the program selection's bank
  // (CRemoteSynthImpl::SetSubstitutedProgramBank).
  virtual std::int32_t HandleSendAll_withSelected(const CHUNK_REMOTESYNTH& image, const char* title, bool flag) = 0;
  virtual std::int32_t HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH& image, const char* title, bool flag,
                                                   CDirtyFlagSet& dirty) = 0;
  virtual std::int32_t HandleSendAll(const CHUNK_REMOTESYNTH& image, const char* title, bool flag, bool other) = 0;
  // counter: the caller's integer, kept across retries.
  virtual std::int32_t HandleReceiveAll_withSelected(const char* title, int* counter) = 0;
  virtual std::int32_t HandleReceiveAll(const char* title, int* out) = 0;
  virtual std::int32_t HandleReceivePCMSampleNames() = 0;
  virtual std::int32_t HandleReceiveRAMSampleNames() = 0;
  virtual std::int32_t HandleReceiveUserPatternList() = 0;
  virtual std::int32_t HandleReceiveNewPLEXAGE(unsigned char bank) = 0;
  virtual void CreateDummyRamBank() = 0;
  virtual void DoConvertAllData(CHUNK_REMOTESYNTH* image, ePCMSET set) = 0;
  virtual void DoConvertAllGMData(ePCMSET set) = 0;
};

// Makes the bulk half for a remote synthesizer under construction (its image and sections exist). Main thread.
using RemoteSynthBulkFactory = std::function<std::unique_ptr<IRemoteSynthBulk>(CRemoteSynthImpl& synth)>;

// The bulk half with the transfers and conversions: what the remote synthesizer uses unless its parts name another.
std::unique_ptr<IRemoteSynthBulk> RemoteSynthBulkCreate(CRemoteSynthImpl& synth);

}  // namespace Z6200
