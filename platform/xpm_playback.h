// Control of the simulated set's USB disk for its recordings, for tests and
// the console: the recordings of the database get their files on a disk,
// and a disk can be pulled out and put back. The playback calls themselves
// are in xpm_recording.h.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Makes the disk "/mnt/removable/<name>" (name "usb" + a letter) and gives
// every recording of the database in that folder its file when it has none
// (as long as the recording). Returns the number of files made, -1 for a
// bad name or a folder that cannot be made.
int XPMSIM_FillDisk(const char* name);
// Pulls the disk out: its folder is no longer mounted, and a playback from
// it stops with a device-removed report. 0, or -1 when it is not plugged.
int XPMSIM_UnplugDisk(const char* name);
// Puts a pulled disk back. 0, or -1 when there is none by that name.
int XPMSIM_PlugDisk(const char* name);

#ifdef __cplusplus
}
#endif
