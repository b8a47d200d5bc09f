/* Controller calls (sceCtrl), served by the host through import stubs. Samples are the
   16-byte records of shared/pad_records.h. */
#ifndef SDK_CTRL_H
#define SDK_CTRL_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct PadSample;

/* 1: analog sticks sampled too. Returns the previous mode. */
int sceCtrlSetSamplingMode(int mode);
/* 0: one sample every vertical blank. */
int sceCtrlSetSamplingCycle(int cycle);
/* The latest `count` samples without waiting, oldest first; the number written. */
int sceCtrlPeekBufferPositive(struct PadSample* samples, int count);
/* Waits for the next unread sample when none is left. */
int sceCtrlReadBufferPositive(struct PadSample* samples, int count);
/* Vertical blanks since the display started. */
unsigned int sceDisplayGetVcount(void);

SDK_EXTERN_C_END

#endif
