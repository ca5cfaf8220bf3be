// Fuzz target of the receive parser: arbitrary bytes from the synthesizer's side, delivered in pieces, must never
// make the parser read or write outside what it holds. Byte 0 chooses where the delivery is cut and which PCM list
// the transport awaits; the rest is what arrives, after a model header when bit 7 of byte 0 is set.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/RunLoop.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteMIDITypes.h"
#include "tests/remote/link/SessionTestSupport.h"
#include "tests/remote/link/DetachedTransport.h"

namespace {

struct Harness {
  RunLoop loop;
  Z6200::test::NotificationCallback callback;
  Z6200::sim::CDetachedTransport transport{&callback};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* harness = new Harness();  // one transport for the whole run, as on a real connection
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  std::vector<std::uint8_t> bytes;
  if (control & 0x80) bytes = {0xF0, 0x42, 0x30, 0x75};
  bytes.insert(bytes.end(), data + 1, data + size);
  bytes.push_back(0xF7);  // each input ends its message, so inputs do not run into each other

  Z6200::SMSDSBankDumpInfo* info = harness->transport.GetMSDSBankDumpInfo();
  info->state =
      (control & 0x40) ? Z6200::SMSDSBankDumpInfo::kAwaitBankList : Z6200::SMSDSBankDumpInfo::kAwaitSampleNames;
  info->expectedSize = control;

  const std::size_t cut = (control & 0x3F) % bytes.size();
  if (cut > 0) harness->transport.Feed(bytes.data(), cut);
  harness->transport.Feed(bytes.data() + cut, bytes.size() - cut);
  harness->loop.RunUntilIdle();  // notifications reach the callback
  return 0;
}
