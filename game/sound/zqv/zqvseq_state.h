// The sequence layer's state and the pieces its source files share: the byte readers of a
// unit, the event runners of both formats, loops, waits and the port events they send.
#pragma once

#include "sound/zqv/zqvseq.h"
#include "sound/zqv/zqvsnd.h"

struct ZqvSeqLayer {
  ZqvSeqSlot* slots;
  ZqvSeqUnit* units;
  int32_t slot_count;
  int32_t unit_count;
  ZqvSlotLink busy;
  ZqvSlotLink free_slots;
  ZqvSlotLink free_units;
  int32_t in_step;
};

SDK_EXTERN_C_BEGIN

extern ZqvSeqLayer ZqvSeq;
extern const char kZqvSeqSource[];

// What an event asks of the step.
enum { kZqvSeqGoOn, kZqvSeqStop };

// Bytes of a unit's list: left from the read position, the byte n ahead (-1 none), one byte
// read (-1 none, noted as a short read).
int32_t zqvSeqLeft(const ZqvSeqUnit* unit);
int zqvSeqPeek(const ZqvSeqUnit* unit, int n);
int zqvSeqRead(ZqvSeqUnit* unit);

// A SESQ typed value (the default when no value stands there).
int32_t zqvSeqValue(ZqvSeqUnit* unit, int32_t fallback);

// One event of each format.
int zqvSeqSesqEvent(ZqvSeqUnit* unit);
int zqvSeqMidiEvent(ZqvSeqUnit* unit);

// Waits, loops and markers.
void zqvSeqAddWait(ZqvSeqUnit* unit, double microseconds);
void zqvSeqLoopStart(ZqvSeqUnit* unit, int32_t count);
// kZqvSeqStop when the loop end must be read again at the next tick.
int zqvSeqLoopEnd(ZqvSeqUnit* unit, uint32_t command_start);
void zqvSeqMarker(const ZqvSeqUnit* unit, int32_t value);

// Port events: to the unit's own port, or to every unit of every busy slot whose sound plays
// the same resource.
void zqvSeqSend(const ZqvSeqUnit* unit, const int32_t* event, int broadcast);
// Ends a unit: freed at once outside a step, else marked and freed by the tick.
void zqvSeqEndUnit(ZqvSeqUnit* unit);
void zqvSeqFreeUnit(ZqvSeqUnit* unit);
// A unit reading an event list from memory (no resource held), or null.
ZqvSeqUnit* zqvSeqStartList(ZqvSeqSlot* slot, int32_t number, int format, int division, const uint8_t* data,
                            uint32_t length);
// Sequence command 0 on a slot from inside a step (a child unit).
void zqvSeqStartChild(ZqvSeqSlot* slot, int32_t number, int resource, int set, int sequence);
// Every unit of the busy slots, in order.
ZqvSeqUnit* zqvSeqNextUnit(ZqvSeqUnit* after);

SDK_EXTERN_C_END
