// Television middleware: the guide's clock in network seconds (the seconds
// of the guide database), the programme an analog channel announces (XDS),
// the events of a digital channel, and the guide-data service's selection,
// line-up and account. Every call returns 0 for success, a non-zero status
// otherwise.
#pragma once

#include <stdint.h>

#include "platform/xpm_time.h"

#ifdef __cplusplus
extern "C" {
#endif

// The set's clock in network seconds (since 1970, UTC, as the broadcast's
// system time counts them); 0 when the clock cannot be read.
uint32_t XPM_GetCurrentNetworkTime(void);
// The local time of network seconds in the set's zone, with its daylight
// flag, and back: a local time's daylight flag picks the daylight one of the
// hour that autumn's change repeats, and a time of the hour spring's change
// skips is the daylight time an hour on.
int XPM_NetworkSeconds2LocalTime(uint32_t seconds, XPM_LocalTime* time);
int XPM_LocalTime2NetworkSeconds(XPM_LocalTime time, uint32_t* seconds);

// The analog programme: texts are the middleware's memory of the given
// lengths (not terminated); the record and both texts are released with
// BKNI_Free.
typedef struct {
  char* title;
  uint16_t title_length;
  char* text;
  uint16_t text_length;
  int32_t number1;
  int32_t number2;
  int32_t duration;  // seconds
  int32_t flag;
} XPM_EventInformation;
int XPM_GetCurrentEventInformation(XPM_EventInformation** info);

// Events of a channel from a time on, at most `count`; released with XPM_ReleaseEvents.
typedef struct XPM_EventList XPM_EventList;
#define XPM_EVENT_TITLE_SIZE 128
#define XPM_EVENT_TEXT_SIZE 512
typedef struct {
  uint32_t start;    // network seconds
  int32_t duration;  // seconds
  char title[XPM_EVENT_TITLE_SIZE];
  char text[XPM_EVENT_TEXT_SIZE];
  int32_t flag;
} XPM_EventInfo;
int XPM_GetEventsByFixedCount(int32_t major, int32_t minor, uint32_t from, int32_t count, XPM_EventList** events);
int XPM_GetEventCount(const XPM_EventList* events, int32_t* count);
int XPM_GetEventInfo(const XPM_EventList* events, int32_t index, XPM_EventInfo* info);
void XPM_ReleaseEvents(XPM_EventList* events);

// Guide-data service. Texts are zero-terminated, at most 63 characters, in
// buffers of XPM_TMS_TEXT_SIZE bytes (xpm_status.h).
int XPM_Set_EPG_Selection(int32_t selection);
int XPM_Get_EPG_Selection(int32_t* selection);
int XPM_Get_TMS_Lineup(int32_t kind, char* country, char* system_type, char* lineup);
int XPM_Set_TMS_Country_SysType_Lineup(const char* country, const char* system_type, const char* lineup);
// The account the set gives the service, then the service's check of it: 0
// when the check started. The service answers XPM_TMS_CHECK_MS later with a
// report of kind 119 (XPM_KIND_CHECK_TMS_ACCOUNT) whose word is 0 when it
// knows the account (the set's account is then changed), else a negative
// status.
#define XPM_TMS_CHECK_MS 3000
#define XPM_TMS_WRONG_ACCOUNT (-1)
#define XPM_TMS_NO_SERVICE (-2)
int XPM_Setup_TMS_Account(const char* user_name, const char* password);
int XPM_Check_TMS_Account(void);

// Control, for tests.
// The analog programme announced (null title: none).
void XPMSIM_SetAnalogEvent(const char* title, const char* text, int32_t duration, int32_t flag);
// The account the service knows; null for none.
void XPMSIM_SetTMSServiceAccount(const char* user_name, const char* password);
void XPMSIM_ResetGuide(void);

#ifdef __cplusplus
}
#endif
