// Board helpers: host reset and the host-link keyboard decoder.
#pragma once

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Resets the chip. On the simulated set the request is written to the set's
// reset log (async-signal-safe: the crash reporter calls it).
void bcm_xmc_ResetHost_BCM35230(void);

// Presses (value non-zero) or releases (0) the remote key named `name`
// ("ok", "u", "d", "l", "r", "blue", "menu", "0" to "9" ...). 0 when the
// name is known and the key was delivered, -1 otherwise.
int bcm_hostlink_parser_kb_Decoder(const char* name, int value);
// Reads key names one per line and presses each; blank lines and lines
// starting with '#' are skipped. Returns the number of keys pressed.
int bcm_hostlink_parser_read_stream(FILE* input);
// Starts a task that presses the keys named on standard input until it ends.
// 0 on success.
int bcm_hostlink_parser_start_stdin(void);

#ifdef __cplusplus
}
#endif
