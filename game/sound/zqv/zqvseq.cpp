// The sequence layer's slots and units: sequence commands start units from a resource's
// sequence or from the owner sound's stream buffer, stop, release, pause and sync them; the
// tick steps every unit of every busy slot and frees units whose list and notes have ended.
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvseq_state.h"

// Runs sequences in units that hang on slots, with both kept in fixed arrays and moved between
// free and busy lists held in ZqvSeq. Commands find their slot by id and start, release or end its
// units, and zqvSeqTick then walks the busy slots and lets each unit that has not ended run events
// until its wait rises above 0. A unit owns a port and, where set, a use of its resource or a lock
// on a stream buffer, which zqvSeqFreeUnit gives back. zqvSeqInit must succeed first, since
// without slots the id lookups fail and the tick returns at once.
ZqvSeqLayer ZqvSeq;
const char kZqvSeqSource[] = "zqvseq.cpp";

namespace {

constexpr int kEventsPerStep = 16384;

// Gives null for an id out of range or a slot not in use. The warning appears only when an
// operation name is passed, so state queries stay silent.
ZqvSeqSlot* lookup(int id, const char* operation) {
  if (ZqvSeq.slots != nullptr && id >= 0 && id < ZqvSeq.slot_count && (ZqvSeq.slots[id].link.state & kZqvSeqInUse) != 0)
    return &ZqvSeq.slots[id];
  if (operation != nullptr) ZQV_WARNING(kZqvSeqSource, "zqvSeq%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

// The cast relies on link being the first member of ZqvSeqUnit; the casts from a link to
// ZqvSeqSlot need the same.
ZqvSeqUnit* unit_at(ZqvSlotLink* link) { return reinterpret_cast<ZqvSeqUnit*>(link); }

template <typename F>
void each_unit(ZqvSeqSlot* slot, F f) {
  for (ZqvSlotLink* link = slot->units.next, *next; link != &slot->units; link = next) {
    // Read before f runs, because f may move this unit to the free list and change its links. A
    // unit appended while the last one is being visited is first reached in the next walk.
    next = link->next;
    f(unit_at(link));
  }
}

void port_event(const ZqvSeqUnit* u, int32_t type, int32_t flag) {
  const int32_t event[2] = {type, flag};
  zqvPortCommand(u->port, event);
}

// Microseconds a tick: a MIDI division counts ticks per quarter note, begun at 500000 us, so 480
// gives about 1041.7; a SESQ division counts ticks per second, so 240 gives about 4166.7. A
// division of 0 or less counts as 1.
float tick_length(int format, int division) {
  const float ticks = static_cast<float>(division > 0 ? division : 1);
  return (format == kZqvSeqMidi ? 500000.0f : 1000000.0f) / ticks;
}

// A unit at the back of the slot's list, or null with the layer's message.
ZqvSeqUnit* start_unit(ZqvSeqSlot* slot, int32_t number, int format, int division) {
  if (format != kZqvSeqSesq && format != kZqvSeqMidi) {
    ZQV_ERROR(kZqvSeqSource, "unknown seq format (%d)\n", format);
    return nullptr;
  }
  ZqvSlotLink* link = zqvSlotTakeFirst(&ZqvSeq.free_units);
  if (link == nullptr) {
    ZQV_WARNING(kZqvSeqSource, "empty seq unit\n");
    return nullptr;
  }
  ZqvSeqUnit* u = unit_at(link);
  const int port = zqvPortNew(format, slot->owner);
  if (port < 0) {
    ZQV_WARNING(kZqvSeqSource, "empty seq port\n");
    zqvPspLock();
    // The link is already off the free list here, so it has to go back or the unit would be lost.
    zqvSlotAppend(&ZqvSeq.free_units, link);
    zqvPspUnlock();
    return nullptr;
  }
  *u = {};
  u->link.index = number;
  u->link.state = 1;
  u->slot = slot;
  // A value of -1 means nothing is held; zqvSeqFreeUnit gives back only a resource or buffer that
  // is 0 or above.
  u->resource = u->stream_buffer = u->set = u->number = -1;
  u->port = static_cast<int16_t>(port);
  u->banks = slot->owner->banks;
  u->format = static_cast<uint8_t>(format);
  u->division = static_cast<int16_t>(division);
  u->tick_length = tick_length(format, division);
  u->loop_depth = -1;
  // Controller numbers end at 127, so this range matches none until copy_ranges brings in the
  // owner's.
  u->ctrl_low = u->ctrl_high = 255;
  zqvPspLock();
  zqvSlotAppend(&slot->units, &u->link);
  slot->link.state |= kZqvSeqUnits;
  zqvPspUnlock();
  return u;
}

// Compares the whole index word, nesting byte included, so a child with a different top byte is
// left alone.
void free_numbered(ZqvSeqSlot* slot, int32_t number) {
  each_unit(slot, [number](ZqvSeqUnit* u) {
    if (u->link.index == number) zqvSeqEndUnit(u);
  });
}

// Words 1 to 4 are the unit number, resource, set and sequence. Units with the same number end
// first, even if the new start then fails.
void start_memory(ZqvSeqSlot* slot, const int32_t* c) {
  free_numbered(slot, c[1]);
  const int resource = c[2];
  // The use is taken before the record is looked up and lasts as long as the unit, whose data
  // pointer leads into the resource. A failed start ends it below, otherwise zqvSeqFreeUnit does.
  if (zqvResUseBegin(resource) == 0) return;
  const ZqvSeqRecord* record = zqvResFindSeq(resource, c[3], c[4]);
  ZqvSeqUnit* u = record != nullptr ? zqvSeqStartList(slot, c[1], record->format, record->division,
                                                      reinterpret_cast<const uint8_t*>(record) + sizeof(ZqvSeqRecord),
                                                      record->length)
                                    : nullptr;
  if (u == nullptr) {
    zqvResUseEnd(resource);
    return;
  }
  u->record = record;
  u->resource = static_cast<int16_t>(resource);
  u->set = static_cast<int16_t>(c[3]);
  u->number = static_cast<int16_t>(c[4]);
}

// Words 1 to 3 are the unit number, format and division; the buffer comes from the owner sound.
// The lock taken here passes to the unit through stream_buffer, or is given back if no unit
// starts.
void start_stream(ZqvSeqSlot* slot, const int32_t* c) {
  free_numbered(slot, c[1]);
  const int buffer = slot->owner->stream_buffer;
  if (buffer < 0 || zqvBmgLock(buffer) == 0) return;
  ZqvSeqUnit* u = start_unit(slot, c[1], c[2], c[3]);
  if (u == nullptr) {
    zqvBmgFree(buffer);
    return;
  }
  u->source = kZqvSeqStream;
  u->stream_buffer = static_cast<int16_t>(buffer);
}

// Stops the reading of the list but keeps the unit, so that its notes can fade out; tick_slot
// frees it once the port has no units left.
void release_unit(ZqvSeqUnit* u, int32_t flag) {
  port_event(u, kZqvEvReleaseAll, flag);
  u->ended = 1;
}

void pause_slot(ZqvSeqSlot* slot, int32_t flag) {
  const bool paused = flag != 0;
  // A repeated pause or resume is dropped, so the ports get one event for each change of state.
  if (paused == ((slot->link.state & kZqvSeqPaused) != 0)) return;
  slot->link.state = paused ? slot->link.state | kZqvSeqPaused : slot->link.state & ~kZqvSeqPaused;
  each_unit(slot, [flag](ZqvSeqUnit* u) { port_event(u, kZqvEvPause, flag); });
}

// Stream units read past the tail without taking; an event that completes takes its bytes.
void commit(ZqvSeqUnit* u) {
  if (u->source != kZqvSeqStream || u->position == 0) return;
  zqvBmgDecBuf(u->stream_buffer, static_cast<int32_t>(u->position));
  // Taking the bytes moves the buffer's tail up to the read point, so the offset from the tail
  // starts at 0 again.
  u->position = 0;
}

void read_delta(ZqvSeqUnit* u);

// Runs one event in the unit's format. For a stream it also decides whether the bytes are taken or
// left for another try, using the short_read mark set by zqvSeqRead.
int run_event(ZqvSeqUnit* u) {
  const uint32_t start = u->position;
  u->short_read = 0;
  const int result = u->format == kZqvSeqMidi ? zqvSeqMidiEvent(u) : zqvSeqSesqEvent(u);
  if (u->source == kZqvSeqStream) {
    // An event the writer has not finished yet is read again once more data has come.
    if (u->short_read != 0 && zqvBmgIsWriteTerm(u->stream_buffer) == 0) {
      u->position = start;
      return kZqvSeqStop;
    }
    // A loop end that waits for its master's signal puts the position back to its own start; its
    // bytes stay in the buffer so that the next tick meets it again.
    if (result == kZqvSeqStop && u->position == start) return result;  // comes back
    commit(u);
  }
  return result;
}

// Runs the events that are due, then takes the step off the wait. Lateness carries over: with
// events 10000 us apart and a step of 16667, a wait of 10000 falls to -6667, the next event lifts
// it to 3333, and the list keeps its tempo on average.
void step_memory(ZqvSeqUnit* u, int32_t step) {
  // A MIDI list begins with a delta time and has another after each event, so the first is read
  // here and the later ones after run_event.
  if (u->format == kZqvSeqMidi && u->position == 0 && u->length > 0) read_delta(u);
  for (int events = 0; u->ended == 0 && u->wait <= 0;) {
    if (zqvSeqLeft(u) <= 0) break;
    // An endless loop whose events add no wait would otherwise hold the tick forever; the unit is
    // ended after 16384 events.
    if (++events > kEventsPerStep) {
      ZQV_ERROR(kZqvSeqSource, "infinity loop !!!\n");
      u->ended = 1;
      break;
    }
    if (run_event(u) == kZqvSeqStop) break;
    if (u->format == kZqvSeqMidi && u->ended == 0) read_delta(u);
  }
  if (zqvSeqLeft(u) > 0) zqvSeqAddWait(u, -static_cast<double>(step));
  else u->ended = 1;
}

// No delta times are read from a stream: its events run as they arrive, unless an event itself
// sets a wait.
void step_stream(ZqvSeqUnit* u, int32_t step) {
  for (int events = 0; u->ended == 0 && u->wait <= 0 && zqvSeqLeft(u) > 0;) {
    if (++events > kEventsPerStep) {
      ZQV_ERROR(kZqvSeqSource, "infinity loop !!!\n");
      u->ended = 1;
      break;
    }
    if (run_event(u) == kZqvSeqStop) break;
  }
  // Only a wait above 0 is counted down, so the steps spent on an empty buffer don't build up as
  // lateness.
  if (zqvBmgIsFinished(u->stream_buffer) != 0) u->ended = 1;
  else if (u->wait > 0) zqvSeqAddWait(u, -static_cast<double>(step));
}

// A variable-length number: 7 bits a byte, at most 4 bytes kept, the rest of a longer one
// skipped; the delta's ticks are added to the wait when above 0.
void read_delta(ZqvSeqUnit* u) {
  // Example: bytes 0x81 0x48 give 1 << 7 | 72 = 200 ticks, which at 1041.7 us a tick add about
  // 208333 us.
  uint32_t ticks = 0;
  for (int n = 0;; ++n) {
    const int b = zqvSeqRead(u);
    if (b < 0) break;
    if (n < 4) ticks = ticks << 7 | static_cast<uint32_t>(b & 0x7f);
    if ((b & 0x80) == 0) break;
  }
  if (ticks > 0) zqvSeqAddWait(u, static_cast<double>(ticks) * u->tick_length);
}

// Splits the owner's message bounds into status and channel halves, so 0x93 becomes 9 and 3. It
// runs on each tick that isn't paused or waiting, so a changed range takes effect without
// restarting the unit.
void copy_ranges(ZqvSeqUnit* u) {
  const ZqvSndSlot* owner = u->slot->owner;
  u->msg_status_low = owner->msg_marker_low >> 4;
  u->msg_channel_low = owner->msg_marker_low & 15;
  u->msg_status_high = owner->msg_marker_high >> 4;
  u->msg_channel_high = owner->msg_marker_high & 15;
  u->ctrl_low = owner->ctrl_marker_low;
  u->ctrl_high = owner->ctrl_marker_high;
}

void tick_slot(ZqvSeqSlot* slot, float step_us) {
  // Cleared before the pause test, so a paused or waiting slot reports neither bit.
  slot->link.state &= ~(kZqvSeqSounding | kZqvSeqLoopSignal);
  if ((slot->link.state & (kZqvSeqPaused | kZqvSeqWaiting)) != 0) return;
  const ZqvSndSlot* owner = slot->owner;
  const ZqvParamBlock* applied = &owner->params[kZqvSndApplied];
  float step = step_us;
  // Bit 10 of word 1 says that word 10 holds a speed, where 4096 is normal: 8192 doubles the step.
  // The carry below is not scaled by it.
  if ((applied->words[1] & (1 << 10)) != 0) step = step * static_cast<float>(applied->words[10]) / 4096.0f;
  const float carry = owner->time_carry[kZqvSndApplied] * 1000000.0f;
  each_unit(slot, [&](ZqvSeqUnit* u) {
    zqvSeqAddWait(u, -static_cast<double>(carry));
    copy_ranges(u);
    if (u->ended == 0) {
      // While this is set, zqvSeqEndUnit only marks units, which keeps the unit being stepped and
      // the saved next link on the slot's list.
      ZqvSeq.in_step = 1;
      if (u->source == kZqvSeqStream) step_stream(u, static_cast<int32_t>(step));
      else step_memory(u, static_cast<int32_t>(step));
      ZqvSeq.in_step = 0;
    }
    const uint32_t port = zqvPortGetState(u->port);
    if ((port & 0x40) != 0) slot->link.state |= kZqvSeqSounding;
    // An ended unit stays until its port has no units left, so notes can finish after the list
    // has.
    if (u->ended != 0 && (port & kZqvPortUnits) == 0) zqvSeqFreeUnit(u);
  });
  if (slot->units.next == &slot->units) slot->link.state &= ~kZqvSeqUnits;
}

void make_lists(int slots, int units) {
  zqvSlotListMake(&ZqvSeq.busy);
  zqvSlotListMake(&ZqvSeq.free_slots);
  zqvSlotListMake(&ZqvSeq.free_units);
  for (int n = 0; n < slots; ++n) {
    // The index is the id that zqvSeqAlloc returns. Units get theirs at each start, from the
    // command's number.
    ZqvSeq.slots[n].link.index = n;
    zqvSlotAppend(&ZqvSeq.free_slots, &ZqvSeq.slots[n].link);
  }
  for (int n = 0; n < units; ++n) zqvSlotAppend(&ZqvSeq.free_units, &ZqvSeq.units[n].link);
}

}  // namespace

extern "C" {

int zqvSeqInit(const char* text) {
  ZqvSeq = {};
  zqvConfGetInt(text, "zqv-seq-nslot", &ZqvSeq.slot_count, 32);
  zqvConfGetInt(text, "zqv-seq-nunit", &ZqvSeq.unit_count, 32);
  const int slots = ZqvSeq.slot_count > 0 ? ZqvSeq.slot_count : 0;
  const int units = ZqvSeq.unit_count > 0 ? ZqvSeq.unit_count : 0;
  ZqvSeq.slots = static_cast<ZqvSeqSlot*>(zqvMemAllocArray(static_cast<uint32_t>(slots), sizeof(ZqvSeqSlot), 1));
  ZqvSeq.units = static_cast<ZqvSeqUnit*>(zqvMemAllocArray(static_cast<uint32_t>(units), sizeof(ZqvSeqUnit), 1));
  if (ZqvSeq.slots == nullptr || ZqvSeq.units == nullptr) {
    zqvMemFree(ZqvSeq.units);
    zqvMemFree(ZqvSeq.slots);
    // Leaves the slots null, which the other functions test for, so a failed init acts like a
    // layer that was not started.
    ZqvSeq = {};
    return 0;
  }
  make_lists(slots, units);
  return 1;
}

void zqvSeqTerm(void) {
  zqvMemFree(ZqvSeq.units);
  zqvMemFree(ZqvSeq.slots);
  ZqvSeq = {};
}

int zqvSeqAlloc(ZqvSndSlot* owner) {
  ZqvSlotLink* link = ZqvSeq.slots != nullptr ? zqvSlotTakeFirst(&ZqvSeq.free_slots) : nullptr;
  if (link == nullptr) {
    ZQV_WARNING(kZqvSeqSource, "empty sequence slot\n");
    return -1;
  }
  ZqvSeqSlot* slot = reinterpret_cast<ZqvSeqSlot*>(link);
  slot->owner = owner;
  // The unit list has to be valid before the slot joins the busy list, which the tick walks.
  zqvSlotListMake(&slot->units);
  zqvPspLock();
  slot->link.state = kZqvSeqInUse;
  zqvSlotAppend(&ZqvSeq.busy, &slot->link);
  zqvPspUnlock();
  return slot->link.index;
}

void zqvSeqFree(int id) {
  ZqvSeqSlot* slot = lookup(id, "Free");
  if (slot == nullptr) return;
  // Frees the units at once, ports included, without waiting for their notes to end.
  each_unit(slot, zqvSeqFreeUnit);
  zqvPspLock();
  slot->link.state = 0;
  zqvSlotUnlink(&slot->link);
  zqvSlotAppend(&ZqvSeq.free_slots, &slot->link);
  zqvPspUnlock();
}

// Word 0 picks the action: 0 and 1 start from memory or stream, 2 and 3 release one number or the
// whole slot, 4 and 5 end them, 6 pauses, 7 sets or clears waiting. Other codes do nothing.
void zqvSeqCommand(int id, const int32_t* c) {
  ZqvSeqSlot* slot = lookup(id, "Command");
  if (slot == nullptr) return;
  switch (c[0]) {
    case 0: start_memory(slot, c); break;
    case 1: start_stream(slot, c); break;
    case 2:
      each_unit(slot, [c](ZqvSeqUnit* u) {
        if (u->link.index == c[1]) release_unit(u, c[2]);
      });
      break;
    case 3: each_unit(slot, [c](ZqvSeqUnit* u) { release_unit(u, c[1]); }); break;
    case 4: free_numbered(slot, c[1]); break;
    case 5: each_unit(slot, zqvSeqEndUnit); break;
    case 6: pause_slot(slot, c[1]); break;
    case 7:
      // Waiting holds the lists back as a pause does, but sends no event to the ports.
      slot->link.state = c[1] != 0 ? slot->link.state | kZqvSeqWaiting : slot->link.state & ~kZqvSeqWaiting;
      break;
    default: break;
  }
}

// Takes no use of a resource: the data is not copied, so the caller must keep it in place until
// the unit is freed.
ZqvSeqUnit* zqvSeqStartList(ZqvSeqSlot* slot, int32_t number, int format, int division, const uint8_t* data,
                            uint32_t length) {
  ZqvSeqUnit* u = start_unit(slot, number, format, division);
  if (u == nullptr) return nullptr;
  u->source = kZqvSeqMemory;
  u->data = data;
  u->length = length;
  return u;
}

// Goes through the same path as command 0. During a step the units it replaces are only marked, so
// old and new can share a number for a while.
void zqvSeqStartChild(ZqvSeqSlot* slot, int32_t number, int resource, int set, int sequence) {
  const int32_t command[5] = {0, number, resource, set, sequence};
  start_memory(slot, command);
}

uint32_t zqvSeqGetState(int id) {
  const ZqvSeqSlot* slot = lookup(id, nullptr);
  return slot != nullptr ? slot->link.state : 0;
}

void zqvSeqTick(float seconds) {
  if (ZqvSeq.slots == nullptr) return;
  const float step = seconds * 1000000.0f;
  for (ZqvSlotLink* link = ZqvSeq.busy.next, *next; link != &ZqvSeq.busy; link = next) {
    next = link->next;
    tick_slot(reinterpret_cast<ZqvSeqSlot*>(link), step);
  }
}

int zqvSeqGetSlotCount(void) { return ZqvSeq.slot_count; }
int zqvSeqGetUnitCount(void) { return ZqvSeq.unit_count; }

int zqvSeqGetFreeSlotCount(void) {
  if (ZqvSeq.slots == nullptr) return 0;
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvSeq.free_slots, nullptr);
  zqvPspUnlock();
  return count;
}

int zqvSeqGetFreeUnitCount(void) {
  if (ZqvSeq.units == nullptr) return 0;
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvSeq.free_units, nullptr);
  zqvPspUnlock();
  return count;
}

// Outside a step the unit is freed at once. Within one, its notes are stopped and it is marked,
// and tick_slot frees it later.
void zqvSeqEndUnit(ZqvSeqUnit* u) {
  if (ZqvSeq.in_step == 0) {
    zqvSeqFreeUnit(u);
    return;
  }
  const int32_t stop_all[1] = {kZqvEvStopAll};
  zqvPortCommand(u->port, stop_all);
  u->ended = 1;
}

void zqvSeqFreeUnit(ZqvSeqUnit* u) {
  if (u->stream_buffer >= 0) zqvBmgFree(u->stream_buffer);
  zqvPortDelete(u->port);
  if (u->resource >= 0) zqvResUseEnd(u->resource);
  zqvPspLock();
  u->link.state = 0;
  zqvSlotUnlink(&u->link);
  zqvSlotAppend(&ZqvSeq.free_units, &u->link);
  zqvPspUnlock();
}

// Walks the units of the busy slots in list order, passing over slots without units. The unit
// given must still be on its slot's list, so fetch the next one before freeing it.
ZqvSeqUnit* zqvSeqNextUnit(ZqvSeqUnit* after) {
  ZqvSlotLink* slot_link;
  ZqvSlotLink* link;
  if (after == nullptr) {
    slot_link = ZqvSeq.busy.next;
    link = slot_link != &ZqvSeq.busy ? reinterpret_cast<ZqvSeqSlot*>(slot_link)->units.next : nullptr;
  } else {
    slot_link = &after->slot->link;
    link = after->link.next;
  }
  while (slot_link != &ZqvSeq.busy) {
    ZqvSeqSlot* slot = reinterpret_cast<ZqvSeqSlot*>(slot_link);
    if (link != nullptr && link != &slot->units) return unit_at(link);
    slot_link = slot_link->next;
    link = slot_link != &ZqvSeq.busy ? reinterpret_cast<ZqvSeqSlot*>(slot_link)->units.next : nullptr;
  }
  return nullptr;
}

// A broadcast reaches the units of any busy slot whose owner plays the same resource, the sender
// included.
void zqvSeqSend(const ZqvSeqUnit* unit, const int32_t* event, int broadcast) {
  if (broadcast == 0) {
    zqvPortCommand(unit->port, event);
    return;
  }
  const int resource = unit->slot->owner->resource;
  for (ZqvSeqUnit* u = zqvSeqNextUnit(nullptr); u != nullptr; u = zqvSeqNextUnit(u))
    if (u->slot->owner->resource == resource) zqvPortCommand(u->port, event);
}

void zqvSeqAddWait(ZqvSeqUnit* u, double microseconds) {
  double wait = static_cast<double>(u->wait) + microseconds;
  // The limits, 1000 seconds either way, keep the sum within int32_t. The sum is made in double
  // because a float can't hold such large waits to the microsecond.
  if (wait > 1.0e9) wait = 1.0e9;
  if (wait < -1.0e9) wait = -1.0e9;
  u->wait = static_cast<int32_t>(wait);
}

void zqvSeqLoopStart(ZqvSeqUnit* u, int32_t count) {
  if (u->loop_depth >= kZqvSeqLoopDepth - 1) {
    ZQV_ERROR(kZqvSeqSource, "loop overflow\n");
    return;
  }
  ++u->loop_depth;
  // A count below 1 loops without end and one above 127 is cut to 127 to fit int8_t. The count is
  // the number of jumps back, so 3 plays the body four times.
  u->loop_counts[u->loop_depth] = static_cast<int8_t>(count < 1 ? -1 : count > 127 ? 127 : count);
  u->loop_positions[u->loop_depth] = u->position;
}

// Closes the innermost loop or jumps back to its start. With a sync master the end first waits for
// a new signal, even on the last pass.
int zqvSeqLoopEnd(ZqvSeqUnit* u, uint32_t command_start) {
  if (u->loop_depth < 0) {
    ZQV_ERROR(kZqvSeqSource, "loop underflow\n");
    return kZqvSeqGoOn;
  }
  if (u->loop_off != 0) {
    --u->loop_depth;
    return kZqvSeqGoOn;
  }
  ZqvSndSlot* owner = u->slot->owner;
  if (owner->sync_master >= 0) {
    const ZqvSndSlot* master = zqvSndLookup(owner->sync_master, nullptr);
    if (master != nullptr) {
      if (master->sync_signals <= owner->sync_signals) {
        // Steps back to the loop end command itself, so it runs again on the next tick and the
        // test is repeated.
        u->position = command_start;
        u->wait = 0;
        return kZqvSeqStop;
      }
      // The signal came a little earlier than this tick; with since_signal at 0.005 the next
      // events fall due 5000 us sooner.
      zqvSeqAddWait(u, -static_cast<double>(owner->since_signal) * 1000000.0);
      u->slot->link.state |= kZqvSeqLoopSignal;
    }
  }
  int8_t& count = u->loop_counts[u->loop_depth];
  if (count == 0) {
    --u->loop_depth;
    return kZqvSeqGoOn;
  }
  if (count > 0) --count;
  // A stream cannot be read again: its loops play once.
  if (u->source == kZqvSeqMemory) u->position = u->loop_positions[u->loop_depth];
  else --u->loop_depth;
  return kZqvSeqGoOn;
}

void zqvSeqMarker(const ZqvSeqUnit* u, int32_t value) { zqvSndPostMarker(u->slot->owner->link.index, value); }

// For a stream, the bytes already read but not yet taken are subtracted from what the buffer
// holds.
int32_t zqvSeqLeft(const ZqvSeqUnit* u) {
  if (u->source == kZqvSeqStream) return zqvBmgGetLeft(u->stream_buffer) - static_cast<int32_t>(u->position);
  return u->position < u->length ? static_cast<int32_t>(u->length - u->position) : 0;
}

int zqvSeqPeek(const ZqvSeqUnit* u, int n) {
  if (n < 0 || n >= zqvSeqLeft(u)) return -1;
  if (u->source == kZqvSeqMemory) return u->data[u->position + static_cast<uint32_t>(n)];
  uint8_t b = 0;
  return zqvBmgReadAt(u->stream_buffer, static_cast<int32_t>(u->position) + n, &b, 1) == 1 ? b : -1;
}

// A failed read leaves the position alone and sets short_read, which tells run_event that a stream
// event may be incomplete.
int zqvSeqRead(ZqvSeqUnit* u) {
  const int b = zqvSeqPeek(u, 0);
  if (b < 0) {
    u->short_read = 1;
    return -1;
  }
  ++u->position;
  return b;
}

}  // extern "C"
