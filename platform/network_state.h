// What the simulated set's network keeps across starts, as a television's
// middleware does: which device is switched on, the addressing of each, and
// the wireless network last joined, which the radio joins again when it
// comes up. Callers hold lineup::Lock().
#pragma once

#include "platform/state_text.h"

namespace network_state {

// The radio: the devices switched on, the hardware addresses a factory code
// set, and the network last joined. The key
// is not kept, only a salted check of it, so that a network whose key has
// changed since is not joined again.
void SaveRadio(state_text::Writer& out);
// Takes each value it can read (the wireless network's four keys together);
// the radio then joins the kept network again if it is on the air with that
// key.
void LoadRadio(state_text::Reader& in);
// Whether the device has a link: the wired port on with its cable in, the
// radio on and joined to a network.
bool LinkUp(int wireless);
// The addressing of both devices.
void SaveAddresses(state_text::Writer& out);
void LoadAddresses(state_text::Reader& in);
// A factory reset: both devices back to automatic addressing, the wired
// port on, the radio off, no network remembered. The hardware addresses stay.
void Forget();
// The radio's part of Forget.
void ForgetRadio();
// Whether a hardware address ("00:1a:7d:21:0c:4e") can be a device's own:
// six hexadecimal pairs, neither a group (multicast, broadcast) address nor
// all zeros.
bool OwnMacAddress(const std::string& text);

}  // namespace network_state
