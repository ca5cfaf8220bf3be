// The hardware-address query: which interface counts as primary, and what the system gives.

#include "platform/HfcNetAddress.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The copy takes its length from the list, so callers pass six bytes to match the six the tests
// compare.
tagHfcNetInterface Iface(const char* name, bool loopback, bool ethernet, std::initializer_list<unsigned char> mac) {
  tagHfcNetInterface i;
  i.name = name;
  i.loopback = loopback;
  i.ethernet = ethernet;
  std::copy(mac.begin(), mac.end(), i.address);
  return i;
}

TEST(NetAddress, TheFirstNonLoopbackEthernetInterfaceWithAnAddressIsPrimary) {
  const auto lo = Iface("lo", true, true, {0, 0, 0, 0, 0, 0});
  // Unlike lo, this one has an address, so only the loopback flag can rule it out.
  const auto loWithAddress = Iface("lo", true, true, {1, 2, 3, 4, 5, 6});
  const auto tunnel = Iface("tun0", false, false, {9, 9, 9, 9, 9, 9});
  // Passes both flag checks and drops out only because its address is all zeros.
  const auto zero = Iface("dummy0", false, true, {0, 0, 0, 0, 0, 0});
  const auto eth0 = Iface("eth0", false, true, {0x02, 0x42, 0xAC, 0x11, 0x00, 0x02});
  const auto eth1 = Iface("eth1", false, true, {0x02, 0x42, 0xAC, 0x11, 0x00, 0x03});

  struct Case {
    const char* name;
    std::vector<tagHfcNetInterface> list;
    bool found;
    std::vector<unsigned char> mac;
  };
  // In the last row eth1 is listed ahead of eth0, so the address ending in 3 wins: position
  // counts, not the name.
  const Case cases[] = {
      {"no interfaces", {}, false, {0, 0, 0, 0, 0, 0}},
      {"only a loopback", {lo, loWithAddress}, false, {0, 0, 0, 0, 0, 0}},
      {"no Ethernet link", {lo, tunnel, zero}, false, {0, 0, 0, 0, 0, 0}},
      {"first Ethernet after the others", {lo, tunnel, zero, eth0, eth1}, true, {0x02, 0x42, 0xAC, 0x11, 0, 2}},
      {"order decides", {eth1, eth0}, true, {0x02, 0x42, 0xAC, 0x11, 0, 3}},
  };
  for (const Case& c : cases) {
    unsigned char mac[6];
    // No row expects 0xEE, so a not-found row passes only if the call itself writes six zeros.
    std::memset(mac, 0xEE, sizeof mac);
    EXPECT_EQ(HfcPickPrimaryMacAddress(c.list, mac), c.found) << c.name;
    EXPECT_EQ(std::vector<unsigned char>(mac, mac + 6), c.mac) << c.name;
  }
  // eth0 would qualify, so the false result comes from the null output alone.
  EXPECT_FALSE(HfcPickPrimaryMacAddress({eth0}, nullptr));
}

TEST(NetAddress, TheSystemQueryAgreesWithTheInterfaceList) {
  unsigned char expected[6];
  const bool found = HfcPickPrimaryMacAddress(HfcListNetInterfaces(), expected);
  unsigned char mac[6];
  EXPECT_EQ(MacGetPrimaryMacAddress(mac), found);
  // Holds on a machine without a primary interface too, since the picker zeroes its output when it
  // finds none.
  EXPECT_EQ(std::memcmp(mac, expected, 6), 0);
  EXPECT_FALSE(MacGetPrimaryMacAddress(nullptr));
  for (const tagHfcNetInterface& i : HfcListNetInterfaces()) {
    if (i.name == "lo") {
      EXPECT_TRUE(i.loopback);
    }
  }
}

}  // namespace
