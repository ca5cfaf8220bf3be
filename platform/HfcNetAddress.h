#pragma once
// The computer's hardware (MAC) address. Any thread.

#include <string>
#include <vector>

// One network interface as the system lists it.
struct tagHfcNetInterface {
  std::string name;
  bool loopback = false;
  bool ethernet = false;  // link type Ethernet with a 6-byte hardware address
  unsigned char address[6] = {};
};

// The system's interfaces, in the order of their interface index.
std::vector<tagHfcNetInterface> HfcListNetInterfaces();

// The address of the first Ethernet interface that is not a loopback and has a non-zero hardware
// address; none gives false and six zero bytes. A null address gives false.
bool HfcPickPrimaryMacAddress(const std::vector<tagHfcNetInterface>& interfaces, unsigned char* address);

// The primary interface's 6-byte address, from the system's interface list.
bool MacGetPrimaryMacAddress(unsigned char* address);
