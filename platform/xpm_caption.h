// Television middleware: caption rendering per window, the decode mode, the
// preferred basic (analog) and advanced (digital) services, the display
// properties of digital captions, the sample caption and service
// descriptions. Services are counted from 1.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int XPM_GetCaptionRenderState(void* window, int* state);
int XPM_SetCaptionRenderState(void* window, int state);
int XPM_GetCaptionDecodeMode(int* mode);
int XPM_SetCaptionDecodeMode(int mode);
#define XPM_BASIC_CAPTION_SERVICES 8
#define XPM_ADVANCED_CAPTION_SERVICES 6
int XPM_GetPreferredBasicCaptionService(int* service);
int XPM_SetPreferredBasicCaptionService(int service);
int XPM_GetPreferredAdvancedCaptionService(int* service);
int XPM_SetPreferredAdvancedCaptionService(int service);

// Digital caption properties 0-10: 0 window justification, 1 window colour,
// 2 window opacity, 3 font size, 4 font style, 5 edge colour, 6 edge type,
// 7 font colour, 8 font opacity, 9 background colour, 10 background opacity.
// Colours are 32-bit ARGB.
#define XPM_ADVANCED_CAPTION_PROPERTIES 11
int XPM_GetAdvancedCaptionProperty(int property, int* value);
int XPM_SetAdvancedCaptionProperty(int property, int value);
#define XPM_BASIC_CAPTION_PROPERTIES 4
int XPM_GetBasicCaptionProperty(int property, int* value);
int XPM_SetBasicCaptionProperty(int property, int value);

// Shows (show 1) or hides the sample caption with the current digital
// properties; `length` bytes of `text` are shown, at most 16.
#define XPM_SAMPLE_CAPTION_MAX 16
int XPM_ShowAdvancedSampleCaptionText(int show, const char* text, int length, int x, int y);

typedef struct {
  int32_t kind;  // 1 advanced, 0 basic
  int32_t service;
} XPM_CaptionServiceRequest;
typedef struct {
  int32_t kind;
  int32_t service;
  char language[4];  // byte 8, terminated
  uint8_t flag12;    // byte 12: easy-reader service
  uint8_t reserved1[3];
  uint8_t flag16;  // byte 16: wide-aspect service
  uint8_t reserved2[3];
} XPM_CaptionServiceInfo;
int XPM_GetCaptionServiceInfo(void* window, XPM_CaptionServiceRequest request, XPM_CaptionServiceInfo* info);

#ifdef __cplusplus
}
#endif
