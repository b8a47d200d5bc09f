// The special-move matcher written again from its description over plain host records: the
// tests run the guest's matcher and this model on the same fighters, data and input.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace command_model {

using u32 = std::uint32_t;

struct State {
  u32 position = 0, flags = 0, condition = 0;
  std::int32_t window = 0, hold = 0;
  u32 last = 0, earlier = 0;
  bool operator==(const State&) const = default;
};

struct Fighter {
  // Status words by offset (528, 532, ... 564) as the guest's record.
  u32 s528 = 0, s532 = 0, s540 = 0, s548 = 0, s552 = 0, s556 = 0, s560 = 0, s564 = 0;
  std::array<std::int32_t, 6> slot_kinds{-1, -1, -1, -1, -1, -1};
  std::array<u32, 6> slot_a{}, slot_b{};
  std::array<u32, 5> timed_flags{};
  std::int32_t stance = 0, action = 0, controller = 0, preset0 = 0, character = 0, motion_frame = 0, lock = 0;
  std::int32_t hit_stop = 0, stop_counter = 0, second_stop = 0;
  float gauge = 0;
  u32 conditions = 0, buffer_flags = 0;
  u32 held = 0, pressed = 0, short_latch = 0, long_latch = 0;
  std::array<State, 52> states{};
  std::int32_t matched_action = -1, matched_frames = 0;
  u32 matched_flags = 0;
  std::array<u32, 26> params{};
};

// The package's data block: words from `base`, the command list at `list`.
struct Block {
  u32 base = 0, list = 0;
  std::vector<u32> words;
  bool holds(std::uint64_t address, std::uint64_t bytes) const {
    return address >= base && address + bytes <= base + 4ull * words.size();
  }
  u32 at(u32 address) const { return words[(address - base) / 4]; }
};

struct World {
  u32 round_flags = 0;
};

u32 filter_input(const Fighter& f, u32 word);
bool command_gate(const Fighter& f);
void bind(Fighter& f, const Block& b, std::int32_t start);
void match(const World& w, Fighter& f, const Block& b);

}  // namespace command_model
