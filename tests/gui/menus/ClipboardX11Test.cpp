// The clipboard on the X11 CLIPBOARD selection, between two connections as between two programs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/menus/CHfcClipboard.h"
#include "gui/window/HfcClipboardX11.h"
#include "platform/RunLoop.h"

namespace {

constexpr uint32_t kText = 0x54455854;  // 'TEXT'
constexpr uint32_t kPict = 0x50494354;  // 'PICT'

std::string Read(IHfcClipboardBackend& clipboard, uint32_t type) {
  std::vector<unsigned char> data;
  if (!clipboard.Get(type, &data)) return "<none>";
  return std::string(data.begin(), data.end());
}

TEST(ClipboardX11, DataTravelsBetweenOwners) {
  RunLoop loop;
  std::unique_ptr<CHfcClipboardX11> first(CHfcClipboardX11::Open(&loop));
  if (!first) GTEST_SKIP() << "no X display";
  std::unique_ptr<CHfcClipboardX11> second(CHfcClipboardX11::Open(&loop));
  ASSERT_TRUE(second);

  ASSERT_TRUE(first->Put(kText, "caf\xC3\xA9", 5));
  EXPECT_TRUE(first->OwnsSelection());
  EXPECT_TRUE(second->Has(kText));
  EXPECT_FALSE(second->Has(kPict));
  EXPECT_EQ(Read(*second, kText), "caf\xC3\xA9");
  EXPECT_EQ(Read(*second, kPict), "<none>");

  // The second program takes the selection: the first hears of it and asks the new owner.
  const std::string bytes("\x00\x01\xFF", 3);
  ASSERT_TRUE(second->Put(kPict, bytes.data(), bytes.size()));
  loop.RunUntil([&] { return !first->OwnsSelection(); });
  EXPECT_EQ(Read(*first, kPict), bytes);
  EXPECT_FALSE(first->Has(kText));

  // Through the framework's clipboard object.
  IHfcClipboardBackend* previous = HfcSetClipboardBackend(first.get());
  CHfcClipboard clipboard;
  EXPECT_EQ(clipboard.GetSize(kPict), 3);
  ASSERT_TRUE(clipboard.SetData(kText, "hi", 2));
  EXPECT_EQ(Read(*second, kText), "hi");
  EXPECT_TRUE(clipboard.Empty());
  EXPECT_FALSE(second->Has(kText));
  HfcSetClipboardBackend(previous);
}

}  // namespace
