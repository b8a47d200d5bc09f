/* Real-time clock calls (sceRtc), served by the host through import stubs. */
#ifndef SDK_RTC_H
#define SDK_RTC_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* The clock's tick count in microseconds into *tick; 0 on success. */
int sceRtcGetCurrentTick(uint64_t* tick);

/* The local date and time. */
typedef struct ScePspDateTime {
  uint16_t year, month, day, hour, minute, second;
  uint32_t microsecond;
} ScePspDateTime;

int sceRtcGetCurrentClockLocalTime(ScePspDateTime* time);

SDK_EXTERN_C_END

#endif
