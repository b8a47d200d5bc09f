// Pad input: the controller read once a frame into four pad records, their summary and the
// remapped entries; edges, repeat, stick dead zones, directions, angles, sectors, flicks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/pad_records.h"

SDK_EXTERN_C_BEGIN

struct PadSampleArea {
  PadSample peek[kPadSamplesPerRead];
  PadSample pads[kPadRecords][kPadSamplesPerRead];
};
static_assert(sizeof(PadSampleArea) == 400);

struct PadArea {
  PadRecord records[kPadRecords];
  PadSummary summary;
  PadRemapEntry remapped[kPadRecords];
};
static_assert(sizeof(PadArea) == 600);

struct PadCounters {
  int32_t step_cap;
  int32_t steps;     // samples of this frame (PadRead's result)
  int32_t consumed;  // samples the catch-up updates took
  uint32_t read_vcount;
  uint8_t read_made;
  int32_t misses;
};

extern PadSampleArea GamePadSamples;
extern PadArea GamePads;
extern uint8_t PadFeedbackEnable[kPadRecords];
extern PadCounters GamePadCounters;

void PadInit(void);
void PadReset(void);
int PadRead(void);
void PadResync(void);
void PadUpdate(void);
void PadClearLoopFlags(void);
uint32_t PadVblanksSinceRead(void);
int PadGetSteps(void);
void PadCalcEdges(PadRecord* record, uint32_t previous, uint32_t current);
void PadDirFlags(PadRecord* record, uint32_t buttons);
uint32_t PadRemapBits(uint32_t bits);
// Feedback requests of a pad (0-3) that takes them (PadFeedbackEnable): record +84 = a, +60 =
// b, +86 = c, +61 = d; or one channel's pair (0 or 1).
void PadSetFeedback(int32_t pad, int32_t a, int32_t b, int32_t c, int32_t d);
void PadSetFeedbackChannel(int32_t pad, int32_t channel, int32_t a, int32_t b);
int PadPeekOne(PadSample* sample);

SDK_EXTERN_C_END
