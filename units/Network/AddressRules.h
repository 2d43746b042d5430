// The addresses of the network interface as the set-up screens show and
// check them: most significant octet first, four decimal octets joined by
// dots.
#pragma once

#include <cstdint>

#include "platform/address_rules.h"
#include "runtime/ewresource.h"
#include "runtime/ewslot.h"

namespace SkinBin {
class Wrapper;
}
namespace Button {
class NumberSpinner;
}

namespace Network {

// The five addresses in their order on the screens, as the rules index them.
enum AddressIndex : int32_t {
  AddressIP = address_rules::IP,
  AddressMask = address_rules::Mask,
  AddressGateway = address_rules::Gateway,
  AddressDNS1 = address_rules::DNS1,
  AddressDNS2 = address_rules::DNS2
};
inline constexpr int32_t AddressCount = address_rules::Count;

void SplitAddress(uint32_t address, uint8_t octets[4]);
uint32_t JoinAddress(const uint8_t octets[4]);
XString AddressText(uint32_t address);

// The rules the middleware keeps the addresses by (platform/address_rules.h).
using address_rules::Addresses;
using address_rules::IsHostAddress;
using address_rules::IsValidSubnetMask;

// Null when the address may be typed into the index's row beside the others
// of `set`, else the message of the refusal: the middleware's rules, and no
// typed 0.0.0.0 for the set's own address, mask or gateway (a name server of
// 0.0.0.0 is none).
const XVariant<XStringConst>* AddressRefusal(int32_t index, uint32_t address, const Addresses& set = {});

// What keeping a typed address did: refused it, or wrote it to the device
// interface, whose middleware empties the gateway or name servers that the
// new address or mask leaves without a place.
struct KeptAddress {
  const XVariant<XStringConst>* refusal = nullptr;
  // The first address emptied so, -1 for none: the viewer is told, and goes
  // on from it.
  int32_t emptied = -1;
};
// Keeps an address typed on a screen, judged beside the device interface's
// others; an octet typed over 255 refuses the whole address.
KeptAddress KeepAddress(SkinBin::Wrapper* device, int32_t index, uint32_t address, bool typedOver);

// A digit typed into an octet field: within 3 s of the last one (the field's
// verify timer still runs) it extends the number, else it starts a new one;
// a number that would pass 255 shows 255, sets `over` (the address is then
// refused when it is kept) and the next digit starts afresh.
void EnterOctetDigit(::Button::NumberSpinner& field, bool& startAnew, bool& over, int32_t digit);
// An octet field that loses the focus blank gets its stored octet back
// (through `onBack`), and the next digit typed into it starts a new number.
void LeaveOctetField(::Button::NumberSpinner& field, bool& startAnew, XSlot onBack);
// The octet sits 3 px lower in its field than a button's text.
void LowerOctetText(::Button::NumberSpinner& field);

// The device interface's address of an index, all five, and the write of
// one (which applies the interface configuration at once).
uint32_t ReadAddress(SkinBin::Wrapper* device, int32_t index);
Addresses ReadAddresses(SkinBin::Wrapper* device);
void WriteAddress(SkinBin::Wrapper* device, int32_t index, uint32_t address);

}  // namespace Network
