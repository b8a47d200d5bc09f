// The zqv ports: the playback context of one playing sound, its units (each holding one or two
// voices) and the parameter fades and LFOs that move a sound's or a unit's levels and pitch
// each tick.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

struct ZqvSndSlot;
struct ZqvRgnRecord;
struct ZqvWaveRecord;
struct ZqvMarker;

enum { kZqvChannels = 16, kZqvLfoGroups = 4, kZqvLfoHalfwords = 6, kZqvLfoPoints = 128 };
// Parameter indices past the block's own: the LFO halfwords, group g at 13 + 6g.
enum {
  kZqvLfoFirst = 13,
  kZqvLfoTarget = 0,
  kZqvLfoWave = 1,
  kZqvLfoOffset = 2,
  kZqvLfoDepth = 3,
  kZqvLfoRate = 4,
  kZqvLfoPeriod = 5
};

struct ZqvPortChannel {
  uint8_t bank;
  uint8_t program;
  uint8_t volume;
  uint8_t expression;
  uint8_t pan;
  uint8_t bend;
};
static_assert(sizeof(ZqvPortChannel) == 6, "port channel");

struct ZqvPortSlot {
  ZqvSlotLink link;  // state: 1 in use, 2 units present, 4 paused, 0x20/0x40/0x100 from units
  ZqvSndSlot* owner;
  int32_t kind;  // 1 a channel port
  ZqvSlotLink units;
  ZqvSlotLink fades;
  ZqvPortChannel channels[kZqvChannels];
  uint32_t level_changed;
  uint32_t pitch_changed;
  int32_t start_position;  // -1 none
  int64_t play_position;
};
static_assert(sizeof(ZqvPortSlot) == 176, "ZqvPortSlot");

// A block of sound or unit parameters: the 13 halfwords of a parameter block, then four LFO
// groups (target, waveform, phase offset, depth, rate, period in ms).
struct ZqvUnitParams {
  ZqvParamBlock block;
  int16_t lfo[kZqvLfoGroups][kZqvLfoHalfwords];
};
static_assert(sizeof(ZqvUnitParams) == 74, "ZqvUnitParams");

struct ZqvPortUnit {
  ZqvSlotLink link;  // the index word holds the unit's key while in use
  ZqvPortSlot* port;
  ZqvSlotLink fades;
  const ZqvRgnRecord* region;
  const ZqvWaveRecord* wave;
  const ZqvMarker* markers;
  int32_t marker_count;
  int16_t resource;
  uint8_t voice_count;
  int16_t voices[2];
  int32_t marker_state;
  int16_t volume;
  int16_t pan;
  int16_t dry;
  int16_t effect;
  int16_t level_left;
  int16_t level_right;
  int16_t pitch;
  uint8_t curve;
  uint8_t bend_down;
  uint8_t bend_up;
  int32_t loop_start;
  int32_t loop_end;
  ZqvUnitParams params;
  float phases[kZqvLfoGroups];
};
static_assert(sizeof(ZqvPortUnit) == 184, "ZqvPortUnit");

struct ZqvPortFade {
  ZqvSlotLink link;
  ZqvParamBlock* block;
  int16_t index;
  int16_t target;
  int16_t start;
  float elapsed;
  float duration;
  float rate;
};
static_assert(sizeof(ZqvPortFade) == 40, "ZqvPortFade");

// Five of the six LFO waveforms (sine, rising saw, falling saw, triangle, square), 129 entries
// each: one period and entry 0 again. The sixth, random, is the game's data table.
extern const int16_t ZqvLfoTables[5][kZqvLfoPoints + 1];

// Port events (word 0 of an event record).
enum {
  kZqvEvNote = 0,
  kZqvEvWave = 1,
  kZqvEvWaveNumber = 4,
  kZqvEvMidiNote = 5,
  kZqvEvNoteOff = 6,
  kZqvEvChannelOff = 7,
  kZqvEvReleaseAll = 8,
  kZqvEvStopKey = 9,
  kZqvEvStopChannel = 10,
  kZqvEvStopAll = 11,
  kZqvEvFade = 12,
  kZqvEvController = 13,
  kZqvEvResetChannel = 14,
  kZqvEvEnvelopeIndex = 15,
  kZqvEvEnvelope = 16,
  kZqvEvBendRange = 17,
  kZqvEvPause = 21
};
// Port state bits.
enum { kZqvPortInUse = 0x1, kZqvPortUnits = 0x2, kZqvPortPaused = 0x4, kZqvPortCollected = 0x160 };

int zqvPortInit(const char* text);
void zqvPortTerm(void);
int zqvPortNew(int kind, ZqvSndSlot* owner);
void zqvPortDelete(int id);
void zqvPortCommand(int id, const int32_t* event);
void zqvPortSetStartPos(int id, int32_t samples);
uint32_t zqvPortGetState(int id);
int zqvPortHasKey(int id, int32_t key);
int64_t zqvPortGetPlayCurPos(int id);
void zqvPortTick(float seconds);
int zqvPortGetSlotCount(void);
int zqvPortGetFreeSlotCount(void);
int zqvPortGetUnitCount(void);
int zqvPortGetFreeUnitCount(void);
int zqvPortGetFadeCount(void);
int zqvPortGetFreeFadeCount(void);

// A parameter's present value, or its default (index 2..12).
int zqvParamValue(const ZqvParamBlock* block, int index);
// A fresh block: no parameter present, each LFO off with rate 4096 and period 1000 ms.
void zqvUnitParamsInit(ZqvUnitParams* params);

// Fades of one list (a port's or a unit's) over one parameter block.
void zqvPortFadeStart(ZqvSlotLink* list, ZqvParamBlock* block, int index, int value,
                      int milliseconds, int relative);
void zqvPortFadeAdvance(ZqvSlotLink* list, float seconds);
void zqvPortFadeEndAll(ZqvSlotLink* list);

// LFOs: the phases advanced by the groups' rates and periods; the groups applied to a
// combined block.
void zqvLfoAdvance(const ZqvUnitParams* params, float* phases, float seconds);
void zqvLfoApply(ZqvUnitParams* combined, const float* phases);

SDK_EXTERN_C_END
