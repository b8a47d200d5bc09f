/*
 * Lets host tests drive the shooting scene inside the guest program. Methods store words in guest
 * memory, call guest functions by their symbol addresses and read the results back. Construction
 * runs the scene setup, so a test starts from a fresh scene. op() writes its words from kArgs each
 * time, over those of the previous operation.
 */
#include "scn_guest.h"

namespace scn_test {

namespace symbols = recompiled_game_ui2d_calls::symbols;

ScnGuest::ScnGuest() : scene_(symbols::sym_GameScn) { call(symbols::sym_scn_setup); }

u32 ScnGuest::call(u32 function, std::initializer_list<u32> args) { return g_.call(function, args); }

u32 ScnGuest::op(Op op, std::initializer_list<u32> words) {
  u32 at = ui2d_test::Ui2dGuest::kArgs;
  for (const u32 w : words) g_.store(at, {w}), at += 4;
  return call(symbols::sym_scn_op, {op, ui2d_test::Ui2dGuest::kArgs});
}

u32 ScnGuest::parts(u32 count) { return call(symbols::sym_scn_parts, {count}); }

u32 ScnGuest::create_player(u32 part) { return call(symbols::sym_ScnPlayerCreate, {part}); }

void ScnGuest::hold(u32 buttons) { call(symbols::sym_scn_hold_buttons, {buttons}); }

u32 ScnGuest::word(u32 address) { return g_.load(address); }

void ScnGuest::set(u32 address, u32 value) { g_.store(address, {value}); }

void ScnGuest::set_vec(u32 address, Vec v) { g_.store(address, {bits(v.x), bits(v.y), bits(v.z)}); }

u32 ScnGuest::spawn_actor(u32 flags, Vec at, u32 owner) {
  return op(kActorSpawn, {7, 0, flags, owner, bits(at.x), bits(at.y), bits(at.z), 0, bits(180.0f), 0});
}

u32 ScnGuest::spawn_item(u32 flags, Vec at, Vec d, u32 owner, u32 kind, float angle) {
  return op(kItemSpawn, {owner, flags, kind, 0, bits(angle), bits(at.x), bits(at.y), bits(at.z), 0, 0, 0, bits(d.x),
                         bits(d.y), bits(d.z)});
}

std::vector<Event> ScnGuest::events() {
  const u32 log = symbols::sym_scn_events;
  std::vector<Event> out;
  // The log is a count followed by pairs of words: event 0 has its code at log + 4 and its object
  // at log + 8, event 1 eight bytes later.
  for (u32 i = 0; i < word(log); ++i) out.push_back({word(log + 4 + 8 * i), word(log + 8 + 8 * i)});
  return out;
}

std::vector<int32_t> ScnGuest::pending_sounds() {
  std::vector<int32_t> out;
  for (u32 i = 0; i < 8; ++i) {
    // Slots are 8 bytes apart with the id first; ids of 0 or below are left out.
    const auto id = static_cast<int32_t>(word(symbols::sym_SndPendingIds + 8 * i));
    if (id > 0) out.push_back(id);
  }
  return out;
}

}  // namespace scn_test
