// A port's units: taken with their voices (given back whole when one voice cannot be had),
// started from a wave or from the regions of a bank for a note, stolen and ended.
#include "sdk/string.h"
#include "sound/zqv/zqvport_state.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvvo.h"

namespace {

// Builds units out of a free slot, a hold on the resource and one or two voices, and undoes what
// was taken when a part cannot be had. A note starts one unit per matching region, all under the
// same key, by way of zqvPortStartWave. Levels and pitch written into a unit after its start reach
// the voices at the next tick, because a new unit has its whole change mask set. The voice layer
// can take voices back through the steal callbacks, which leave -1 in the unit.
constexpr char kSource[] = "zqvport.cpp";

// Where each voice of a unit reads: its channel index, channel count and data offset.
struct VoicePlan {
  int count;
  int32_t channel_index[2];
  int32_t channels[2];
  int32_t data_offset[2];
};

ZqvPortUnit* unit_at(ZqvSlotLink* link) { return reinterpret_cast<ZqvPortUnit*>(link); }

// Undoes to_data. The unsigned step stops a high address from being sign-extended; the round trip
// needs unit addresses that fit in 32 bits.
ZqvPortUnit* unit_of(int32_t data) {
  return reinterpret_cast<ZqvPortUnit*>(static_cast<uintptr_t>(static_cast<uint32_t>(data)));
}

// Writing -1 makes a second call do nothing, so deleting a unit whose voices were already stolen
// sends no command to them.
void stop_voice(int16_t* voice) {
  if (*voice < 0) return;
  zqvPspVoiceCommand(*voice, kZqvCmdQuickStop, 0, 0);
  zqvPspVoiceRelease(*voice);
  *voice = -1;
}

void steal_one(int32_t voice, int32_t data, int32_t) {
  ZqvPortUnit* unit = unit_of(data);
  for (int16_t& id : unit->voices)
    if (id == voice) stop_voice(&id);
}

void steal_unit(int32_t voice, int32_t data, int32_t reassigned) {
  ZqvPortUnit* unit = unit_of(data);
  for (int16_t& id : unit->voices) {
    if (id < 0) continue;
    // The voice being taken is keyed on again at once: no quick stop for it then.
    if (id != voice || reassigned != 0) zqvPspVoiceCommand(id, kZqvCmdQuickStop, 0, 0);
    zqvPspVoiceRelease(id);
    id = -1;
  }
  // Losing one voice silences the other units of the same key too, so a layered note does not go
  // on in part. They stay on the port's list without voices, and the next tick frees them.
  const int32_t key = zqvUnitKey(unit);
  for (ZqvSlotLink* link = unit->port->units.next; link != &unit->port->units; link = link->next) {
    ZqvPortUnit* other = unit_at(link);
    if (other == unit || zqvUnitKey(other) != key) continue;
    for (int16_t& id : other->voices) stop_voice(&id);
  }
}

// A unit back on the free list, its link's index word its slot number again.
void give_back(ZqvPortUnit* unit) {
  zqvPspLock();
  unit->link.state = 0;
  unit->link.index = static_cast<int32_t>(unit - ZqvPorts.units);
  // The unit must be on no list by now: unit_new has just taken it off the free list, and
  // zqvUnitDelete unlinks it first.
  zqvSlotAppend(&ZqvPorts.free_units, &unit->link);
  zqvPspUnlock();
}

int32_t to_data(ZqvPortUnit* unit) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(unit)); }

// Takes a unit and its voices; null (with everything given back) when either is missing.
ZqvPortUnit* unit_new(ZqvPortSlot* port, int32_t key, int resource, ZqvVoiceRequest* request,
                      const VoicePlan& plan) {
  ZqvSlotLink* link = zqvSlotTakeFirst(&ZqvPorts.free_units);
  if (link == nullptr) {
    ZQV_WARNING(kSource, "empty port unit\n");
    return nullptr;
  }
  auto* unit = reinterpret_cast<ZqvPortUnit*>(link);
  // Voices are gathered here because the unit's own fields are cleared further down.
  int16_t voices[2] = {-1, -1};
  // The unit holds its resource for its life; a closing resource gets no new unit.
  if (zqvResUseBegin(resource) == 0) {
    give_back(unit);
    return nullptr;
  }
  for (int n = 0; n < plan.count; ++n) {
    request->channel_index = plan.channel_index[n];
    request->channels = plan.channels[n];
    request->data_offset = plan.data_offset[n];
    const int voice = zqvPspVoiceAlloc(request, plan.channel_index[n]);
    if (voice < 0) {
      ZQV_WARNING(kSource, "empry port voice\n");
      // Entries still at -1 are skipped, so this stops just the voices already obtained.
      for (int16_t& taken : voices) stop_voice(&taken);
      zqvResUseEnd(resource);
      give_back(unit);
      return nullptr;
    }
    voices[n] = static_cast<int16_t>(voice);
    zqvVoSetStealCallback(voice, steal_one, to_data(unit));
  }
  // Set once all voices are held: from here on, losing one ends the whole unit, so steal_one is
  // replaced.
  for (int n = 0; n < plan.count; ++n) zqvVoSetStealCallback(voices[n], steal_unit, to_data(unit));
  // Clears all but the link, whose index and state are written next. The 4096 values that follow
  // are unity in 4.12.
  memset(reinterpret_cast<uint8_t*>(unit) + sizeof(ZqvSlotLink), 0, sizeof *unit - sizeof(ZqvSlotLink));
  unit->link.index = key;
  unit->link.state = 3;
  unit->port = port;
  zqvSlotListMake(&unit->fades);
  unit->resource = static_cast<int16_t>(resource);
  unit->voice_count = static_cast<uint8_t>(plan.count);
  unit->voices[0] = voices[0];
  unit->voices[1] = voices[1];
  unit->volume = 4096;
  unit->dry = 4096;
  unit->effect = 4096;
  unit->level_left = 4096;
  unit->level_right = 4096;
  unit->pitch = 4096;
  unit->bend_down = 12;
  unit->bend_up = 12;
  zqvUnitParamsInit(&unit->params);
  unit->params.block.words[0] = -1;  // the first tick sends everything
  // The unit is listed only after its fields are filled, so a walk of the list finds it with a
  // port and a valid fade list.
  zqvPspLock();
  zqvSlotAppend(&port->units, &unit->link);
  port->link.state |= kZqvPortUnits;
  zqvPspUnlock();
  return unit;
}

// The voices a wave needs: one per separate mono block, one for ATRAC3, else one per channel.
bool plan_voices(const ZqvWaveRecord* w, VoicePlan* plan) {
  const int channels = w->channels;
  if (channels < 1) return false;
  // Capped at two voices: a six-channel wave that is not ATRAC3 plays its first two channels.
  const int count = w->format == kZqvFormatAt3 ? 1 : channels < 2 ? channels : 2;
  plan->count = count;
  for (int n = 0; n < count; ++n) {
    // Split waves give each voice a block of its own, read as channel 0 of 1, with the second at
    // data_offset2. Otherwise both voices share one offset and differ in channel index.
    const bool split = (w->flags & 1) != 0;
    plan->channel_index[n] = split ? 0 : n;
    plan->channels[n] = split ? 1 : channels;
    plan->data_offset[n] = static_cast<int32_t>(split && n == 1 ? w->data_offset2 : w->data_offset);
  }
  return true;
}

// Groups from 128 up carry no resource and so are common to all of them. Groups 1 to 127 are
// separate per resource: group 5 of resource 2 becomes 0x4020005. Zero or less means no group.
int32_t voice_group(int group, int resource) {
  if (group >= 128) return group | 0x8000000;
  if (group <= 0) return 0;
  return group | resource << 16 | 0x4000000;
}

int32_t voice_priority(int priority, const ZqvSndSlot* owner) {
  // Held to the range -1 to 0x7fff: priority 100 with an offset of -200 gives -1.
  const int p = priority + owner->priority_offset;
  return p < -1 ? -1 : p > 0x7fff ? 0x7fff : p;
}

}  // namespace

extern "C" {

int32_t zqvUnitKey(const ZqvPortUnit* unit) { return unit->link.index; }

ZqvPortUnit* zqvPortStartWave(ZqvPortSlot* port, int32_t key, int resource, int wave,
                              int priority, int group, int group_mode, int group_limit) {
  const ZqvResBody* body = nullptr;
  const ZqvWaveRecord* w = zqvResFindWave(resource, wave, &body);
  VoicePlan plan;
  if (w == nullptr || !plan_voices(w, &plan)) return nullptr;
  const ZqvSndSlot* owner = port->owner;
  ZqvVoiceRequest request = {};
  request.owner = owner->link.index;
  request.priority = voice_priority(priority, owner);
  request.group = voice_group(group, resource);
  request.group_mode = group_mode;
  request.group_limit = group_limit;
  request.category = owner->category;
  request.format = w->format;
  request.rate = static_cast<int32_t>(w->param1);
  request.at3_size = static_cast<int32_t>(w->param2);
  // A start position of 0 counts as set; only a negative one falls back to the wave's own start.
  request.start = port->start_position >= 0 ? port->start_position : w->start;
  request.end = w->end;
  request.loop_start = w->loop_start;
  request.loop_end = w->loop_end;
  if ((owner->play_flags & kZqvSndWholeLoop) != 0) {
    request.loop_start = 0;
    request.loop_end = w->end;
  }
  // Tested after the whole-loop flag, so no loop wins when both are set.
  if ((owner->play_flags & kZqvSndNoLoop) != 0) request.loop_start = request.loop_end = -1;
  request.adpcm_size = static_cast<int32_t>(w->data_size);
  request.source = &body->source;
  request.stream_buffer = owner->stream_buffer;
  ZqvPortUnit* unit = unit_new(port, key, resource, &request, plan);
  if (unit == nullptr) return nullptr;
  // The per-voice fields are set again because both voices share one request, which unit_new left
  // holding the last voice's values.
  for (int n = 0; n < plan.count; ++n) {
    request.channel_index = plan.channel_index[n];
    request.channels = plan.channels[n];
    request.data_offset = plan.data_offset[n];
    zqvPspVoiceCommand(unit->voices[n], kZqvCmdKeyOn, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&request)), 0);
    zqvPspVoiceCommand(unit->voices[n], kZqvCmdEnvelope, 0, 0);
  }
  unit->level_left = w->left;
  unit->level_right = w->right;
  // The ratio to 44100 Hz in 4.12: a 22050 Hz wave gives 2048. The product is 64-bit so that a
  // high rate cannot overflow it.
  unit->pitch = static_cast<int16_t>(static_cast<uint64_t>(w->rate) * 4096u / 44100u);
  if ((w->flags & 4) != 0) unit->markers = zqvResGetWaveMarkerTop(resource, wave, &unit->marker_count);
  unit->marker_state = request.start;
  unit->loop_start = request.loop_start;
  unit->loop_end = request.loop_end;
  unit->wave = w;
  return unit;
}

void zqvPortStartNote(ZqvPortSlot* port, int32_t key, int resource, int set, int note, int velocity) {
  for (ZqvSlotLink* link = port->units.next; link != &port->units;) {
    ZqvPortUnit* unit = unit_at(link);
    link = link->next;
    if (zqvUnitKey(unit) == key) zqvUnitDelete(unit);
  }
  // Holds the resource through the whole region walk, whether or not a unit is holding it too;
  // matched by the zqvResUseEnd at the end.
  if (zqvResUseBegin(resource) == 0) return;
  int count = 0;
  const ZqvRgnRecord* region = zqvResFindRgn(resource, set, &count);
  ZqvPortUnit* first = nullptr;
  bool whole = true;
  for (int n = 0; region != nullptr && n < count; ++n, region = zqvResNextRgn(resource, region)) {
    // Both bounds are inclusive, and regions may overlap; each match adds a layer.
    if (note < region->low_note || note > region->high_note) continue;
    const bool noise = (region->flags & kZqvRgnNoise) != 0;
    // A noise region's root-note byte is its noise clock: built-in wave byte - 1000.
    const int wave = noise ? static_cast<int>(region->root_note) - 1000 : static_cast<int>(region->wave);
    ZqvPortUnit* unit = zqvPortStartWave(port, key, resource, wave, region->priority, region->group,
                                         region->group_mode, region->group_limit);
    if (unit == nullptr) {
      whole = false;
      break;
    }
    if (first == nullptr) first = unit;
    for (int v = 0; v < unit->voice_count; ++v)
      zqvPspVoiceCommand(unit->voices[v], kZqvCmdEnvelope, region->envelope1, region->envelope2);
    // The flag decides what the region's two level fields mean. With it, volume scales the
    // velocity and pan is a position; without it, they scale the left and right levels, so volume
    // 2048 and pan 4096 halve only the left.
    if ((region->flags & kZqvRgnLevelMode) != 0) {
      unit->volume = static_cast<int16_t>(region->volume * velocity >> 12);
      unit->pan = region->pan;
    } else {
      unit->volume = static_cast<int16_t>(velocity);
      unit->level_left = static_cast<int16_t>(unit->level_left * region->volume >> 12);
      unit->level_right = static_cast<int16_t>(unit->level_right * region->pan >> 12);
    }
    unit->dry = region->dry;
    unit->effect = region->effect;
    if (!noise) {
      int pitch = unit->pitch * region->pitch_scale >> 12;
      // In steps of 128 per note: note 72 over root 60 with no fine tune gives 1536, twelve notes
      // up.
      if ((region->flags & kZqvRgnNoKeyTrack) == 0)
        pitch = pitch * zqvPitchToRatio(note * 128 + region->fine_tune - region->root_note * 128) >> 12;
      unit->pitch = static_cast<int16_t>(pitch);
    }
    unit->curve = region->curve;
    unit->bend_down = region->bend_down;
    unit->bend_up = region->bend_up;
    unit->region = region;
    // Starting a later layer can steal a voice from an earlier one, so a lost voice also counts as
    // not whole.
    for (int v = 0; v < unit->voice_count; ++v) whole = whole && unit->voices[v] >= 0;
  }
  // A note that could not start whole keeps only its first unit.
  if (!whole && first != nullptr) {
    // New units are appended to the list, so the other layers of this note all come after the
    // first.
    for (ZqvSlotLink* link = first->link.next; link != &port->units;) {
      ZqvPortUnit* unit = unit_at(link);
      link = link->next;
      if (zqvUnitKey(unit) == key) zqvUnitDelete(unit);
    }
  }
  zqvResUseEnd(resource);
}

void zqvUnitDelete(ZqvPortUnit* unit) {
  // Ending a fade writes its target into this unit's parameter block, so it must happen while the
  // unit is still allocated.
  zqvPortFadeEndAll(&unit->fades);
  for (int16_t& voice : unit->voices) stop_voice(&voice);
  // Ends the hold taken in unit_new, after the voices that play the resource's data have been
  // stopped.
  zqvResUseEnd(unit->resource);
  zqvPspLock();
  zqvSlotUnlink(&unit->link);
  zqvPspUnlock();
  give_back(unit);
}

}  // extern "C"
