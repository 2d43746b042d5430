// The rules an interface's five IPv4 addresses keep together: the set's own
// address and mask, its gateway and two name servers, each most significant
// octet first. One rule for an address typed on a screen, one written through
// the middleware and one read back from the state file. 0.0.0.0 is an
// address not given (no gateway, no name server, or none yet): it stands
// beside any others, and the others are judged without it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace address_rules {

// The addresses in their order on the screens and in the configuration.
enum Index : int { IP = 0, Mask = 1, Gateway = 2, DNS1 = 3, DNS2 = 4 };
inline constexpr int Count = 5;
using Addresses = std::array<uint32_t, Count>;

// A mask is a run of ones from the top followed by zeros; neither all zeros
// nor all ones (no other host, the gateway included, would be on the link).
bool IsValidSubnetMask(uint32_t mask);
// An address a host may have: none of the zero network, loopback, multicast
// or the reserved block that ends with the broadcast address, nor, under a
// valid mask, its subnet's broadcast or network address.
bool IsHostAddress(uint32_t address, uint32_t mask);

// Whether `address` may stand at `index` beside the others of `set` (the
// entry of `index` in `set` is not looked at). The set's own address is a
// host's under its mask, and the mask leaves it one; the gateway and the
// name servers are hosts other than the set itself, none of its subnet's two
// reserved addresses, and the gateway lies on that subnet.
bool Stands(int index, uint32_t address, const Addresses& set);
// Whether every address of the set stands beside the others.
bool AllStand(const Addresses& set);

// `after` replaces `before`. The own address and mask must stand together,
// and so must each gateway or name server that changed; a gateway or name
// server that did not change and no longer stands (the own address or mask
// moved away from it) is emptied, and its index joins `emptied`. False, with
// `after` as it was, when something that changed does not stand.
bool Settle(const Addresses& before, Addresses& after, std::vector<int>* emptied = nullptr);

}  // namespace address_rules
