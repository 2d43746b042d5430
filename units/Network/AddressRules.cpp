#include "units/Network/AddressRules.h"

#include <cstdio>

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/Network/NetworkTexts.h"
#include "units/ProductWrapper/Wrapper.h"

namespace Network {

void SplitAddress(uint32_t address, uint8_t octets[4]) {
  for (int i = 3; i >= 0; --i) {
    octets[i] = static_cast<uint8_t>(address & 0xFF);
    address >>= 8;
  }
}

uint32_t JoinAddress(const uint8_t octets[4]) {
  return static_cast<uint32_t>(octets[0]) << 24 | static_cast<uint32_t>(octets[1]) << 16 |
         static_cast<uint32_t>(octets[2]) << 8 | octets[3];
}

XString AddressText(uint32_t address) {
  uint8_t octets[4];
  SplitAddress(address, octets);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
  return EwNewStringAnsi(text);
}

bool IsValidSubnetMask(uint32_t mask) {
  uint32_t hosts = ~mask;
  return mask != 0 && hosts != 0 && (hosts & (hosts + 1)) == 0;
}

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

bool InSubnet(uint32_t address, uint32_t ownAddress, uint32_t ownMask) { return ((address ^ ownAddress) & ownMask) == 0; }

// Whether the set's own address and mask make a subnet that another address
// can be judged against.
bool HasSubnet(uint32_t ownAddress, uint32_t ownMask) {
  return IsValidSubnetMask(ownMask) && IsHostAddress(ownAddress, ownMask);
}

// A gateway or name server is a host; on the set's own subnet, none of its
// two reserved addresses. A gateway must lie on that subnet: the set reaches
// it directly.
bool IsRouterOrServer(uint32_t address, uint32_t ownAddress, uint32_t ownMask, bool onSubnet) {
  if (!IsHostAddress(address, 0)) return false;
  if (!HasSubnet(ownAddress, ownMask)) return true;
  if (!InSubnet(address, ownAddress, ownMask)) return !onSubnet;
  return IsHostAddress(address, ownMask);
}

}  // namespace

bool IsHostAddress(uint32_t address, uint32_t mask) {
  uint32_t first = address >> 24;
  constexpr uint32_t Loopback = 127, FirstMulticast = 224;
  if (first == 0 || first == Loopback || first >= FirstMulticast) return false;
  return !IsSubnetBroadcast(address, mask) && !IsSubnetNetwork(address, mask);
}

const XVariant<XStringConst>* AddressRefusal(int32_t index, uint32_t address, uint32_t ownAddress, uint32_t ownMask) {
  switch (index) {
    case AddressIP:
      return IsHostAddress(address, ownMask) ? nullptr : &TextInvalidAddress;
    case AddressGateway:
      return IsRouterOrServer(address, ownAddress, ownMask, true) ? nullptr : &TextInvalidAddress;
    case AddressMask:
      if (!IsValidSubnetMask(address) || IsSubnetBroadcast(ownAddress, address) ||
          (ownAddress != 0 && IsSubnetNetwork(ownAddress, address)))
        return &TextInvalidSubnetMask;
      return nullptr;
    case AddressDNS1:
    case AddressDNS2:
      // 0.0.0.0 names no server.
      return address == 0 || IsRouterOrServer(address, ownAddress, ownMask, false) ? nullptr : &TextInvalidAddress;
    default:
      return nullptr;
  }
}

const XVariant<XStringConst>* KeptAddressRefusal(SkinBin::Wrapper* device, int32_t index, uint32_t address,
                                                 bool typedOver) {
  if (typedOver) return index == AddressMask ? &TextInvalidSubnetMask : &TextInvalidAddress;
  return AddressRefusal(index, address, ReadAddress(device, AddressIP), ReadAddress(device, AddressMask));
}

uint32_t ReadAddress(SkinBin::Wrapper* device, int32_t index) {
  if (!device) return 0;
  switch (index) {
    case AddressIP: return static_cast<uint32_t>(device->OnGetIPAddress());
    case AddressMask: return static_cast<uint32_t>(device->OnGetSubnetMask());
    case AddressGateway: return static_cast<uint32_t>(device->OnGetDefaultGateway());
    case AddressDNS1: return static_cast<uint32_t>(device->OnGetDNS1());
    case AddressDNS2: return static_cast<uint32_t>(device->OnGetDNS2());
    default: return 0;
  }
}

void WriteAddress(SkinBin::Wrapper* device, int32_t index, uint32_t address) {
  if (!device) return;
  auto value = static_cast<int32_t>(address);
  switch (index) {
    case AddressIP: device->OnSetIPAddress(value); break;
    case AddressMask: device->OnSetSubnetMask(value); break;
    case AddressGateway: device->OnSetDefaultGateway(value); break;
    case AddressDNS1: device->OnSetDNS1(value); break;
    case AddressDNS2: device->OnSetDNS2(value); break;
    default: break;
  }
}

void EnterOctetDigit(::Button::NumberSpinner& field, bool& startAnew, bool& over, int32_t digit) {
  int32_t value = digit;
  over = false;
  if (field.VerifyTimer.Enabled && !startAnew) {
    value = field.Current * 10 + digit;
    over = value > field.Maximum;
    if (over) startAnew = true;
  } else {
    startAnew = false;
  }
  field.OnSetCurrent(value);
  field.VerifyTimer.OnSetEnabled(false);
  field.VerifyTimer.OnSetEnabled(true);
}

void LeaveOctetField(::Button::NumberSpinner& field, bool& startAnew, XSlot onBack) {
  if (EwGetStringLength(field.Text) == 0) EwSignal(onBack, &field);
  startAnew = true;
}

void LowerOctetText(::Button::NumberSpinner& field) {
  XRect text = field.CaptionText.Bounds;
  field.CaptionText.OnSetBounds(XRect{{text.Point1.X, text.Point1.Y + 3}, {text.Point2.X, text.Point2.Y + 3}});
}

XString HelpTexts(std::initializer_list<const XVariant<XStringConst>*> texts) {
  XString joined = nullptr;
  for (const XVariant<XStringConst>* text : texts)
    joined = joined ? EwConcatString(EwConcatString(joined, EwNewStringAnsi(",")), Load(*text)) : Load(*text);
  return joined;
}

}  // namespace Network
