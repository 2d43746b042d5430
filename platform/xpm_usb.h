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

#ifdef __cplusplus
}
#endif
