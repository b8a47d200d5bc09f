// The fighter input routines written again from their description, over plain host records:
// the tests drive the guest's routines and this model with the same inputs.
#pragma once

#include <array>
#include <cstdint>

namespace input_model {

using u32 = std::uint32_t;

// Button preset 0 as the description gives it: square, triangle, circle, cross, L at words
// 0-4, R at 7.
constexpr u32 kPreset0[10] = {0x10, 0x20, 0x40, 0x80, 0x1000000, 0, 0, 0x2000000, 0, 0};

struct Pad {
  u32 buttons = 0;
  std::array<std::int16_t, 14> words{};  // record +32 .. +58
};

struct Fighter {
  int player = 0, pad_index = 0, controller = 0, input_source = 0;
  u32 w528 = 0, w540 = 0, w552 = 0, w556 = 0, w564 = 0, status_a = 0;
  int hit_stop = 0;
  std::int32_t facing = 0;
  float position[3] = {0, 0, 0};
  // The input block, as the guest's (+7024 ..).
  u32 raw = 0, held_previous = 0, held = 0, pressed = 0, changed = 0, released = 0, repeat = 0;
  u32 short_latch = 0, long_latch = 0, raw_previous = 0, pad_raw = 0;
  std::array<std::int16_t, 12> values{};
  std::array<std::uint8_t, 32> hold{}, short_frames{}, long_frames{};
  Fighter* target = nullptr;
};

// What the read routine sees of the world.
struct World {
  std::array<Pad, 4> pads{};
  Pad cpu_pad{};  // the computer's pad of a fighter with a non-zero kind
  std::array<std::array<u32, 10>, 4> tables{};
  bool camera = false, camera_event = false;
  float view_row0[3] = {1, 0, 0};  // the view matrix's first row: the camera's yaw
  int game_mode = 0, sub_mode = 0, link_kind = 0, own_index = 0;
  u32 battle_word40 = 0;
};

struct Log {
  int mode = 0, position = 0, count = 0;
  Fighter* watched = nullptr;
  std::array<u32, 450> words{};
};

u32 map_buttons(const World& w, int player, u32 raw);
void read_pad(const World& w, Fighter& f);
void input_from_pad(const World& w, Log& log, Fighter& f);
void log_record(const World& w, Log& log);
void log_play(const World& w, Log& log, Fighter& f, Fighter* partner);
// The camera's 16-bit yaw for the rows the tests use (exact in the guest's angle function).
std::int32_t camera_yaw(const World& w);

}  // namespace input_model
