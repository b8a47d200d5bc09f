// The fixture the effect objects' tests share: the guest program of the objects' entries
// called one at a time, the owner, battle and signal words, the kill broadcast and the
// primitives a draw leaves in the display list.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_effect_objects_calls_program.h"
#include "objects_guest.h"

namespace effect_test {

using kelprun::i32;
using kelprun::u32;
namespace symbols = recompiled_game_effect_objects_calls::symbols;

constexpr u32 kKill = 0x1000;
// FighterObject, BattleState, PauseState and SysWork words the rules read.
constexpr u32 kOwnerAction = 1512, kOwnerStatus = 532, kOwnerStop = 10920, kOwnerHitStop = 10948;
constexpr u32 kBattleFlags = 0, kRoundFlags = 32, kKillTarget = 0x64, kKillCode = 0x68;

inline u32 fbits(float f) { return std::bit_cast<u32>(f); }

struct V3 {
  float x, y, z;
};

// The swing's pool, its sheet's words and the words of the sheet's edges.
constexpr u32 kPoolSwing = 5;
constexpr u32 kSheetFlags = 0, kSheetFirstEdge = 24, kSheetEdgeCount = 48;
constexpr u32 kEdgeNext = 8, kEdgeLocal = 12, kEdgeMatrix = 1488;

// A primitive the display list draws: its type, vertex count, vertex type and vertex address.
struct Primitive {
  u32 type, count, vertex_type, vertices;
};

// A kill broadcast sent to one object made with kind flags `kind`: the kill id and code, then
// the object's answer, how many it counted handled and the state it is left in.
struct KillCase {
  const char* what;
  u32 kind;
  i32 id, code;
  u32 answer, handled, state;
};

class EffectObjectsTest : public ::testing::Test {
 protected:
  EffectObjectsTest() : guest_(game_effect_objects_calls_program()) {
    effect_test::install_objects_calls(guest_, &printed_);
    call(symbols::sym_eft_objects_setup, {});
    owner_ = call(symbols::sym_eft_objects_owner, {});
    battle_ = call(symbols::sym_eft_objects_battle, {});
    sys_ = call(symbols::sym_eft_objects_sys_work, {});
  }

  u32 call(u32 function, std::initializer_list<u32> args) {
    u32 result = 0;
    if (!guest_.call(function, args, result)) {
      throw std::runtime_error("stopped: " + guest_.runtime().error_text() + " " + printed_);
    }
    return result;
  }
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  float real(u32 address) { return std::bit_cast<float>(word(address)); }
  void poke(u32 address, u32 value) { guest_.runtime().memory.store32(address, value); }
  u32 block(const std::vector<u32>& words, u32 offset = 0) {
    std::vector<kelprun::u8> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return guest_.put(offset, bytes);
  }
  u32 send(u32 work, u32 message) { return call(symbols::sym_TaskSend, {work, message}); }
  bool live(u32 work) { return call(symbols::sym_TaskIsLive, {work}) != 0; }
  u32 kill(i32 id, i32 code) {
    poke(sys_ + kKillTarget, static_cast<u32>(id));
    poke(sys_ + kKillCode, static_cast<u32>(code));
    call(symbols::sym_TaskBroadcast, {kKill});
    return word(call(symbols::sym_eft_objects_handled, {}));
  }
  // The case's kill sent to the task of `work` alone: its answer and handled count as the case says.
  void expect_kill(const KillCase& c, u32 work) {
    const u32 before = word(call(symbols::sym_eft_objects_handled, {}));
    poke(sys_ + kKillTarget, static_cast<u32>(c.id));
    poke(sys_ + kKillCode, static_cast<u32>(c.code));
    EXPECT_EQ(send(work, kKill), c.answer) << c.what;
    EXPECT_EQ(word(call(symbols::sym_eft_objects_handled, {})) - before, c.handled) << c.what;
  }
  // Every command of the list since it was begun, in order, jumps over data followed.
  template <typename Visit>
  void walk(u32 list, Visit visit) {
    const u32 words = call(symbols::sym_eft_objects_list_words, {});
    u32 base = 0;
    for (u32 i = 0; i < words; ++i) {
      const u32 w = word(list + 4 * i), cmd = w >> 24, arg = w & 0xFFFFFF;
      if (cmd == 8) {  // a jump over data
        i = ((base | arg) - list) / 4 - 1;
      } else if (cmd == 16) {
        base = (arg << 8) & 0x0F000000;
      }
      if (!visit(cmd, arg, base)) return;
    }
  }
  // The primitives drawn since the list was begun.
  std::vector<Primitive> primitives(u32 list) {
    std::vector<Primitive> out;
    u32 type = 0, address = 0;
    walk(list, [&](u32 cmd, u32 arg, u32 base) {
      if (cmd == 18) {
        type = arg;
      } else if (cmd == 1) {
        address = base | arg;
      } else if (cmd == 4) {
        out.push_back({(arg >> 16) & 7, arg & 0xFFFF, type, address});
      }
      return true;
    });
    return out;
  }
  // The texels of texture level 0 the list binds before its first primitive, 0 when it binds none.
  u32 bound_texels(u32 list) {
    u32 low = 0, high = 0;
    walk(list, [&](u32 cmd, u32 arg, u32) {
      if (cmd == 0xA0) low = arg;
      if (cmd == 0xA8) high = (arg & 0x0F0000) << 8;
      return cmd != 4;
    });
    return high | low;
  }
  // The texels binding no image gives: the plain default image's.
  u32 default_texels() {
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    call(symbols::sym_ImgBindTexture, {0});
    return bound_texels(list);
  }

  GuestCall guest_;
  std::string printed_;
  u32 owner_ = 0, battle_ = 0, sys_ = 0;
};

}  // namespace effect_test
