/*
 * Walks the system's interface list, keeps its link-level entries as plain records, and takes the
 * first usable Ethernet address from them. The choice depends only on the list passed in, so it
 * can be run on any list without asking the system. Nothing is kept between calls.
 */
#include "platform/HfcNetAddress.h"

#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>

std::vector<tagHfcNetInterface> HfcListNetInterfaces() {
  std::vector<tagHfcNetInterface> list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  // Link-level entries (one per interface) carry the hardware address.
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    // An interface may be listed with a null ifa_addr, so that is tested before the family is
    // read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    tagHfcNetInterface entry;
    entry.name = a->ifa_name ? a->ifa_name : "";
    entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    entry.ethernet = link->sll_hatype == ARPHRD_ETHER && link->sll_halen == 6;
    if (entry.ethernet) std::memcpy(entry.address, link->sll_addr, 6);
    list.push_back(entry);
  }
  freeifaddrs(all);
  return list;
}

bool HfcPickPrimaryMacAddress(const std::vector<tagHfcNetInterface>& interfaces, unsigned char* address) {
  if (!address) return false;
  // Cleared before the search, so a false from here on leaves six zero bytes.
  std::memset(address, 0, 6);
  static const unsigned char kZero[6] = {};
  for (const tagHfcNetInterface& entry : interfaces) {
    if (entry.loopback || !entry.ethernet || std::memcmp(entry.address, kZero, 6) == 0) continue;
    std::memcpy(address, entry.address, 6);
    return true;
  }
  return false;
}

bool MacGetPrimaryMacAddress(unsigned char* address) {
  return HfcPickPrimaryMacAddress(HfcListNetInterfaces(), address);
}
