/*
 * Converts addresses between a 32-bit number, four octets and dotted text, and decides whether a
 * typed address may go to the device. KeepAddress reads all five addresses, judges the new one
 * beside them, works out which others it empties, and only then writes. The octet helpers take the
 * caller's flags by reference, so the typing state between two keys lives with the field.
 */
#include "units/Network/AddressRules.h"

#include <cstdio>
#include <vector>

#include "runtime/ewslot.h"
#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/Network/NetworkTexts.h"
#include "units/ProductWrapper/Wrapper.h"

namespace Network {

// Fills from the end, low byte first: 0xC0A80001 becomes 192, 168, 0, 1.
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

const XVariant<XStringConst>* AddressRefusal(int32_t index, uint32_t address, const Addresses& set) {
  if (index < AddressIP || index >= AddressCount) return nullptr;
  const XVariant<XStringConst>* refusal = index == AddressMask ? &TextInvalidSubnetMask : &TextInvalidAddress;
  bool typedNone = address == 0 && index <= AddressGateway;
  return typedNone || !address_rules::Stands(index, address, set) ? refusal : nullptr;
}

KeptAddress KeepAddress(SkinBin::Wrapper* device, int32_t index, uint32_t address, bool typedOver) {
  if (index < AddressIP || index >= AddressCount) return {};
  // Tested first because an octet typed as 300 shows 255, so the joined address alone no longer
  // tells that it was out of range.
  if (typedOver) return {index == AddressMask ? &TextInvalidSubnetMask : &TextInvalidAddress};
  const Addresses before = ReadAddresses(device);
  if (const XVariant<XStringConst>* refusal = AddressRefusal(index, address, before)) return {refusal};
  // The effect is tried on a copy; if it cannot be settled, the function returns before anything
  // is written.
  Addresses after = before;
  after[index] = address;
  std::vector<int> emptied;
  if (!address_rules::Settle(before, after, &emptied))
    return {index == AddressMask ? &TextInvalidSubnetMask : &TextInvalidAddress};
  // One write applies the whole configuration; the middleware empties the
  // same addresses.
  WriteAddress(device, index, address);
  // A null refusal says only that the rules let the address through. Whether the device could
  // apply it is told by its IfApplyFailed.
  return {nullptr, emptied.empty() ? -1 : emptied.front()};
}

uint32_t ReadAddress(SkinBin::Wrapper* device, int32_t index) {
  // Without a device each address reads as 0, so ReadAddresses gives a set of zeros.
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

Addresses ReadAddresses(SkinBin::Wrapper* device) {
  Addresses set{};
  for (int32_t index = 0; index < AddressCount; ++index) set[index] = ReadAddress(device, index);
  return set;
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

// With 25 in the field and the timer running, a 6 makes 256: `over` is set, and startAnew makes
// the following digit begin a number although the timer runs again.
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
  // Switching the timer off and on restarts it, so the interval counts from the latest digit.
  field.VerifyTimer.OnSetEnabled(false);
  field.VerifyTimer.OnSetEnabled(true);
}

void LeaveOctetField(::Button::NumberSpinner& field, bool& startAnew, XSlot onBack) {
  if (EwGetStringLength(field.Text) == 0) EwSignal(onBack, &field);
  startAnew = true;
}

void LowerOctetText(::Button::NumberSpinner& field) {
  // The shift starts from the present bounds, so two calls without a new layout between them would
  // lower the text by 6 px.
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
