// The port tick: each unit's voice status collected, its fades and LFOs advanced, its own and
// its sound's parameters merged and turned into the levels, pan and pitch of its voices; units
// that have ended are freed.
#include "sound/zqv/zqvport_state.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvvo.h"

namespace {

// Walks the used ports and, for each unit, collects voice status, advances fades and LFOs, and
// sends levels and pitch to the voices when something has changed. In a parameter block, word 0 is
// the mask of changed parameters and word 1 the mask of present ones. The sound's block and the
// unit's are merged into a temporary copy, which the two apply functions read. A unit's change
// mask is cleared after sending, and the port's channel change bits only after all its units have
// been walked.
constexpr uint32_t kLevelParams = 0x10fc;  // parameters 2..7 and 12
constexpr uint32_t kPitchParams = 0x0b00;  // parameters 8, 9 and 11

bool present(const ZqvParamBlock* b, int n) { return (b->words[1] & (1 << n)) != 0; }

// x scaled by parameter n (4.12) when it is present.
int scaled(int x, const ZqvParamBlock* b, int n) { return present(b, n) ? x * b->words[n] >> 12 : x; }

// Keeps the sign: 2048 gives 1024, -2048 gives -1024, and 4096 stays 4096.
int square(int x) { return x < 0 ? -(x * x >> 12) : x * x >> 12; }

const ZqvParamBlock* owner_block(const ZqvPortSlot* port) { return &port->owner->params[kZqvSndApplied]; }

int unit_channel(const ZqvPortUnit* unit) { return static_cast<int>(static_cast<uint32_t>(zqvUnitKey(unit)) >> 24) & 15; }

// The voices' bits are combined with OR, so a bit set by either voice counts for the whole unit.
uint32_t unit_status(const ZqvPortUnit* unit) {
  uint32_t status = 0;
  for (int n = 0; n < unit->voice_count; ++n)
    if (unit->voices[n] >= 0) status |= static_cast<uint32_t>(zqvVoGetStatus(unit->voices[n]));
  if ((status & kZqvVoiceSounding) != 0) status |= 0x40;
  return status;
}

bool any_lfo(const ZqvUnitParams* p) {
  for (const int16_t* lfo : p->lfo)
    if (lfo[kZqvLfoDepth] != 0) return true;
  return false;
}

void tick_unit(ZqvPortSlot* port, ZqvPortUnit* unit, float dt) {
  const uint32_t status = unit_status(unit);
  // Stored before the unit can be deleted, so the port keeps its last position.
  if (unit->voices[0] >= 0) port->play_position = zqvVoGetPosition(unit->voices[0]);
  // One ended voice of a pair ends the unit, and so does having no voice left, as after a detach
  // or a steal.
  if ((status & kZqvVoiceInUse) == 0 || (status & kZqvVoiceEnded) != 0) {
    zqvUnitDelete(unit);
    return;
  }
  port->link.state |= status & kZqvPortCollected;
  // Parameter 10 is a 4.12 time scale: 8192 runs the unit's fades and LFOs at double speed, on top
  // of the sound's own scale already in dt.
  const float own_dt = present(&unit->params.block, 10) ? dt * unit->params.block.words[10] / 4096.0f : dt;
  zqvPortFadeAdvance(&unit->fades, own_dt);
  zqvLfoAdvance(&unit->params, unit->phases, own_dt);
  const ZqvParamBlock* owner = owner_block(port);
  const uint32_t bit = 1u << unit_channel(unit);
  const bool channel_port = port->kind == 1;
  const bool level_bit = channel_port && (port->level_changed & bit) != 0;
  const bool pitch_bit = channel_port && (port->pitch_changed & bit) != 0;
  // A running LFO counts as a change, since its phase moves even when no parameter was set.
  if (owner->words[0] == 0 && unit->params.block.words[0] == 0 && !level_bit && !pitch_bit && !any_lfo(&unit->params))
    return;
  ZqvUnitParams combined = {};
  zqvParamCopy(&combined.block, owner);
  zqvParamMerge(&combined.block, &unit->params.block);
  for (int g = 0; g < kZqvLfoGroups; ++g)
    for (int k = 0; k < kZqvLfoHalfwords; ++k) combined.lfo[g][k] = unit->params.lfo[g][k];
  // Applied to the copy only; written into the unit's own block, the modulation would pile up from
  // tick to tick.
  zqvLfoApply(&combined, unit->phases);
  // The mask is a signed halfword, so a new unit's -1 becomes 0xffff here and sends both levels
  // and pitch.
  const uint32_t changed = static_cast<uint16_t>(combined.block.words[0]);
  if ((changed & kLevelParams) != 0 || level_bit) zqvUnitApplyLevels(unit, &combined);
  if ((changed & kPitchParams) != 0 || pitch_bit) zqvUnitApplyPitch(unit, &combined);
  unit->params.block.words[0] = 0;
}

void tick_port(ZqvPortSlot* port, float seconds) {
  port->link.state &= ~kZqvPortCollected;
  const ZqvParamBlock* owner = owner_block(port);
  if ((port->link.state & kZqvPortPaused) != 0) {
    // Changes made while paused wait in the units and apply on resuming.
    for (ZqvSlotLink* link = port->units.next; link != &port->units; link = link->next) {
      auto* unit = reinterpret_cast<ZqvPortUnit*>(link);
      port->link.state |= unit_status(unit) & kZqvPortCollected;
      unit->params.block.words[0] = static_cast<int16_t>(unit->params.block.words[0] | owner->words[0]);
    }
    return;
  }
  const float dt = present(owner, 10) ? seconds * owner->words[10] / 4096.0f : seconds;
  for (ZqvSlotLink* link = port->units.next; link != &port->units;) {
    auto* unit = reinterpret_cast<ZqvPortUnit*>(link);
    // Read first, because tick_unit may free the unit.
    link = link->next;
    tick_unit(port, unit, dt);
  }
  // A paused port returns earlier, so its channel bits last until it resumes.
  port->level_changed = 0;
  port->pitch_changed = 0;
  if (port->units.next == &port->units) port->link.state &= ~kZqvPortUnits;
}

}  // namespace

extern "C" {

void zqvPortTick(float seconds) {
  for (ZqvSlotLink* link = ZqvPorts.used.next; link != &ZqvPorts.used; link = link->next)
    tick_port(reinterpret_cast<ZqvPortSlot*>(link), seconds);
}

void zqvUnitApplyLevels(ZqvPortUnit* unit, const ZqvUnitParams* combined) {
  const ZqvParamBlock* b = &combined->block;
  const ZqvPortSlot* port = unit->port;
  const ZqvSndSlot* owner = port->owner;
  const bool channel_port = port->kind == 1;
  const int channel = unit_channel(unit);
  int v = scaled(unit->volume, b, 4);
  if (channel_port) {
    const ZqvPortChannel& c = port->channels[channel];
    // Each channel factor has 128 as unity: 4096 with channel volume 64 and the others at 128
    // gives 2048.
    v = (((v * c.volume >> 7) * c.expression >> 7) * owner->channel_volumes[channel]) >> 7;
  }
  int a = scaled(v, b, 2) * unit->level_left >> 12;
  int bb = scaled(v, b, 3) * unit->level_right >> 12;
  int pan = unit->pan + (present(b, 5) ? b->words[5] : 0);
  // Channel pan 0 to 128 becomes an offset from -1024 to 1024.
  if (channel_port) pan += (port->channels[channel].pan - 64) * 16;
  if ((owner->play_flags & (kZqvSndMirror | kZqvSndCentre)) != 0) {
    const ZqvParamBlock* own = &owner->params[kZqvSndApplied];
    const int s = present(own, 5) ? own->words[5] : 0;
    // 0x2000 is a full turn, so mirroring reflects the pan about the sound's own: with s at 0,
    // 1024 becomes 7168, the same angle as -1024. Centring drops the unit and channel pans, and
    // mirroring wins when both flags are set.
    pan = (owner->play_flags & kZqvSndMirror) != 0 ? s + (0x2000 - (pan - s)) : s;
  }
  int dry = scaled(unit->dry, b, 6);
  int wet = scaled(unit->effect, b, 7);
  if (unit->curve == 1) {
    a = square(a);
    bb = square(bb);
    dry = square(dry);
    wet = square(wet);
  }
  for (int n = 0; n < unit->voice_count; ++n) {
    if (unit->voices[n] < 0) continue;
    const int32_t index = n;  // the voice's channel of the unit: left then right
    // Lives on the stack for this pass only, so its address is valid just for the command below.
    const ZqvVoiceLevels levels = {owner->play_flags, a, bb, pan, present(b, 12) ? b->words[12] : 4096,
                                   dry, wet, index, 0, unit->voice_count};
    zqvPspVoiceCommand(unit->voices[n], kZqvCmdLevels, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&levels)), 0);
  }
}

void zqvUnitApplyPitch(ZqvPortUnit* unit, const ZqvUnitParams* combined) {
  const ZqvParamBlock* b = &combined->block;
  int p = scaled(unit->pitch, b, 9);
  if (present(b, 11)) p = p * zqvPitchToRatio(b->words[11]) >> 12;
  int bend = present(b, 8) ? b->words[8] : 0;
  if (unit->port->kind == 1) bend += (unit->port->channels[unit_channel(unit)].bend - 64) * 64;
  if (bend != 0) {
    const int range = bend < 0 ? unit->bend_down : unit->bend_up;
    // Ratios take 128 steps per note: a range of 12 with bend 2048, half of full, gives 768, or
    // six notes. The sign comes from the bend, so both ranges are stored as positive.
    p = p * zqvPitchToRatio(range * 128 * bend >> 12) >> 12;
  }
  for (const int16_t voice : unit->voices)
    if (voice >= 0) zqvPspVoiceCommand(voice, kZqvCmdPitch, static_cast<uint32_t>(p), 0);
}

}  // extern "C"
