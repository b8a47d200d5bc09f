// The object slot table's lookups: the first object of a player in slot order, empty slots
// passed over, and the actions that put an object out of play.
#include <gtest/gtest.h>

#include "instance_guest.h"

namespace {

using namespace instance_test;

constexpr u32 kObjects = InstanceGuest::kData + 0x20000, kObjectBytes = 11712;
constexpr u32 kObjectPlayer = 4, kObjectAction = 1512;

TEST(ChrSlots, PlayersAreFoundInSlotOrderAndActionsDecidePlay) {
  InstanceGuest g;
  const u32 table = g.call(symbols::sym_ChrSlotTable, {});
  // Slots: 0 player 1 (empty slot word), 2 player 1, 5 player 0, 7 player 1; the rest empty.
  struct Slot {
    u32 slot, in_use;
    i32 player;
  };
  const Slot slots[] = {{0, 0, 1}, {2, 1, 1}, {5, 1, 0}, {7, 1, 1}};
  for (u32 i = 0; i < 12; ++i) g.put_words(table + 8 * i, {0, 0});
  for (const Slot& s : slots) {
    const u32 object = kObjects + s.slot * kObjectBytes;
    g.set_word(object + kObjectPlayer, static_cast<u32>(s.player));
    g.put_words(table + 8 * s.slot, {s.in_use, object});
  }
  struct Case {
    i32 player;
    u32 object;
  };
  const Case cases[] = {{0, kObjects + 5 * kObjectBytes}, {1, kObjects + 2 * kObjectBytes}, {2, 0}, {-1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.call(symbols::sym_ChrGetByPlayer, {static_cast<u32>(c.player)}), c.object) << "player " << c.player;
  }
  const u32 object = kObjects;
  for (auto [action, in_play] : {std::pair<u32, u32>{0, 1}, {19, 0}, {388, 0}, {387, 1}}) {
    g.set_word(object + kObjectAction, action);
    EXPECT_EQ(g.call(symbols::sym_ChrInPlay, {object}), in_play) << "action " << action;
  }
  EXPECT_EQ(g.call(symbols::sym_ChrInPlay, {0}), 0u);
}

}  // namespace
