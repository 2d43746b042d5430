// Television middleware: the partitions of the USB disk that are mounted.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define XPM_USB_PATH_SIZE 64

// The number of USB devices, the number of mounted partitions and the set
// paths of the first two ("/mnt/removable/usba"), each in a buffer of
// XPM_USB_PATH_SIZE bytes. A partition is a folder under the set's
// "/mnt/removable" whose name starts with "usb", in name order.
int XPM_Get_USB_MountPoint_Count(int* devices, int* count, char* first_path, char* second_path);

// Control for tests: a medium is plugged in. Its files are the set folder
// "/mnt/removable/<name>" (the caller fills it first; name "usb" + a letter).
// The middleware looks on it for an update file ("*.tvu", the first by name)
// and, when there is one, reports XPM_KIND_UBN_MEDIA_INSERTED with its set
// path. 0 when the medium is taken, -1 for a bad name or a missing folder.
int XPMSIM_InsertUSBMedium(const char* name);

#ifdef __cplusplus
}
#endif
