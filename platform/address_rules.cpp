#include "platform/address_rules.h"

namespace address_rules {

namespace {

// Under a valid mask that leaves more than two addresses (a two-address link
// has neither), the address is its subnet's broadcast address (host part all
// ones) or its network address (host part all zeros).
bool IsSubnetBroadcast(uint32_t address, uint32_t mask) {
  uint32_t hosts = ~mask;
  return IsValidSubnetMask(mask) && hosts > 1 && (address & hosts) == hosts;
}

bool IsSubnetNetwork(uint32_t address, uint32_t mask) {
  uint32_t hosts = ~mask;
  return IsValidSubnetMask(mask) && hosts > 1 && (address & hosts) == 0;
}

// The mask the set's own address is judged under: none while it is not
// given.
uint32_t OwnMask(const Addresses& set) { return IsValidSubnetMask(set[Mask]) ? set[Mask] : 0; }

// A gateway or name server is a host other than the set; once the set has
// an address and a mask, none of its subnet's two reserved addresses, and a
// gateway lies on that subnet: the set reaches it directly.
bool IsRouterOrServer(uint32_t address, const Addresses& set, bool onSubnet) {
  if (!IsHostAddress(address, 0) || address == set[IP]) return false;
  uint32_t mask = OwnMask(set);
  if (set[IP] == 0 || mask == 0) return true;
  if (((address ^ set[IP]) & mask) != 0) return !onSubnet;
  return IsHostAddress(address, mask);
}

}  // namespace

bool IsValidSubnetMask(uint32_t mask) {
  uint32_t hosts = ~mask;
  return mask != 0 && hosts != 0 && (hosts & (hosts + 1)) == 0;
}

bool IsHostAddress(uint32_t address, uint32_t mask) {
  uint32_t first = address >> 24;
  constexpr uint32_t Loopback = 127, FirstMulticast = 224;
  if (first == 0 || first == Loopback || first >= FirstMulticast) return false;
  return !IsSubnetBroadcast(address, mask) && !IsSubnetNetwork(address, mask);
}

bool Stands(int index, uint32_t address, const Addresses& set) {
  if (address == 0) return true;
  switch (index) {
    case IP: return IsHostAddress(address, OwnMask(set));
    case Mask: return IsValidSubnetMask(address) && (set[IP] == 0 || IsHostAddress(set[IP], address));
    case Gateway: return IsRouterOrServer(address, set, true);
    case DNS1:
    case DNS2: return IsRouterOrServer(address, set, false);
    default: return false;
  }
}

bool AllStand(const Addresses& set) {
  for (int index = 0; index < Count; ++index)
    if (!Stands(index, set[index], set)) return false;
  return true;
}

bool Settle(const Addresses& before, Addresses& after, std::vector<int>* emptied) {
  if (!Stands(IP, after[IP], after) || !Stands(Mask, after[Mask], after)) return false;
  Addresses settled = after;
  std::vector<int> gone;
  for (int index : {Gateway, DNS1, DNS2}) {
    if (Stands(index, settled[index], settled)) continue;
    if (settled[index] != before[index]) return false;
    settled[index] = 0;
    gone.push_back(index);
  }
  after = settled;
  if (emptied) *emptied = std::move(gone);
  return true;
}

}  // namespace address_rules
