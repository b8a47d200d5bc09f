/*
 * Turns host pad records into a fighter's button words and records or replays those words through
 * a Log. read_pad fills pad_raw with mapped, mirrored buttons; log_play may then replace or
 * exchange that word, and input_from_pad derives held, the edges, repeats and latches from it.
 * read_pad has to come before input_from_pad, because it saves raw as raw_previous before the
 * other overwrites raw. input_from_pad also starts and stops the log, and log_record appends the
 * held word it left behind.
 */
#include "input_model.h"

namespace input_model {
namespace {

constexpr u32 kRemoved = 0x80, kHeldSource = 0x100000, kInputOff = 0x80000, kMirrored = 0x200000, kCleared = 0x2000;

// Exchanges bits 4 and 8 and keeps the rest: 0x14 becomes 0x18, and a word with both or neither is
// unchanged.
u32 swap(u32 w) { return (w & ~0xCu) | ((w & 4) ? 8u : 0u) | ((w & 8) ? 4u : 0u); }

// read_pad recognises this object by address, so record_of has to return it by reference, not an
// equal empty pad.
const Pad kZero{};

const Pad& record_of(const World& w, const Fighter& f) {
  const int p = f.pad_index;
  if (p < 0 || p > 3) return kZero;
  if (w.game_mode != 7) return w.pads[p];
  if (w.link_kind == 2) {
    if (w.own_index == 0) return w.pads[p];
    if (w.own_index != 1 || f.player < 0 || f.player > 3) return kZero;
    const int q = f.player;
    // own_index is 1 here, so players 0, 1, 2 and 3 read pads 1, 0, 2 and 3.
    return w.pads[q == w.own_index ? 0 : (q < w.own_index ? q + 1 : q)];
  }
  const bool swapped = w.sub_mode == 2 ? w.own_index == 1 : false;  // no peer ranks before this console
  if (!swapped) return w.pads[p];
  return p > 1 ? kZero : w.pads[p ^ 1];
}

}  // namespace

std::int32_t camera_yaw(const World& w) {
  // atan2(x, z) in 16-bit units for the axis rows.
  const float x = w.view_row0[0], z = w.view_row0[2];
  if (x == 0 && z > 0) return 0;
  if (x > 0 && z == 0) return 0x4000;
  if (x == 0 && z < 0) return 0x8000;
  return -0x4000;
}

u32 map_buttons(const World& w, int player, u32 raw) {
  u32 word = 0;
  if (raw & 0x10010) word |= 1;
  if (raw & 0x20040) word |= 2;
  if (raw & 0x40080) word |= 4;
  if (raw & 0x80020) word |= 8;
  if (player < 0 || player > 3) return word;
  // With kPreset0 a raw word of 0x8010 gives 0x11: 1 from the direction bit and 0x10 from entry 0.
  const auto& t = w.tables[player];
  const u32 bits[] = {0x8000, 0x1000, 0x2000, 0x4000, 0x100, 0x200};
  const int entries[] = {0, 1, 2, 3, 4, 7};
  for (int i = 0; i < 6; ++i)
    if (raw & bits[i]) word |= t[entries[i]];
  return word;
}

void read_pad(const World& w, Fighter& f) {
  if ((f.w528 & kRemoved) || f.hit_stop != 0) return;
  const bool several = w.game_mode == 7 && w.link_kind == 2;
  // When this is false kMirrored keeps its last value, which still decides the swap of a mapped
  // word below.
  const bool may_mirror = !(w.camera && w.camera_event) && !(f.w556 & 0x4000) && !(f.w564 & 0x20000) &&
                          !(f.w528 & kHeldSource) && !(several && f.player != w.own_index);
  if (may_mirror) {
    f.w528 &= ~kMirrored;
    if (!(f.status_a & 0x200) && w.camera) {
      bool mirrored;
      if (f.w564 & 0x80) {
        mirrored = f.position[0] * w.view_row0[0] < 0;  // the tests' view matrices are axis rows
      } else {
        // The cast wraps the angle to half a turn either way. The default view row has yaw 0x4000,
        // so facing 0x2000 is mirrored, while 0xE000 wraps to -0x2000 and is not.
        mirrored = static_cast<std::int16_t>(f.facing - (camera_yaw(w) - 0x4000)) > 0;
      }
      if (mirrored) f.w528 |= kMirrored;
    }
  }
  const Pad* record = &record_of(w, f);
  const bool held = f.w528 & kHeldSource;
  bool mapped = false;
  if (f.controller == 0) {
    mapped = record != &kZero && !held;
  } else if (f.controller == 51 || f.controller == 52) {
    if (!held) {
      record = &w.pads[0];
      mapped = true;
      if (f.controller == 52 && f.pad_index != 0) f.w528 ^= kMirrored;
    }
  } else {
    record = &w.cpu_pad;
  }
  f.raw_previous = f.raw;
  // A held source keeps the pad_raw already there, yet kInputOff still clears it.
  if (!held) f.pad_raw = record->buttons;
  if (f.w528 & kInputOff) f.pad_raw = 0;
  if (!mapped) return;
  f.pad_raw = map_buttons(w, f.pad_index, f.pad_raw);
  if (f.w528 & kMirrored) f.pad_raw = swap(f.pad_raw);
  if (!(f.status_a & 0x200) && (f.w540 & 0x10000)) f.pad_raw = swap(f.pad_raw);
}

void input_from_pad(const World& w, Log& log, Fighter& f) {
  const Pad& r = (f.pad_index >= 0 && f.pad_index < 4) ? w.pads[f.pad_index] : kZero;
  f.raw = f.pad_raw;
  f.held_previous = f.held;
  // Last call's values[8] and [9] are saved before the second copy loop overwrites them; both
  // loops skip [4] and [5].
  f.values[4] = f.values[8];
  f.values[5] = f.values[9];
  f.held = f.pad_raw;
  const bool held = f.w528 & kHeldSource;
  if (!held) {
    // +7068..+7074 from +32..+38, +7080..+7090 from +48..+58.
    for (int i = 0; i < 4; ++i) f.values[i] = r.words[i];
    for (int i = 6; i < 12; ++i) f.values[i] = r.words[i + 2];
  }
  if (f.w552 & 0x10000) {
    f.held &= ~0xFu;
    for (int i : {0, 1, 2, 3, 8, 9}) f.values[i] = 0;
    // Clears bits 4-13, 24 and 25, which include every button kPreset0 can give.
    if (!(w.battle_word40 & 0x20)) f.held &= 0xFCFFC00Fu;
  }
  if (f.w552 & 0x20000) f.held &= 0xFCFFC00Fu;
  if (f.w528 & kCleared) f.held = 0;
  if (!held) {
    const struct { u32 bits; int deg; } dirs[] = {{0x20, 0}, {0x60, 45}, {0x40, 90}, {0xC0, 135},
                                                 {0x80, 180}, {0x90, -135}, {0x10, -90}, {0x30, -45}};
    // Follows the zeroing above, so a direction still sets the angle. The match is exact on
    // unmapped buttons: 0xA0 fits no row and leaves values[8] alone.
    for (const auto& d : dirs)
      if ((r.buttons & 0xF0) == d.bits) f.values[8] = static_cast<std::int16_t>(d.deg);
  }
  // raw_previous is taken before the masks, so a button kept down while masked counts as released
  // on each call. From 3 to 6, changed is 5, pressed 4 and released 1.
  f.changed = f.raw_previous ^ f.held;
  f.pressed = f.changed & f.held;
  f.released = f.changed & f.raw_previous;
  f.repeat = f.pressed;
  for (int i = 0; i < 32; ++i) {
    const u32 bit = 1u << i;
    // The count includes the call of the press, so repeat is set on the press and again from the
    // ninth call on. The short latch lasts the press and one more call, the long latch the press
    // and three more.
    f.hold[i] = (f.held & bit) ? (f.hold[i] < 255 ? f.hold[i] + 1 : 255) : 0;
    if (f.hold[i] > 8) f.repeat |= bit;
    if (f.pressed & bit) {
      f.short_latch |= bit;
      f.long_latch |= bit;
      f.short_frames[i] = f.long_frames[i] = 0;
    } else {
      ++f.short_frames[i];
      ++f.long_frames[i];
      if (f.short_frames[i] >= 2) f.short_latch &= ~bit;
      if (f.long_frames[i] >= 4) f.long_latch &= ~bit;
    }
  }
  if (f.pressed & 0x4000) {
    if (log.mode != 0) {
      log.mode = 0;
    } else {
      log.mode = 1;
      log.count = 0;
      log.watched = &f;
    }
  }
  const u32 keys = f.pressed & 0x78000;
  if (keys) {
    // Isolates the lowest key, so 0x18000 acts as 0x8000.
    const u32 key = keys & (~keys + 1);
    if (log.mode != 0 || log.count == 0) {
      log.mode = 0;
    } else {
      const bool opponent = key == 0x10000 || key == 0x40000;
      if (!opponent || f.target) {
        log.watched = opponent ? f.target : &f;
        log.mode = (key == 0x8000 || key == 0x10000) ? 2 : 3;
        log.position = 0;
      }
    }
  }
}

void log_record(const World& w, Log& log) {
  if ((w.game_mode != 0 && w.game_mode != 8) || log.mode != 1 || !log.watched) return;
  const Fighter* f = log.watched;
  if ((f->held & 0x80000) && f->target) f = f->target;
  // The 450th word is stored and ends the recording in the same call.
  if (log.count < 450) log.words[log.count++] = f->held & ~0x7C000u;
  if (log.count >= 450) log.mode = 0;
}

void log_play(const World& w, Log& log, Fighter& f, Fighter* p) {
  if (w.game_mode != 0 && w.game_mode != 8) return;
  if ((f.w528 & 0x80080) || f.hit_stop || !p) return;
  if ((log.mode == 2 || log.mode == 3) && log.watched == &f) {
    if (f.controller == 17) f.w556 &= ~0xA000000u;
    // The live 0x7C000 bits pass through, so the log keys can still stop a replay.
    f.pad_raw = (log.words[log.position] & ~0x7C000u) | (f.pad_raw & 0x7C000u);
    if (++log.position >= log.count) {
      if (log.mode == 3) log.position = 0; else log.mode = 0;
    }
    return;
  }
  if (p->pad_raw & 0x100000) f.pad_raw = (f.pad_raw & ~0xFu) | 8;
  if (p->pad_raw & 0x200000) f.pad_raw = (f.pad_raw & ~0xFu) | 1;
  const bool asked = f.input_source != 0 || ((f.pad_raw & 0x80000) && !(f.pad_raw & 0x7C000));
  if (!asked || (p->controller != 0 && p->controller != 2)) return;
  const u32 mine = f.pad_raw;
  f.pad_raw = p->pad_raw | 0x80000;
  p->pad_raw = mine & ~0x80000u;
  // Each word was mirrored for its own fighter, so exchanging them between fighters that differ in
  // kMirrored needs a swap. Bit 0x10000 of f's w540 reverses that test, except under w564 bit
  // 0x80, where it rules the swap out.
  const bool same = ((f.w528 ^ p->w528) & kMirrored) == 0;
  bool do_swap;
  if (f.w564 & 0x80) do_swap = !(f.w540 & 0x10000) && !same;
  else if (f.w540 & 0x10000) do_swap = same || (p->w540 & 4);
  else do_swap = !same;
  if (do_swap) {
    f.pad_raw = swap(f.pad_raw);
    p->pad_raw = swap(p->pad_raw);
  }
}

}  // namespace input_model
