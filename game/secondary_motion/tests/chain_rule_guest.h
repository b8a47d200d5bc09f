#pragma once
// The extra-joint rules and tables recompiled (guest/chain_rule_calls.cpp): poses go into the
// guest's scratch by joint number, a rule runs by its number, and the results come back.
#include <bit>
#include <string>
#include <vector>

#include "game_chain_rule_calls_program.h"
#include "kelprun/types.h"
#include "support/clock_at_zero.h"
#include "support/guest_entries.h"

namespace chain_rule_test {

using kelprun::u32;
namespace symbols = recompiled_game_chain_rule_calls::symbols;

struct Pose {
  int32_t state = 0;
  float t[3] = {};  // tx ty tz
  float r[3] = {};  // rx ry rz
};

class RuleGuest : public test_support::GuestEntries {
 public:
  RuleGuest() : GuestEntries(game_chain_rule_calls_program()) {
    test_support::register_clock_at_zero(runtime());
    state_at_ = call(symbols::sym_rule_pose_offset, {0});
    position_at_ = call(symbols::sym_rule_pose_offset, {1});
    angles_at_ = call(symbols::sym_rule_pose_offset, {2});
    bytes_ = call(symbols::sym_rule_pose_offset, {3});
  }

  u32 pose_address(int joint) const { return symbols::sym_rule_scratch + bytes_ * static_cast<u32>(joint); }

  void put(int joint, const Pose& p) {
    const u32 at = pose_address(joint);
    set_word(at + state_at_, static_cast<u32>(p.state));
    for (u32 k = 0; k < 3; ++k) {
      set_word(at + position_at_ + 4 * k, std::bit_cast<u32>(p.t[k]));
      set_word(at + angles_at_ + 4 * k, std::bit_cast<u32>(p.r[k]));
    }
  }

  Pose get(int joint) {
    const u32 at = pose_address(joint);
    Pose p;
    p.state = static_cast<int32_t>(word(at + state_at_));
    for (u32 k = 0; k < 3; ++k) {
      p.t[k] = std::bit_cast<float>(word(at + position_at_ + 4 * k));
      p.r[k] = std::bit_cast<float>(word(at + angles_at_ + 4 * k));
    }
    return p;
  }

  // Every pose of the scratch emptied (state 0, fields zero).
  void clear() {
    for (int j = 0; j < 256; ++j) put(j, Pose{});
  }

  void run(int rule) { call(symbols::sym_rule_run, {static_cast<u32>(rule - 1)}); }

  // The debug lines the last run printed.
  std::vector<std::string> console() {
    std::vector<std::string> lines;
    const u32 count = word(symbols::sym_GameConsole + 8);
    for (u32 i = 0; i < count; ++i) {
      std::string text;
      for (u32 k = 0; k < 128; ++k) {
        const char c = static_cast<char>(runtime().memory.load8(symbols::sym_rule_console + 136 * i + 4 + k));
        if (c == '\0') break;
        text += c;
      }
      lines.push_back(text);
    }
    return lines;
  }

 private:
  u32 state_at_ = 0, position_at_ = 0, angles_at_ = 0, bytes_ = 0;
};

inline u32 bits(float v) { return std::bit_cast<u32>(v); }

}  // namespace chain_rule_test
