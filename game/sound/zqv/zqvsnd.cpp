// The sound layer's slots and play requests: a request holds its resource, reads the name's
// attributes, picks the category, checks the name's limit, takes a slot of the category's
// range and fills it; stopping gives everything back.
#include <stdarg.h>

#include "sdk/format.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd_state.h"

// Owns the table of sound slots and moves each slot between a free list and a used list. The play
// calls check their request and hand it to play(), which holds the resource, settles category and
// limit, takes a free slot, fills it and puts it on the used list; the slot's index is the sound
// id. Playing just posts a start event, and no back end is taken here. zqvSndStopNow is the way
// back: it stops the back end, returns the resource and buffer, and frees the slot. zqvSndInit
// must succeed before the first play, because it builds both lists.
ZqvSndLayer ZqvSnd;
const char kZqvSndSource[] = "zqvsnd.cpp";

namespace {

// The meaning of index and entry depends on the kind: wave number and 0, set and note, set and
// sequence number, or for streams the packed format and the rate or division. Streams carry
// resource -1. A null name is looked up later for the kinds that hold a resource.
struct PlayRequest {
  int kind;
  int resource;
  int32_t index;
  int32_t entry;
  uint32_t flags;
  const char* name;
};

// The cast works because link is the first member of the slot, and it must stay there.
ZqvSndSlot* slot_at(ZqvSlotLink* link) { return reinterpret_cast<ZqvSndSlot*>(link); }

bool whole_table(const ZqvSndCategory& c) { return c.lowest == 0 && c.highest == ZqvSnd.slot_count - 1; }

// Sounds in use that count against the name's limit (caller holds the lock).
int count_alike(const PlayRequest& r, int group) {
  // Sounds that are stopping still count, since they stay on the used list until zqvSndStopNow.
  int count = 0;
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next) {
    const ZqvSndSlot* s = slot_at(link);
    // Groups from 128 up are shared by all resources, groups 1 to 127 stay within one resource,
    // and group 0 counts repeats of the very same request.
    if (group >= 128) count += s->group == group ? 1 : 0;
    else if (group > 0) count += s->resource == r.resource && s->group == group ? 1 : 0;
    else count += s->resource == r.resource && s->index == r.index && s->entry == r.entry ? 1 : 0;
  }
  return count;
}

// The first free slot the category may take (caller holds the lock).
ZqvSndSlot* take_slot(int category) {
  const ZqvSndCategory& c = ZqvSnd.categories[category];
  for (ZqvSlotLink* link = ZqvSnd.free_slots.next; link != &ZqvSnd.free_slots; link = link->next) {
    if (!whole_table(c) && (link->index < c.lowest || link->index > c.highest)) continue;
    // From here until play() appends it, the slot is on neither list, so no other caller can take
    // it.
    zqvSlotUnlink(link);
    return slot_at(link);
  }
  return nullptr;
}

void fill_slot(ZqvSndSlot* s, const PlayRequest& r, int category, int play_flags, int group) {
  ZqvSlotLink link = s->link;
  // Clearing starts behind the link, which holds the slot's permanent index. Fields whose empty
  // value is not zero have to be set again below.
  memset(reinterpret_cast<uint8_t*>(s) + sizeof link, 0, sizeof *s - sizeof link);
  s->link.state = kZqvSndInUse;
  s->kind = static_cast<uint8_t>(r.kind);
  s->play_flags = static_cast<uint8_t>(play_flags);
  s->resource = static_cast<int16_t>(r.resource);
  s->index = r.index;
  s->entry = r.entry;
  s->group = static_cast<uint8_t>(group);
  s->reserved = 0xff;
  s->category = static_cast<int16_t>(category);
  // Zero would pass for a real buffer here, and for a real back end in handle, so both start at
  // -1; zqvSndStopNow acts on values from 0 up.
  s->stream_buffer = -1;
  s->volume_left = s->volume_right = 4096;
  s->tuning = 128;
  s->fade_level = 4096;
  s->kind_ops = &ZqvSndKinds[r.kind];
  s->name = r.name;
  s->handle = -1;
  const int16_t* banks = r.resource >= 0 ? zqvResGetBankPtr(r.resource) : nullptr;
  for (int n = 0; n < 4; ++n) s->banks[n] = banks != nullptr ? banks[n] : -1;
  memset(s->channel_volumes, 128, sizeof s->channel_volumes);
  s->ctrl_marker_low = s->ctrl_marker_high = 255;
  s->sync_master = -1;
  // Start is posted in the written pair alone; the latched and applied pairs remain zero from the
  // clearing.
  s->events[kZqvSndWritten][0] = kZqvSndStart;
  s->events[kZqvSndWritten][1] = kZqvSndStart;
  if (ZqvSnd.tuning_mode != 0 && r.resource >= 0 && r.name != nullptr && r.name[0] != 0)
    s->tuning = static_cast<int16_t>(zqvResGetTune(r.resource, r.name));
}

// The first source that names a category wins: the request's flags, the resource, the name's
// attribute, then 0. Bits 16 to 23 of the flags hold the category plus one, so 0x30000 means
// category 2 and 0 means none given.
int pick_category(const PlayRequest& r, const ZqvNameAttr& attr) {
  int category = static_cast<int>((r.flags >> 16) & 0xff) - 1;
  if (category < 0 && r.resource >= 0) category = zqvResGetCategory(r.resource);
  if (category < 0 && (attr.present & (1u << kZqvAttrCategory)) != 0) category = attr.values[kZqvAttrCategory - 1];
  if (category < 0) category = 0;
  return category > kZqvCategories - 1 ? kZqvCategories - 1 : category;
}

int attribute(const ZqvNameAttr& attr, int which, int fallback) {
  // Presence bits are numbered from 1 and the values from 0, so bit 3 goes with values[2].
  return (attr.present & (1u << which)) != 0 ? attr.values[which - 1] : fallback;
}

int play(PlayRequest r) {
  // The kinds up to kZqvSndSeq hold their resource for as long as they play. This leans on the
  // order of the enum, where both stream kinds come later.
  const bool held = r.kind <= kZqvSndSeq;
  if (held && zqvResUseBegin(r.resource) == 0) {
    ZQV_ERROR(kZqvSndSource, "unknown res (%d)\n", r.resource);
    return kZqvSndMissing;
  }
  if (held && r.name == nullptr) r.name = zqvResReqToName(r.resource, r.kind, r.index, r.entry);
  ZqvNameAttr attr = {};
  if (r.resource >= 0 && r.name != nullptr) zqvResGetNameAttr(r.resource, r.name, &attr);
  const int category = pick_category(r, attr);
  int play_flags = static_cast<int>(r.flags & 0xff);
  // The name's attribute overrides the caller in both directions: non-zero sets the bit, zero
  // clears it.
  if ((attr.present & (1u << kZqvAttrFlag)) != 0)
    play_flags = attr.values[kZqvAttrFlag - 1] != 0 ? play_flags | kZqvSndToVoices : play_flags & ~kZqvSndToVoices;
  const int group = attribute(attr, kZqvAttrGroup, 0) & 0xff;
  // Counting walks the used list and taking changes the free list, so both happen under the lock.
  zqvPspLock();
  const int limit = attribute(attr, kZqvAttrLimit, -1);
  ZqvSndSlot* s = nullptr;
  int result = kZqvSndLimited;
  // A negative limit means none; a limit of 0 refuses the request even when nothing is playing.
  if (limit < 0 || count_alike(r, group) < limit) {
    s = take_slot(category);
    result = kZqvSndNoSlot;
  }
  zqvPspUnlock();
  if (s == nullptr) {
    if (result == kZqvSndNoSlot)
      ZQV_WARNING(kZqvSndSource, "empty sound slot (%d,%d,%d)\n", r.resource, r.index, r.entry);
    // Gives back the hold taken at the top, since no slot exists that would return it later.
    if (held) zqvResUseEnd(r.resource);
    return result;
  }
  // The slot is filled before it joins the used list, so code that walks that list does not meet a
  // half-filled record.
  fill_slot(s, r, category, play_flags, group);
  zqvSndComputeLevels(s);
  zqvPspLock();
  zqvSlotAppend(&ZqvSnd.used, &s->link);
  zqvPspUnlock();
  return s->link.index;
}

}  // namespace

extern "C" {

int zqvSndInit(const char* text) {
  ZqvSnd = {};
  zqvConfGetInt(text, "zqv-snd-nslot", &ZqvSnd.slot_count, 32);
  // A negative configured count is treated as zero slots.
  const int count = ZqvSnd.slot_count > 0 ? ZqvSnd.slot_count : 0;
  ZqvSnd.slots = static_cast<ZqvSndSlot*>(zqvMemAllocArray(static_cast<uint32_t>(count), sizeof(ZqvSndSlot), 1));
  if (ZqvSnd.slots == nullptr) {
    ZqvSnd = {};
    return 0;
  }
  zqvSlotListMake(&ZqvSnd.used);
  zqvSlotListMake(&ZqvSnd.free_slots);
  for (int n = 0; n < count; ++n) {
    // The index is written once and survives every reuse, because fill_slot leaves the link alone.
    ZqvSnd.slots[n].link.index = n;
    zqvSlotAppend(&ZqvSnd.free_slots, &ZqvSnd.slots[n].link);
  }
  ZqvSnd.master_left = ZqvSnd.master_right = 4096;
  // Each category starts at full level and may take a slot from anywhere in the table.
  for (ZqvSndCategory& c : ZqvSnd.categories) c = {4096, 4096, 0, count - 1};
  return 1;
}

// Sounds still playing are not stopped here and their resource holds are not returned, so stop
// them first.
void zqvSndTerm(void) {
  zqvMemFree(ZqvSnd.slots);
  ZqvSnd = {};
}

int zqvSndGetSlotCount(void) { return ZqvSnd.slot_count; }

int zqvSndGetFreeSlotCount(void) {
  // Before zqvSndInit the list heads are not built and cannot be walked.
  if (ZqvSnd.slots == nullptr) return 0;
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvSnd.free_slots, nullptr);
  zqvPspUnlock();
  return count;
}

// With a null array this just counts. Otherwise the array needs room for as many ids as there are
// slots.
int zqvSndGetUsedIds(int32_t* out) {
  if (ZqvSnd.slots == nullptr) return 0;
  int count = 0;
  zqvPspLock();
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next) {
    const ZqvSndSlot* s = slot_at(link);
    if (zqvSndStopping(s) != 0 || s->stop_fade_stage != 0) continue;
    if (out != nullptr) out[count] = link->index;
    ++count;
  }
  zqvPspUnlock();
  return count;
}

int zqvSndStopping(const ZqvSndSlot* s) {
  // A stop request counts from the moment it is written until the applied stage is cleared, so all
  // three stages are tested.
  return ((s->events[kZqvSndWritten][1] | s->events[kZqvSndLatched][1] | s->events[kZqvSndApplied][1]) & kZqvSndStop) != 0;
}

ZqvSndSlot* zqvSndInUse(int id) {
  if (ZqvSnd.slots == nullptr || id < 0 || id >= ZqvSnd.slot_count) return nullptr;
  ZqvSndSlot* s = &ZqvSnd.slots[id];
  return (s->link.state & kZqvSndInUse) != 0 ? s : nullptr;
}

ZqvSndSlot* zqvSndLookup(int id, const char* operation) {
  ZqvSndSlot* s = zqvSndInUse(id);
  if (s != nullptr && zqvSndStopping(s) == 0 && s->stop_fade_stage == 0) return s;
  if (operation != nullptr) ZQV_WARNING(kZqvSndSource, "zqvSnd%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

int zqvSndPlayWave(int resource, int wave, uint32_t flags) {
  // An unknown resource passes this check on purpose of order: play() then fails to hold it and
  // reports the resource instead of the wave.
  if (zqvResLookup(resource, nullptr) != nullptr && zqvResFindWave(resource, wave, nullptr) == nullptr) {
    ZQV_ERROR(kZqvSndSource, "unknown wave (%d,%d)\n", resource, wave);
    return kZqvSndMissing;
  }
  return play({kZqvSndWave, resource, wave, 0, flags, nullptr});
}

int zqvSndPlayWaveStream(int format, int channels, int rate, uint32_t flags) {
  if (channels < 1 || channels > 16) {
    ZQV_ERROR(kZqvSndSource, "out of range stream channel (%d)\n", channels);
    return kZqvSndBadChannels;
  }
  // Format and channel count share one field: format 1 with 2 channels is 0x10002. The rate
  // travels as the entry.
  return play({kZqvSndWaveStream, -1, format << 16 | channels, rate, flags, "ZQV_WAVE_STR"});
}

int zqvSndPlayNote(int resource, int set, int note, uint32_t flags) {
  int count = 0;
  // Tests that the set has at least one region, not that the note falls inside one.
  if (zqvResLookup(resource, nullptr) != nullptr && (zqvResFindRgn(resource, set, &count) == nullptr || count < 1)) {
    ZQV_ERROR(kZqvSndSource, "unknown note (%d,%d,%d)\n", resource, set, note);
    return kZqvSndMissing;
  }
  return play({kZqvSndNote, resource, set, note, flags, nullptr});
}

int zqvSndPlaySeq(int resource, int set, int number, uint32_t flags) {
  if (zqvResLookup(resource, nullptr) != nullptr && zqvResFindSeq(resource, set, number) == nullptr) {
    ZQV_ERROR(kZqvSndSource, "unknown sequence (%d,%d,%d)\n", resource, set, number);
    return kZqvSndMissing;
  }
  return play({kZqvSndSeq, resource, set, number, flags, nullptr});
}

int zqvSndPlaySeqStream(int format, int division, uint32_t flags) {
  return play({kZqvSndSeqStream, -1, format, division, flags, "ZQV_SEQ_STR"});
}

int zqvSndPlayName(int resource, const char* name, uint32_t flags) {
  // A negative resource searches them all and the search fills in the id; otherwise the id stays
  // as given.
  int id = resource, kind = -1, index = 0, entry = 0;
  const int found = resource < 0 ? zqvResNameToReqAll(name, &id, &kind, &index, &entry)
                                 : zqvResNameToReq(resource, name, &kind, &index, &entry);
  if (found == 0) {
    ZQV_ERROR(kZqvSndSource, "unknown name (%s)\n", name != nullptr ? name : "");
    return kZqvSndMissing;
  }
  // Only waves, notes and sequences are sounds; other entries (configuration) play nothing.
  if (kind < kZqvSndWave || kind > kZqvSndSeq) return kZqvSndMissing;
  // The sound keeps the resource's own copy of its name, found again from the request.
  return play({kind, id, index, entry, flags, nullptr});
}

int zqvSndPlayNameFormat(int resource, const char* format, uint32_t flags, ...) {
  // A local buffer is enough because zqvSndPlayName does not pass this pointer on to the slot.
  // Longer names are cut to fit.
  char name[kZqvSndNameChars];
  va_list args;
  va_start(args, flags);
  vsnprintf(name, sizeof name, format, args);
  va_end(args);
  return zqvSndPlayName(resource, name, flags);
}

void zqvSndStopNow(ZqvSndSlot* s, int release) {
  const ZqvSndKindOps* ops = static_cast<const ZqvSndKindOps*>(s->kind_ops);
  // A sound that never got a back end has handle -1 and skips these calls.
  if (s->handle >= 0) {
    if (release != 0 && ops->release != nullptr) ops->release(s, 1);
    if (ops->stop != nullptr) ops->stop(s);
    s->handle = -1;
  }
  // Mirrors the hold in play(): the same kinds, one end for one begin. Calling this twice for one
  // sound would return the hold twice.
  if (s->kind <= kZqvSndSeq && s->resource >= 0) zqvResUseEnd(s->resource);
  if (s->stream_buffer >= 0) zqvBmgFree(s->stream_buffer);
  s->stream_buffer = -1;
  zqvPspLock();
  s->link.state = 0;
  // With the events cleared, zqvSndStopping no longer reports the old stop.
  for (auto& pair : s->events) pair[0] = pair[1] = 0;
  zqvSlotUnlink(&s->link);
  // Appending at the tail makes a freed id wait behind the other free slots before it is reused.
  zqvSlotAppend(&ZqvSnd.free_slots, &s->link);
  zqvPspUnlock();
}

}  // extern "C"
