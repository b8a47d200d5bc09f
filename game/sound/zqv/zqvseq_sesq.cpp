// SESQ event lists: command bytes followed by typed values; notes, waves, fades, envelopes,
// child units, waits, jumps, loops, register arithmetic and markers.
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvseq_state.h"

namespace {

// Reads one SESQ command at a time and carries it out for the unit that owns the read position.
// zqvSeqSesqEvent skips to the next command byte (0xa0 or above), then arguments are pulled in
// list order through value(), which yields a default and leaves the byte unread when no value
// stands there. The outcome is a port event, a register write, a sequence command or a new read
// position. The return code tells the step to go on or to stop; commands that wait rewind to their
// own first byte, so they are read and evaluated again later.
constexpr int kMaxDepth = 8;   // typed values nest no deeper
constexpr int kMaxPairs = 64;  // weighted choices keep this many pairs

// Builds a number from n bytes of two decimal digits, high byte first: 0x12 0x34 gives 12, then 12
// * 100 + 34 = 1234. Such bytes end at 0x99, below the 0xa0 where commands start. With n zero the
// result is 0; a list that runs out gives the digits read so far. Unsigned arithmetic lets long
// numbers wrap.
uint32_t bcd(ZqvSeqUnit* u, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    const int b = zqvSeqRead(u);
    if (b < 0) break;
    value = value * 100u + static_cast<uint32_t>((b >> 4) * 10 + (b & 15));
  }
  return value;
}

int32_t value(ZqvSeqUnit* u, int32_t fallback, int depth);

// Joins two register sets under one index: 0 to 31 are global, 32 to 39 belong to the owning
// sound, so 35 reads its registers[3]. Higher indexes read as 0.
int32_t register_value(const ZqvSeqUnit* u, uint32_t index) {
  if (index < 32) return zqvSndGetGlobalReg(static_cast<int>(index));
  if (index < 40) return u->slot->owner->registers[index - 32];
  return 0;
}

int32_t random_value(ZqvSeqUnit* u, int depth) {
  // The bounds are held in 64 bits because the difference of two 32-bit values, plus one, may not
  // fit in 32.
  int64_t lo = value(u, 0, depth + 1);
  int64_t hi = value(u, 0, depth + 1);
  const int64_t step = value(u, 0, depth + 1);
  if (hi < lo) {
    const int64_t t = lo;
    lo = hi;
    hi = t;
  }
  if (hi == lo) return static_cast<int32_t>(lo);
  const int64_t r = zqvRand();
  if (step < 2) return static_cast<int32_t>(lo + r % (hi - lo + 1));
  // Steps count up from the low end, so the high end may be out of reach: 10 to 20 by 4 has 10 / 4
  // + 1 = 3 choices, 10, 14 and 18.
  return static_cast<int32_t>(lo + (r % ((hi - lo) / step + 1)) * step);
}

// Picks one of several values, each followed by its weight. The count comes first, in n digit
// bytes; a count of zero, or no pair at all, gives the fallback.
int32_t weighted_value(ZqvSeqUnit* u, int n, int32_t fallback, int depth) {
  const uint32_t count = bcd(u, n);
  if (count < 1) return fallback;
  int32_t values[kMaxPairs];
  int64_t weights[kMaxPairs];
  int kept = 0;
  int64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t before = u->position;
    const int32_t v = value(u, 0, depth + 1);
    const int32_t w = value(u, 0, depth + 1);
    if (u->position == before) break;  // no pair stands there: the list is shorter than its count
    // Pairs beyond the table are still read, so that the position ends up behind the whole list,
    // but they cannot be chosen.
    if (kept == kMaxPairs) continue;
    values[kept] = v;
    // A negative weight counts by its magnitude. It is widened before the sign change because the
    // lowest 32-bit value has no positive twin.
    weights[kept] = w < 0 ? -static_cast<int64_t>(w) : w;
    sum += weights[kept++];
  }
  if (kept == 0) return fallback;
  // When the weights are all zero the kept values become equally likely, which also keeps the
  // modulo below from dividing by zero.
  if (sum < 1) {
    for (int i = 0; i < kept; ++i) weights[i] = 1;
    sum = kept;
  }
  // Walks the weights until the draw falls inside one: with weights 1 and 3 and a draw of 2, the
  // first takes 1 off, the remaining 1 is below 3, and the second value is returned.
  int64_t r = zqvRand() % sum;
  for (int i = 0; i < kept; ++i) {
    if (r < weights[i]) return values[i];
    r -= weights[i];
  }
  return values[kept - 1];
}

// The type byte holds the kind in its high half and, for most kinds, the number of digit bytes in
// its low half: 0x12 0x01 0x50 is minus 150. Nested values come back here with depth + 1, and the
// depth test stops endless nesting in a damaged list.
int32_t value(ZqvSeqUnit* u, int32_t fallback, int depth) {
  const int b = zqvSeqPeek(u, 0);
  if (b < 0 || b >= 0xa0) return fallback;
  zqvSeqRead(u);
  const int n = b & 15;
  const int type = b & 0xf0;
  if (depth > kMaxDepth || type > 0x50) {
    // Just the type byte has been consumed at this point. Bytes left behind it that are below 0xa0
    // are skipped before the next command.
    ZQV_ERROR(kZqvSeqSource, "unknown data type (%X)\n", b);
    return depth > kMaxDepth ? fallback : 0;
  }
  switch (type) {
    case 0x00: return static_cast<int32_t>(bcd(u, n));
    case 0x10: return static_cast<int32_t>(0u - bcd(u, n));
    case 0x20: return random_value(u, depth);
    case 0x30: return zqvSndGetGlobalReg(static_cast<int>(bcd(u, n)));
    case 0x40: return register_value(u, bcd(u, n));
    default: return weighted_value(u, n, fallback, depth);
  }
}

int32_t V(ZqvSeqUnit* u, int32_t fallback = 0) { return value(u, fallback, 0); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// SESQ parameter numbers to port parameters; -1 unmapped.
int map_parameter(int n) {
  // Numbers 0 to 7 move up by 4. The four groups starting at 16, 24, 32 and 40 have six parameters
  // each and are packed without their gaps: 26 is the third of the second group, 13 + 6 + 2 = 21,
  // while 22 and 23 map to nothing.
  if (n >= 0 && n <= 7) return n + 4;
  for (int g = 0; g < 4; ++g)
    if (n >= 16 + 8 * g && n <= 21 + 8 * g) return 13 + 6 * g + (n - 16 - 8 * g);
  return -1;
}

// Makes a command wait by putting the position back on its first byte and stopping the step. Its
// arguments are evaluated afresh on the next reading, so a register or random value among them may
// differ.
int come_back(ZqvSeqUnit* u, uint32_t start) {
  u->position = start;
  u->wait = 0;
  return kZqvSeqStop;
}

// Offsets count from the start of the list, not from the command. Two negative ones are special:
// -1 ends the unit and -2 reads the same command again later. Other jumps work just for lists in
// memory.
int jump(ZqvSeqUnit* u, int32_t offset, uint32_t start) {
  if (offset == -1) {
    u->ended = 1;
    return kZqvSeqStop;
  }
  if (offset == -2) return come_back(u, start);
  if (u->source == kZqvSeqMemory && offset >= 0 && static_cast<uint32_t>(offset) < u->length) {
    u->position = static_cast<uint32_t>(offset);
    return kZqvSeqGoOn;
  }
  ZQV_ERROR(kZqvSeqSource, "out of range jump (%d)\n", offset);
  return kZqvSeqStop;
}

int slot_id(const ZqvSeqUnit* u) { return u->slot->link.index; }

bool child_exists(const ZqvSeqUnit* u, int32_t number) {
  for (ZqvSlotLink* link = u->slot->units.next; link != &u->slot->units; link = link->next)
    if (link->index == number) return true;
  return false;
}

// Mode 0 asks the unit's own port; other modes ask the ports of the units whose sound plays the
// same resource.
bool key_busy(const ZqvSeqUnit* u, int32_t key, int mode) {
  if (mode == 0) return zqvPortHasKey(u->port, key) > 0;
  const int resource = u->slot->owner->resource;
  for (ZqvSeqUnit* other = zqvSeqNextUnit(nullptr); other != nullptr; other = zqvSeqNextUnit(other))
    if (other->slot->owner->resource == resource && zqvPortHasKey(other->port, key) > 0) return true;
  return false;
}

// Units that play a sequence of a resource: by their sound, or started with it.
bool plays(const ZqvSeqUnit* u, int resource, int set, int sequence) {
  // The first test matches by the owning sound, so child units of that sound match too, whatever
  // sequence they run themselves.
  const ZqvSndSlot* owner = u->slot->owner;
  if (owner->kind == kZqvSndSeq && owner->resource == resource && owner->index == set && owner->entry == sequence)
    return true;
  return u->resource == resource && u->set == set && u->number == sequence;
}

// The target is read as a register reference, not as a value, so its type byte is taken apart
// here. The two operands follow; assignment (0xe0) uses just the first.
void registers(ZqvSeqUnit* u, int command) {
  const int rb = zqvSeqRead(u);
  const int kind = rb & 0xf0;
  const uint32_t index = rb >= 0 && (kind == 0x30 || kind == 0x40) ? bcd(u, rb & 15) : 0;
  // Operands are widened so that sums, products and the lowest value divided by -1 do not
  // overflow; the result is then cut to its low 32 bits.
  const int64_t a = V(u);
  int64_t b = V(u);
  int64_t r = 0;
  switch (command) {
    case 0xe0: r = a; break;
    case 0xe1: r = a + b; break;
    case 0xe2: r = a - b; break;
    case 0xe3: r = a * b; break;
    // A zero divisor counts as 1, so division returns the first operand and the remainder is 0.
    case 0xe4: r = a / (b == 0 ? 1 : b); break;
    case 0xe5: r = a % (b == 0 ? 1 : b); break;
    case 0xe6: r = a & b; break;
    case 0xe7: r = a | b; break;
    default: r = a ^ b; break;
  }
  const int32_t result = static_cast<int32_t>(r);
  if (kind == 0x30) zqvSndSetGlobalReg(static_cast<int>(index), result);
  if (kind != 0x40 || index >= 40) return;
  if (index < 32) zqvSndSetGlobalReg(static_cast<int>(index), result);
  else u->slot->owner->registers[index - 32] = result;
}

void send(const ZqvSeqUnit* u, const int32_t* event, int broadcast) { zqvSeqSend(u, event, broadcast); }

void envelope(ZqvSeqUnit* u) {
  const int32_t key = V(u), mode = V(u), attack_mode = V(u), attack = V(u), decay = V(u), sustain_level = V(u);
  const int32_t sustain_mode = V(u), sustain_rate = V(u), release_mode = V(u), release = V(u), broadcast = V(u);
  // Tested after the arguments are read, so an ignored command still moves the position past
  // itself.
  if (mode != 0) return;
  // Attack mode is bit 15, attack bits 8 to 14, decay bits 4 to 7 and sustain level bits 0 to 3.
  // Mode 1 with 10, 3 and 5 packs to 32768 + 2560 + 48 + 5 = 35381. Clamping keeps a large
  // argument out of its neighbour's bits.
  const int32_t word1 = (attack_mode == 1 ? 1 << 15 : 0) | clamp(attack, 0, 127) << 8 | clamp(decay, 0, 15) << 4 |
                        clamp(sustain_level, 0, 15);
  // The sign of the sustain rate picks the curve bits and its size is stored inverted: -100 in
  // mode 1 gives 6 << 13 plus 27 << 6, which is 49152 + 1728 = 50880.
  const int curve = sustain_rate < 0 ? (sustain_mode == 1 ? 6 : 2) : (sustain_mode == 1 ? 4 : 0);
  const int rate = clamp(sustain_rate < 0 ? -sustain_rate : sustain_rate, 0, 127);
  const int32_t word2 = curve << 13 | (127 - rate) << 6 | (release_mode == 1 ? 1 << 5 : 0) | clamp(release, 0, 31);
  const int32_t event[4] = {kZqvEvEnvelope, key, word1, word2};
  send(u, event, broadcast);
}

void fade(ZqvSeqUnit* u) {
  const int32_t key = V(u), parameter = V(u);
  int32_t target = V(u);
  const int32_t ticks = V(u), relative = V(u), broadcast = V(u);
  const int mapped = map_parameter(parameter);
  if (mapped < 0) return;
  // For the first parameter of each group the target is itself a SESQ parameter number, so it
  // needs the same mapping; an unmapped one drops the fade.
  if (parameter == 16 || parameter == 24 || parameter == 32 || parameter == 40) {
    target = map_parameter(target);
    if (target < 0) return;
  }
  // Tick length is in microseconds: 96 ticks of 5000 make 480 ms.
  const int32_t ms = static_cast<int32_t>(static_cast<double>(ticks) * u->tick_length / 1000.0);
  const int32_t event[6] = {kZqvEvFade, key, mapped, target, ms, relative};
  send(u, event, broadcast);
}

void wave(ZqvSeqUnit* u, int type) {
  const int32_t key = V(u), wave = V(u), volume = V(u, 4096), priority = V(u, 128);
  const int32_t group = V(u), mode = V(u), limit = V(u);
  const int32_t event[9] = {type, key, u->banks[0], wave, volume, priority, group, mode, limit};
  zqvPortCommand(u->port, event);
}

void end_playing(ZqvSeqUnit* u, bool release) {
  const int32_t set = V(u), sequence = V(u);
  const int32_t mode = release ? V(u) : 0;
  // The resource searched for comes from the unit's first bank, and the calling unit is not
  // excluded from the search.
  const int resource = u->banks[0];
  for (ZqvSeqUnit* other = zqvSeqNextUnit(nullptr); other != nullptr; other = zqvSeqNextUnit(other)) {
    if (!plays(other, resource, set, sequence)) continue;
    if (!release) {
      other->loop_off = 1;
      continue;
    }
    const int32_t event[2] = {mode == 1 ? kZqvEvReleaseAll : kZqvEvStopAll, 0};
    zqvPortCommand(other->port, event);
    other->ended = 1;
  }
}

}  // namespace

extern "C" {

int32_t zqvSeqValue(ZqvSeqUnit* u, int32_t fallback) { return value(u, fallback, 0); }

int zqvSeqSesqEvent(ZqvSeqUnit* u) {
  // Drops value bytes that the previous command did not take, so reading resumes at a command.
  for (;;) {
    const int b = zqvSeqPeek(u, 0);
    if (b < 0) return kZqvSeqStop;
    if (b >= 0xa0) break;
    zqvSeqRead(u);
  }
  const uint32_t start = u->position;
  const int command = zqvSeqRead(u);
  // The top byte of a unit's number is its nesting level. Child 3 of a level 0 unit becomes
  // 0x01000003, which keeps it apart from unit 3 of the level above.
  const int32_t depth_next = ((u->link.index >> 24) + 1) << 24;
  switch (command) {
    case 0xb0: {
      // Declarators in one statement are evaluated left to right, which keeps the reads in list
      // order. Passing V(u) several times as function arguments would leave that order open.
      const int32_t child = V(u), set = V(u), sequence = V(u);
      V(u);
      zqvSeqStartChild(u->slot, child + depth_next, u->resource, set, sequence);
      return kZqvSeqGoOn;
    }
    case 0xb1: {
      const int32_t stop[2] = {4, V(u) + depth_next};
      zqvSeqCommand(slot_id(u), stop);
      return kZqvSeqGoOn;
    }
    case 0xb2: {
      const int32_t release[3] = {2, V(u) + depth_next, 1};
      zqvSeqCommand(slot_id(u), release);
      return kZqvSeqGoOn;
    }
    // Waits for as long as the child is on the slot's unit list.
    case 0xb3: return child_exists(u, V(u) + depth_next) ? come_back(u, start) : kZqvSeqGoOn;
    case 0xc0: fade(u); return kZqvSeqGoOn;
    case 0xc1: {
      const int32_t key = V(u), index = V(u), broadcast = V(u);
      const int32_t event[3] = {kZqvEvEnvelopeIndex, key, index};
      send(u, event, broadcast);
      return kZqvSeqGoOn;
    }
    case 0xc2: {
      const int32_t key = V(u), first = V(u, 12), second = V(u, 12), broadcast = V(u);
      const int32_t event[4] = {kZqvEvEnvelopeIndex, key, first, second};
      send(u, event, broadcast);
      return kZqvSeqGoOn;
    }
    case 0xc3: envelope(u); return kZqvSeqGoOn;
    case 0xd0: {
      const int32_t key = V(u), set = V(u), note = V(u), velocity = V(u, 4096);
      const int32_t event[6] = {kZqvEvNote, key, u->banks[0], set, note, velocity};
      zqvPortCommand(u->port, event);
      return kZqvSeqGoOn;
    }
    case 0xd1:
    case 0xd2: {
      const int32_t key = V(u), broadcast = V(u);
      const int32_t event[3] = {command == 0xd1 ? kZqvEvStopKey : kZqvEvNoteOff, key, 0};
      send(u, event, broadcast);
      return kZqvSeqGoOn;
    }
    case 0xd3: {
      const int32_t key = V(u), mode = V(u);
      return key_busy(u, key, mode) ? come_back(u, start) : kZqvSeqGoOn;
    }
    case 0xd4: wave(u, kZqvEvWave); return kZqvSeqGoOn;
    case 0xd5: wave(u, kZqvEvWaveNumber); return kZqvSeqGoOn;
    case 0xe0: case 0xe1: case 0xe2: case 0xe3: case 0xe4: case 0xe5: case 0xe6: case 0xe7: case 0xe8:
      registers(u, command);
      return kZqvSeqGoOn;
    case 0xf0: return kZqvSeqGoOn;
    case 0xf1: zqvSeqAddWait(u, static_cast<double>(V(u)) * u->tick_length); return kZqvSeqGoOn;
    case 0xf2: return jump(u, V(u), start);
    case 0xf3: zqvSeqLoopStart(u, V(u)); return kZqvSeqGoOn;
    case 0xf4: return zqvSeqLoopEnd(u, start);
    // The three values are read whether or not the jump is taken. With offset -2 the comparison is
    // repeated until it fails, which turns the command into a wait on a register.
    case 0xf5: case 0xf6: case 0xf7: case 0xf8: {
      const int32_t a = V(u), b = V(u), offset = V(u);
      const bool taken = command == 0xf5 ? a == b : command == 0xf6 ? a != b : command == 0xf7 ? a < b : a <= b;
      return taken ? jump(u, offset, start) : kZqvSeqGoOn;
    }
    case 0xf9: zqvSeqMarker(u, V(u)); return kZqvSeqGoOn;
    case 0xfa: end_playing(u, false); return kZqvSeqGoOn;
    case 0xfb: end_playing(u, true); return kZqvSeqGoOn;
    case 0xfe: {
      const int32_t v = V(u);
      ZQV_INFO("%X(%d)", static_cast<unsigned>(v), v);
      return kZqvSeqGoOn;
    }
    case 0xff: u->ended = 1; return kZqvSeqStop;
    // A list in memory ends at an unknown command. Other sources carry on, and the value bytes
    // behind it are skipped by the loop at the top.
    default:
      ZQV_ERROR(kZqvSeqSource, "unknown SESQ message %X\n", command);
      if (u->source == kZqvSeqMemory) {
        u->ended = 1;
        return kZqvSeqStop;
      }
      return kZqvSeqGoOn;
  }
}

}  // extern "C"
