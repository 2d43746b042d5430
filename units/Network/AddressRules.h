// The addresses of the network interface as the set-up screens show and
// check them: most significant octet first, four decimal octets joined by
// dots.
#pragma once

#include <cstdint>

#include "runtime/ewresource.h"
#include "runtime/ewslot.h"

namespace SkinBin {
class Wrapper;
}
namespace Button {
class NumberSpinner;
}

namespace Network {

// The five addresses in their order on the screens.
enum AddressIndex : int32_t { AddressIP = 0, AddressMask = 1, AddressGateway = 2, AddressDNS1 = 3, AddressDNS2 = 4 };
inline constexpr int32_t AddressCount = 5;

void SplitAddress(uint32_t address, uint8_t octets[4]);
uint32_t JoinAddress(const uint8_t octets[4]);
XString AddressText(uint32_t address);

// A mask is a run of ones from the top followed by zeros; neither all zeros
// nor all ones (no other host, the gateway included, would be on the link).
bool IsValidSubnetMask(uint32_t mask);
// An address the set may take as its own: none of the zero network,
// loopback, multicast or the reserved block that ends with the broadcast
// address, nor, under a valid mask, its subnet's broadcast or network
// address.
bool IsHostAddress(uint32_t address, uint32_t mask);
// Null when the address may be written to the index's property, else the
// message of the refusal. The set's own address and mask as they are: the
// address is checked under the mask, and a mask that would make the address
// its subnet's broadcast or network address is refused. A gateway or a name
// server is a host's address too (a name server may be 0.0.0.0, none); once
// the set has an address and a mask, the gateway lies on its subnet.
const XVariant<XStringConst>* AddressRefusal(int32_t index, uint32_t address, uint32_t ownAddress = 0,
                                             uint32_t ownMask = 0);
// The same for an address kept on a screen, against the device interface's
// addresses; an octet typed over 255 refuses the whole address.
const XVariant<XStringConst>* KeptAddressRefusal(SkinBin::Wrapper* device, int32_t index, uint32_t address,
                                                 bool typedOver);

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

// The device interface's address of an index, and its write (which applies
// the interface configuration at once).
uint32_t ReadAddress(SkinBin::Wrapper* device, int32_t index);
void WriteAddress(SkinBin::Wrapper* device, int32_t index, uint32_t address);

}  // namespace Network
