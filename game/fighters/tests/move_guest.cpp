/*
 * Builds a guest world with two fighters, an optional collision room and the fighter pack, and
 * offers helpers that place, turn and animate a fighter. The constructor starts collision, clock,
 * input and movement in that order and throws if the room or the models fail to load. The helpers
 * work through guest memory, with fixed scratch addresses that each call overwrites.
 */
#include "move_guest.h"

#include <stdexcept>

#include "support/clock_at_zero.h"
#include "fighter_assets.h"

namespace fighters_test {

namespace aw = talvok::asset_writer;

MoveGuest::MoveGuest(const std::optional<aw::ColFile>& room) {
  g_.setup({});
  for (u32 at : {fighter(), partner()}) {
    FighterObject f = read(at);
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    write(f, at);
  }
  u32 col = 0, col_size = 0;
  if (room.has_value()) {
    const std::vector<kelprun::u8> bytes = aw::write_col(*room);
    guest().guest().runtime().memory.copy_in(kCol, bytes);
    col = kCol, col_size = static_cast<u32>(bytes.size());
  }
  // Collision starts even without a room, with address and size zero; just the creation step is
  // skipped.
  call(symbols::sym_col_start, {0x80000, col, col_size});
  if (col != 0 && call(symbols::sym_StgColCreateFromData, {kCol, 1, 0}) == 0) throw std::runtime_error("no room");
  test_support::register_clock_at_zero(guest().guest().runtime());
  call(symbols::sym_input_start, {});
  const std::string pack = fighter_assets::fighters_pack();
  guest().guest().runtime().memory.copy_in(kPack, {reinterpret_cast<const kelprun::u8*>(pack.data()), pack.size()});
  if (call(symbols::sym_move_setup, {kPack, static_cast<u32>(pack.size())}) != 1) throw std::runtime_error("no models");
}

u32 MoveGuest::put_vec(u32 at, float x, float y, float z) {
  guest().store(at, bits(x));
  guest().store(at + 4, bits(y));
  guest().store(at + 8, bits(z));
  return at;
}

void MoveGuest::place(u32 at, float x, float y, float z) {
  const FighterObject f = read(at);
  call(symbols::sym_MdlSetRootPos, {f.model, put_vec(kArgs, x, y, z)});
  // The fighter's own position is taken from the model, so the root has to be set first.
  call(symbols::sym_ChrSyncPositionFromModel, {at});
}

void MoveGuest::set_yaw(u32 at, int32_t yaw) {
  const FighterObject f = read(at);
  call(symbols::sym_MdlSetYaw, {f.model, static_cast<u32>(yaw)});
}

// Writes the record to guest memory but links it only in the host copy f, so the caller has to
// write f back. There is one record: a second fighter given a motion shares it, and the last phase
// holds for both.
void MoveGuest::give_motion(FighterObject& f, int32_t phase) {
  for (u32 i = 0; i < 8; ++i) guest().store(kMotion + 4 * i, 0);
  guest().store(kMotion + 12, bits(1.0f / 60.0f));
  guest().store(kMotion + 28, static_cast<u32>(phase));
  f.side_record = kMotion;
}

}  // namespace fighters_test
