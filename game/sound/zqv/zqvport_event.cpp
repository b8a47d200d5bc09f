// Ports by id: made and deleted for their owner sound, and the events the sound and sequence
// layers pass them (notes, waves, note offs, stops, fades, channel controllers, envelopes,
// bend ranges, pause).
#include "sound/zqv/zqvport_state.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"

namespace {

// Dispatches int32 event records onto a port: word 0 picks the action and the later words are its
// arguments, whose meaning depends on the type. Unit events walk the port's unit list, matching on
// the whole key or on the channel in the key's top byte. Controller events only write channel
// bytes and, for levels and bend, set change bits that the tick reads later. Access by id goes
// through zqvPortLookup, so an id that is out of range or not in use ends in an early return.
constexpr char kSource[] = "zqvport.cpp";
// Volume and expression at 128 are unity, as the tick multiplies by them and shifts right by 7;
// pan and bend at 64 are centred, as it subtracts 64.
constexpr ZqvPortChannel kChannelTemplate = {0, 0, 128, 128, 64, 64};

// Relies on the link being the unit's first member, so that both share one address.
ZqvPortUnit* unit_at(ZqvSlotLink* link) { return reinterpret_cast<ZqvPortUnit*>(link); }

// Shifted as unsigned so the sign bit is not spread: key 0x90000005 gives 144, not a negative
// number.
int channel_of(int32_t key) { return static_cast<int>(static_cast<uint32_t>(key) >> 24); }

// Runs `action` on every unit of the port that `match` takes (the next unit read first, so the
// action may free the unit).
template <typename Match, typename Action>
void each_unit(ZqvPortSlot* port, Match match, Action action) {
  for (ZqvSlotLink* link = port->units.next; link != &port->units;) {
    ZqvPortUnit* unit = unit_at(link);
    link = link->next;
    if (match(unit)) action(unit);
  }
}

// With detach set, the voice is also given up and marked -1, so the unit no longer controls it and
// the next tick frees the unit for having no voice in use. Without it, the unit keeps its voices
// until they report their end.
void release_unit(ZqvPortUnit* unit, int32_t detach) {
  for (int16_t& voice : unit->voices) {
    if (voice < 0) continue;
    zqvPspVoiceCommand(voice, kZqvCmdRelease, 0, 0);
    if (detach == 0) continue;
    zqvPspVoiceRelease(voice);
    voice = -1;
  }
}

void voice_command(ZqvPortUnit* unit, int command, uint32_t a, uint32_t b) {
  for (const int16_t voice : unit->voices)
    if (voice >= 0) zqvPspVoiceCommand(voice, command, a, b);
}

// Words 5 to 8 are priority, group, group mode and group limit. Units already holding the key are
// deleted first, so a repeated key restarts instead of layering. Volume is written after the start
// because a new unit is set to 4096.
void start_wave(ZqvPortSlot* port, const int32_t* e, int wave, bool curve) {
  each_unit(port, [&](ZqvPortUnit* u) { return zqvUnitKey(u) == e[1]; }, zqvUnitDelete);
  ZqvPortUnit* unit = zqvPortStartWave(port, e[1], e[2], wave, e[5], e[6], e[7], e[8]);
  if (unit == nullptr) return;
  unit->volume = static_cast<int16_t>(e[4]);
  if (curve) unit->curve = 1;
}

void controller(ZqvPortSlot* port, int channel, int which, int value) {
  if (channel < 0 || channel >= kZqvChannels) return;
  ZqvPortChannel& c = port->channels[channel];
  // Full scale 127 becomes 128 so that it is exact unity: a level of 4096 stays 4096, where 127
  // would give 4064.
  const uint8_t full = static_cast<uint8_t>(value == 127 ? 128 : value);
  switch (which) {
    // Bank and program set no change bit: they are read when the next MIDI note starts, and
    // sounding units keep what they have.
    case 0: c.bank = static_cast<uint8_t>(value < 0 ? 0 : value > 3 ? 3 : value); break;
    case 1: c.program = static_cast<uint8_t>(value < 0 ? 0 : value); break;
    case 2: c.volume = full; port->level_changed |= 1u << channel; break;
    case 3: c.expression = full; port->level_changed |= 1u << channel; break;
    case 4: c.pan = full; port->level_changed |= 1u << channel; break;
    case 5: c.bend = full; port->pitch_changed |= 1u << channel; break;
    default: break;
  }
}

void pause(ZqvPortSlot* port, int32_t flag) {
  const uint32_t paused = flag != 0 ? kZqvPortPaused : 0;
  // Repeating the present pause state sends nothing, so voices get the command only on a change.
  if ((port->link.state & kZqvPortPaused) == paused) return;
  port->link.state = (port->link.state & ~kZqvPortPaused) | paused;
  each_unit(port, [](ZqvPortUnit*) { return true; },
            [&](ZqvPortUnit* u) { voice_command(u, kZqvCmdPause, static_cast<uint32_t>(flag), 0); });
}

}  // namespace

extern "C" {

// The id is the slot's position in the port array. After a delete it misses until the slot is
// taken again, and then it names the new port.
ZqvPortSlot* zqvPortLookup(int id, const char* operation) {
  if (ZqvPorts.ports != nullptr && id >= 0 && id < ZqvPorts.port_count && (ZqvPorts.ports[id].link.state & 1) != 0)
    return &ZqvPorts.ports[id];
  if (operation != nullptr) ZQV_WARNING(kSource, "zqvPort%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

int zqvPortNew(int kind, ZqvSndSlot* owner) {
  ZqvSlotLink* link = zqvSlotTakeFirst(&ZqvPorts.free_ports);
  if (link == nullptr) {
    ZQV_WARNING(kSource, "empty port slot\n");
    return -1;
  }
  auto* port = reinterpret_cast<ZqvPortSlot*>(link);
  port->owner = owner;
  port->kind = kind;
  zqvSlotListMake(&port->units);
  zqvSlotListMake(&port->fades);
  // The tick reads channel levels and bend only on ports of kind 1, so the others can hold zeros.
  for (ZqvPortChannel& c : port->channels) c = kind == 1 ? kChannelTemplate : ZqvPortChannel{};
  port->level_changed = 0;
  port->pitch_changed = 0;
  port->start_position = -1;
  port->play_position = 0;
  // The port joins the used list last, so the tick, which walks that list, finds its owner and
  // list heads already set.
  zqvPspLock();
  port->link.state = kZqvPortInUse;
  zqvSlotAppend(&ZqvPorts.used, &port->link);
  zqvPspUnlock();
  return port->link.index;
}

void zqvPortDelete(int id) {
  ZqvPortSlot* port = zqvPortLookup(id, nullptr);
  if (port == nullptr) return;
  const int32_t stop_all[1] = {kZqvEvStopAll};
  // Must run while the port is still marked in use, because the command looks the id up again. One
  // word is enough, since this event reads no arguments.
  zqvPortCommand(id, stop_all);
  zqvPortFadeEndAll(&port->fades);
  zqvPspLock();
  port->link.state = 0;
  zqvSlotUnlink(&port->link);
  zqvSlotAppend(&ZqvPorts.free_ports, &port->link);
  zqvPspUnlock();
}

// No length is passed, so the record must hold as many words as its case reads: one for a stop of
// everything, up to nine for a wave.
void zqvPortCommand(int id, const int32_t* e) {
  ZqvPortSlot* port = zqvPortLookup(id, "Command");
  if (port == nullptr) return;
  auto key_is = [&](int32_t key) { return [key](ZqvPortUnit* u) { return zqvUnitKey(u) == key; }; };
  auto channel_is = [&](int channel) { return [channel](ZqvPortUnit* u) { return channel_of(zqvUnitKey(u)) == channel; }; };
  auto all = [](ZqvPortUnit*) { return true; };
  switch (e[0]) {
    case kZqvEvNote:
      zqvPortStartNote(port, e[1], e[2], e[3], e[4], e[5]);
      break;
    case kZqvEvWave:
      start_wave(port, e, e[3], ZqvPorts.onwave_exp != 0);
      break;
    case kZqvEvWaveNumber:
      start_wave(port, e, e[3] - 1000, false);
      break;
    case kZqvEvMidiNote: {
      // The mask keeps the index within sixteen channels: a top byte of 0x12 selects channel 2.
      const int channel = channel_of(e[1]) & (kZqvChannels - 1);
      const ZqvPortChannel& c = port->channels[channel];
      zqvPortStartNote(port, e[1], port->owner->banks[c.bank & 3], c.program, e[2], e[3]);
      break;
    }
    case kZqvEvNoteOff:
      each_unit(port, key_is(e[1]), [&](ZqvPortUnit* u) { release_unit(u, e[2]); });
      break;
    case kZqvEvChannelOff:
      each_unit(port, channel_is(e[1]), [&](ZqvPortUnit* u) { release_unit(u, e[2]); });
      break;
    case kZqvEvReleaseAll:
      each_unit(port, all, [&](ZqvPortUnit* u) { release_unit(u, e[1]); });
      break;
    case kZqvEvStopKey:
      each_unit(port, key_is(e[1]), zqvUnitDelete);
      break;
    case kZqvEvStopChannel:
      each_unit(port, channel_is(e[1]), zqvUnitDelete);
      break;
    case kZqvEvStopAll:
      each_unit(port, all, zqvUnitDelete);
      break;
    case kZqvEvFade:
      each_unit(port, key_is(e[1]), [&](ZqvPortUnit* u) {
        zqvPortFadeStart(&u->fades, &u->params.block, e[2], e[3], e[4], e[5]);
      });
      break;
    case kZqvEvController:
      controller(port, e[1], e[2], e[3]);
      break;
    case kZqvEvResetChannel:
      if (e[1] >= 0 && e[1] < kZqvChannels) port->channels[e[1]] = kChannelTemplate;
      break;
    case kZqvEvEnvelopeIndex:
      each_unit(port, key_is(e[1]), [&](ZqvPortUnit* u) {
        // The index is looked up in each unit's own resource, and the result packs two halfwords:
        // 0x12345678 is sent as 0x1234 and 0x5678.
        const uint32_t envelope = zqvResFindAdsr(u->resource, e[2]);
        voice_command(u, kZqvCmdEnvelope, envelope >> 16, envelope & 0xffff);
      });
      break;
    case kZqvEvEnvelope:
      each_unit(port, key_is(e[1]), [&](ZqvPortUnit* u) {
        voice_command(u, kZqvCmdEnvelope, static_cast<uint32_t>(e[2]), static_cast<uint32_t>(e[3]));
      });
      break;
    case kZqvEvBendRange:
      each_unit(port, key_is(e[1]), [&](ZqvPortUnit* u) {
        u->bend_down = static_cast<uint8_t>(e[2]);
        u->bend_up = static_cast<uint8_t>(e[3]);
      });
      break;
    case kZqvEvPause:
      pause(port, e[1]);
      break;
    default:
      break;  // 2, 3 (streamed waves), 18 to 20 and unknown types do nothing here
  }
}

// Read when a wave starts, so set it before the wave event; units already playing do not move. A
// negative value returns to the wave's own start.
void zqvPortSetStartPos(int id, int32_t samples) {
  if (ZqvPortSlot* port = zqvPortLookup(id, "SetStartPos")) port->start_position = samples;
}

uint32_t zqvPortGetState(int id) {
  const ZqvPortSlot* port = zqvPortLookup(id, nullptr);
  return port != nullptr ? port->link.state : 0;
}

// Returns 3 when found, 0 when not and -1 for an unknown port, so a plain truth test would take a
// bad id for a match.
int zqvPortHasKey(int id, int32_t key) {
  ZqvPortSlot* port = zqvPortLookup(id, "HasKey");
  if (port == nullptr) return -1;
  for (ZqvSlotLink* link = port->units.next; link != &port->units; link = link->next)
    if (zqvUnitKey(unit_at(link)) == key) return 3;
  return 0;
}

// The position is the one stored by the last tick; with several units, the last one walked with a
// first voice sets it.
int64_t zqvPortGetPlayCurPos(int id) {
  const ZqvPortSlot* port = zqvPortLookup(id, "GetPlayCurPos");
  if (port == nullptr) return -1;
  // A port without a start position counts from 0.
  return (port->start_position > 0 ? port->start_position : 0) + port->play_position;
}

int zqvPortGetSlotCount(void) { return ZqvPorts.port_count; }
int zqvPortGetUnitCount(void) { return ZqvPorts.unit_count; }

int zqvPortGetFreeSlotCount(void) {
  // Locked so that no slot changes lists during the walk.
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvPorts.free_ports, nullptr);
  zqvPspUnlock();
  return count;
}

int zqvPortGetFreeUnitCount(void) {
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvPorts.free_units, nullptr);
  zqvPspUnlock();
  return count;
}

}  // extern "C"
