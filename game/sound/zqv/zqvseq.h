// The zqv sequence player: sequence slots owned by sequence sounds, each running units that
// read SESQ or MIDI event lists from a resource or a stream buffer and play them on ports.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

struct ZqvSndSlot;
struct ZqvSeqRecord;

enum { kZqvSeqLoopDepth = 4 };
// Slot state bits.
enum {
  kZqvSeqInUse = 0x1,
  kZqvSeqUnits = 0x2,
  kZqvSeqPaused = 0x4,
  kZqvSeqSounding = 0x40,
  kZqvSeqLoopSignal = 0x100,
  kZqvSeqWaiting = 0x200
};
enum { kZqvSeqMemory = 0, kZqvSeqStream = 1 };
enum { kZqvSeqSesq = 0, kZqvSeqMidi = 1 };

struct ZqvSeqSlot {
  ZqvSlotLink link;
  ZqvSndSlot* owner;
  ZqvSlotLink units;
};

struct ZqvSeqUnit {
  ZqvSlotLink link;  // the index word holds the unit number (top byte: nesting depth)
  ZqvSeqSlot* slot;
  const ZqvSeqRecord* record;
  int16_t resource;
  int16_t port;
  int16_t stream_buffer;
  int16_t set;
  int16_t number;
  int16_t* banks;
  uint8_t source;
  uint8_t format;
  int16_t division;
  const uint8_t* data;
  uint32_t length;
  uint32_t position;  // memory: from the data start; stream: bytes read past the buffer's tail
  int32_t wait;       // microseconds until the next event
  float tick_length;  // microseconds a tick
  uint8_t running_status;
  uint8_t ended;
  uint16_t mono;
  uint16_t sustain;
  uint8_t loop_off;
  uint8_t data_entry[16];
  int32_t loop_depth;  // -1 empty
  int8_t loop_counts[kZqvSeqLoopDepth];  // -1 endless
  uint32_t loop_positions[kZqvSeqLoopDepth];
  uint8_t msg_status_low, msg_status_high, msg_channel_low, msg_channel_high;
  uint8_t ctrl_low, ctrl_high;
  uint8_t short_read;  // a read found no byte during the event
};

int zqvSeqInit(const char* text);
void zqvSeqTerm(void);
int zqvSeqAlloc(ZqvSndSlot* owner);
void zqvSeqFree(int id);
// Command record: word 0 the code (0-7), then its words.
void zqvSeqCommand(int id, const int32_t* command);
uint32_t zqvSeqGetState(int id);
void zqvSeqTick(float seconds);
int zqvSeqGetSlotCount(void);
int zqvSeqGetUnitCount(void);
int zqvSeqGetFreeSlotCount(void);
int zqvSeqGetFreeUnitCount(void);

SDK_EXTERN_C_END
