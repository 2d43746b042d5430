// Television middleware: the software-update service. A check looks for a
// newer image (on the update server or on a USB medium), an update verifies
// the image's signature and writes it with progress, and the set installs it
// when it goes to standby for the reboot. Results arrive as report
// XPM_KIND_UBN_RESULT, one signed word: 0 success, else a failure code.
//
// Update file ("*.tvu"), little-endian:
//   header   32 bytes: "TVUPDATE" (8), format 1 (u32), image length (u32),
//            software version (16 bytes, text padded with NUL)
//   image    image-length bytes
//   signature 64 bytes: Ed25519, detached, over the header and the image,
//            checked with the public key built into the set
// Only an image newer than the installed software is taken, at the check,
// at the update and again at the install.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Failure codes. A check sorts them (not a multiple of 1000: network; 5000:
// nothing newer; other multiples of 1000: download failed).
#define XPM_UBN_OK 0
#define XPM_UBN_ERR_NETWORK 1001
#define XPM_UBN_ERR_NO_UPDATE 5000
#define XPM_UBN_ERR_BAD_FILE 7000
#define XPM_UBN_ERR_BAD_SIGNATURE 8000
#define XPM_UBN_ERR_NO_SIGNATURE 9000
#define XPM_UBN_ERR_WRITE 10000

#define XPM_UBN_HEADER_SIZE 32
#define XPM_UBN_SIGNATURE_SIZE 64
#define XPM_UBN_VERSION_SIZE 16
// Where the update server keeps its image, and where the set keeps the
// verified update file until it installs it.
#define XPM_UBN_SERVER_PATH "/srv/ubn/update.tvu"
#define XPM_UBN_STAGING_PATH "/mnt/persistent/update/image.bin"

// Kind 1: ask the update server for a newer version (path unused); the
// result is reported, and a found image waits for XPM_UBN_ConfirmUpdate.
// Kind 0: update at once from the file at the set path (a USB medium).
int XPM_UBN_StartCheck(int kind, const char* path);
// Writes the image the last check found; XPM_UBN_CancelUpdate forgets it.
int XPM_UBN_ConfirmUpdate(void);
int XPM_UBN_CancelUpdate(void);
// Percent written, 0-100; 0 while nothing is being written.
int XPM_UBN_GetProgress(int* percent);

// Control for tests: forget every check, write and staged image and trust the
// built-in key again; and whether an image waits to be installed (its
// version into `version`).
void XPMSIM_ResetUpdateService(void);
// Tests only: trust images signed with this 32-byte Ed25519 public key in
// place of the built-in one; null trusts the built-in key again.
void XPMSIM_TrustUpdateKey(const unsigned char* public_key);
int XPMSIM_UpdateStaged(char* version, size_t size);

#ifdef __cplusplus
}
#endif
