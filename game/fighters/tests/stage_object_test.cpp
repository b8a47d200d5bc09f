// The stage object: its start values, the bounds boxes, the events and their gate, the tint
// of the fighters by distance and its restores, the camera octant and the record sum.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fighters_guest.h"
#include "guest_fighter_area.h"
#include "shared/battle_state.h"
#include "shared/fighter_object.h"
#include "talvok_guest_addresses.h"

namespace fighters_test {
namespace {

// The stage object fills 208 bytes, so the argument block 0x100 above it does not overlap it.
constexpr u32 kStage = GuestCall::kInput + 0x100, kStageArgs = kStage + 0x100, kStageNodes = GuestCall::kInput + 0xF000,
              kCamera = GuestCall::kInput + 0x8000;
constexpr u32 kFighterBytes = sizeof(FighterObject);

class StageGuest : public FightersGuest {
 public:
  StageGuest() : battle_(call(symbols::sym_stage_start, {})) {
    // Filled with a pattern first, so a word that the init call leaves unwritten cannot pass for a
    // zero start value.
    for (u32 i = 0; i < 208; i += 4) store(kStage + i, 0xCCCCCCCC);
    call(symbols::sym_StgObjectInit, {kStage, 0x1234, 7});
  }
  u32 battle(std::size_t offset) const { return battle_ + static_cast<u32>(offset); }
  void put_vec(u32 at, col_model::V v) {
    store(at, bits(static_cast<float>(v.x)));
    store(at + 4, bits(static_cast<float>(v.y)));
    store(at + 8, bits(static_cast<float>(v.z)));
  }
  // n fighters in team list 0 at the given x positions.
  void fighters(const std::vector<float>& xs) {
    // All four team lists are emptied, so a call that walks every team meets the fighters of list
    // 0 and no others.
    for (u32 team = 0; team < 4; ++team) store(symbols::sym_GameTeamHeads + 4 * team, 0);
    const u32 head = kStageNodes;
    store(symbols::sym_GameTeamHeads, head);
    u32 previous = head;
    for (u32 i = 0; i < xs.size(); ++i) {
      // Nodes are 20 bytes apart with the head in slot 0. Each holds its fighter at +0 and the
      // next node at +12, where 0 ends the list.
      const u32 f = kFighters + kFighterBytes * i, node = kStageNodes + 20 * (i + 1);
      for (u32 w = 0; w < kFighterBytes; w += 4) store(f + w, 0);
      put_vec(f + offsetof(FighterObject, position), {xs[i], 0, 0});
      store(node, f);
      store(previous + 12, node);
      store(node + 12, 0);
      previous = node;
    }
  }
  u32 fighter(u32 i, std::size_t offset) { return load(kFighters + kFighterBytes * i + static_cast<u32>(offset)); }

 private:
  u32 battle_;
};

TEST(StgObjectInit, StartValuesAndBounds) {
  StageGuest g;
  const struct {
    u32 offset, value;
  } words[] = {{0, 0x1234}, {4, 0}, {8, 7}, {12, 0}, {16, ~0u}, {20, 0}, {24, 0}, {28, ~0u}, {32, 0}, {36, 0},
               {176, 0}, {180, 0xFFFFFFFF}, {184, 0}, {192, 0}, {204, 0}};
  for (const auto& w : words) EXPECT_EQ(g.load(kStage + w.offset), w.value) << "+" << w.offset;
  // The minimum corners of both boxes come first, 12 bytes each, then the maximum corners: box 1
  // has its minimum at +12 and its maximum at 24 + 12 = +36.
  const u32 bounds = symbols::sym_GameStageBounds;
  EXPECT_EQ(g.vec(bounds).x, -13.0);
  EXPECT_EQ(g.vec(bounds + 12).y, -5.0);
  EXPECT_EQ(g.vec(bounds + 36).z, 13.0);
  // The corners themselves count as inside, while 0.01 beyond a limit in y does not. Boxes 2 and
  // 0xFFFFFFFF do not exist and answer 0 even for the origin.
  const struct {
    u32 box;
    col_model::V point;
    u32 inside;
  } cases[] = {{0, {13, 13, 13}, 1}, {0, {-13, -5, -13}, 1}, {1, {0, 13.01, 0}, 0}, {1, {0, -5.01, 0}, 0},
               {2, {0, 0, 0}, 0}, {0xFFFFFFFF, {0, 0, 0}, 0}};
  for (const auto& c : cases) {
    g.put_vec(kStageArgs, c.point);
    EXPECT_EQ(g.call(symbols::sym_StgInBounds, {c.box, kStageArgs}), c.inside) << c.box << " " << c.point.y;
  }
  g.put_vec(kStageArgs, {1, 2, 3});
  g.call(symbols::sym_StgSetBoundsMax, {1, kStageArgs});
  g.call(symbols::sym_StgSetBoundsMin, {2, kStageArgs});  // no box 2: nothing
  EXPECT_EQ(g.vec(bounds + 36).y, 2.0);
  EXPECT_EQ(g.vec(bounds + 12).y, -5.0);
  EXPECT_EQ(g.vec(bounds + 48).y, 0.0) << "nothing written past the boxes";
}

TEST(StgEvents, GatedRequestsKeysAndTakes) {
  StageGuest g;
  const u32 request = symbols::sym_StgEventRequest, take = symbols::sym_StgEventTake;
  // The listener keeps two words: the number of stage event messages it has had and the kind it
  // saw at the last one.
  const u32 listener = g.call(symbols::sym_stage_listener, {});
  ASSERT_NE(listener, 0u);
  EXPECT_EQ(g.call(request, {kStage, 2, 10, 5}), 0u) << "no round flag, not mode 3";
  EXPECT_EQ(g.load(listener), 0u) << "a refused request sends nothing";
  g.store(g.battle(offsetof(BattleState, game_mode)), 3);
  g.store(g.battle(376), 74);
  EXPECT_EQ(g.call(request, {kStage, 2, 10, 5}), 1u) << "mode 3 with rule word 74";
  EXPECT_EQ(g.load(kStage + 16), 2u);
  EXPECT_EQ(g.load(kStage + 20), 5u);
  EXPECT_EQ(g.load(kStage + 28), 10u);
  EXPECT_EQ(g.load(symbols::sym_GameSysWork + 0x68), 1u);
  EXPECT_EQ(g.load(symbols::sym_GameSysWork + 0x198), 2u);
  EXPECT_EQ(g.load(listener), 1u) << "the stage event message reaches every task";
  EXPECT_EQ(g.load(listener + 4), 2u) << "the kind is in the stage event word when it arrives";
  g.store(g.battle(376), 75);
  EXPECT_EQ(g.call(take, {kStage}), 0u) << "rule word 75 closes the gate";
  // The round flag opens the gate although the rule word is still 75, as the take below shows, so
  // this request is refused for its key 10 and not by the gate.
  g.store(g.battle(offsetof(BattleState, round_flags)), 0x1);
  EXPECT_EQ(g.call(request, {kStage, 3, 10, 6}), 0u) << "the same key with another kind";
  EXPECT_EQ(g.call(take, {kStage}), 1u);
  // Taking the event moves its kind from +16 to +12 and its value from +20 to +24; ~0 at +16 then
  // means nothing is pending.
  EXPECT_EQ(g.load(kStage + 12), 2u);
  EXPECT_EQ(g.load(kStage + 24), 5u);
  EXPECT_EQ(g.load(kStage + 16), ~0u);
  EXPECT_EQ(g.call(take, {kStage}), 0u) << "nothing pending";
  EXPECT_EQ(g.call(request, {kStage, 1, 11, 0}), 1u);
  EXPECT_EQ(g.call(request, {kStage, 0, 12, 0}), 0u) << "kind 0 over a pending kind 1";
  EXPECT_EQ(g.call(request, {kStage, 4, 12, 0}), 1u);
  EXPECT_EQ(g.load(listener), 3u);
  EXPECT_EQ(g.load(listener + 4), 4u);
}

TEST(StgTintByDistance, NearFarBeyondAndTheRestores) {
  StageGuest g;
  // With the centre at the origin, each x is the fighter's distance. Fighter 4 stands at 3, within
  // the tinted range, so its status bit alone keeps it untouched.
  g.fighters({2, 4, 6, 7, 3});
  g.store(kFighters + 4 * kFighterBytes + offsetof(FighterObject, status), 0x8000);  // not tinted
  g.store(kStageArgs, 0x00102030);       // colour A: red 0x30, green 0x20, blue 0x10
  g.store(kStageArgs + 4, 0x00D0E0F0);   // colour B
  g.put_vec(kStageArgs + 8, {0, 0, 0});
  g.store(kStageArgs + 20, bits(6.0f));  // far
  g.store(kStageArgs + 24, bits(2.0f));  // near
  g.call(symbols::sym_stage_tint, {kStageArgs, kStageArgs + 4, kStageArgs + 8, kStageArgs + 20});
  const std::size_t colour = offsetof(FighterObject, model_colour), flags = offsetof(FighterObject, state_flags);
  EXPECT_EQ(g.fighter(0, colour), 0xFF102030u) << "at the near distance: A";
  // Distance 4 lies at (4 - 2) / (6 - 2) = 0.5, so each channel is the mean of A and B: red (0x30
  // + 0xF0) / 2 = 0x90, green 0x80, blue 0x70. Alpha becomes 0xFF although both inputs have 0
  // there.
  EXPECT_EQ(g.fighter(1, colour), 0xFF708090u) << "half way";
  EXPECT_EQ(g.fighter(2, colour), 0xFFD0E0F0u) << "at the far distance: B";
  EXPECT_EQ(g.fighter(2, offsetof(FighterObject, tint_colour)), 0xFFD0E0F0u);
  EXPECT_EQ(g.fighter(3, colour), 0u) << "beyond far: untouched";
  EXPECT_EQ(g.fighter(4, colour), 0u) << "+532 bit 0x8000: untouched";
  EXPECT_EQ(g.fighter(0, flags), 0xC000u);
  EXPECT_EQ(g.fighter(3, flags), 0u);
  // Far equal to near: the first colour below it, the second from it on.
  g.store(kStageArgs + 20, bits(4.0f));
  g.store(kStageArgs + 24, bits(4.0f));
  g.call(symbols::sym_stage_tint, {kStageArgs, kStageArgs + 4, kStageArgs + 8, kStageArgs + 20});
  EXPECT_EQ(g.fighter(0, colour), 0xFF102030u);
  EXPECT_EQ(g.fighter(1, colour), 0xFFD0E0F0u);
  EXPECT_EQ(g.fighter(3, colour), 0u);
  // Restore 0 clears this frame's mark; restore 1 gives the untinted the stage's colour.
  g.store(g.battle(offsetof(BattleState, stage_object)), kStage);
  g.store(kStage + 180, 0x80808080);
  // A tint sets 0x4000 and 0x8000 in the flags. Restore 0 drops 0x4000 and keeps 0x8000; restore 1
  // then finds no fresh mark and drops 0x8000 too.
  g.call(symbols::sym_StgTintRestore, {0});
  EXPECT_EQ(g.fighter(0, flags), 0x8000u);
  g.call(symbols::sym_StgTintRestore, {1});
  EXPECT_EQ(g.fighter(0, flags), 0u);
  EXPECT_EQ(g.fighter(3, flags), 0u);
}

TEST(StgCameraOctant, EightOctantsOnStageTwoOnly) {
  StageGuest g;
  g.store(symbols::sym_GameCamera, kCamera);
  g.store(g.battle(offsetof(BattleState, stage)), 2);
  // The octants run from -z over +x, +z and -x, one row per 45 degrees. The zero vector lands in
  // octant 5, together with (-2, 1).
  const struct {
    float x, z;
    u32 octant;
  } cases[] = {{1, -2, 0}, {2, -1, 1}, {2, 1, 2}, {1, 2, 3}, {-1, 2, 4}, {-2, 1, 5}, {-2, -1, 6}, {-1, -2, 7}, {0, 0, 5}};
  for (const auto& c : cases) {
    g.put_vec(kCamera + 536, {c.x, 0, c.z});
    EXPECT_EQ(g.call(symbols::sym_StgCameraOctant, {}), c.octant) << c.x << " " << c.z;
  }
  g.store(g.battle(offsetof(BattleState, stage)), 3);
  EXPECT_EQ(g.call(symbols::sym_StgCameraOctant, {}), ~0u);
}

TEST(StgFighterRecordSum, TheRecordWordsOfTheCountedFighters) {
  StageGuest g;
  g.fighters({0, 0, 0, 0});
  const u32 records = kStageArgs + 0x40;
  // The words are 0x11, 0x22, 0x44 and 0x88, so a sum shows which fighters were counted.
  for (u32 i = 0; i < 4; ++i) {
    g.store(records + 64 * i + 32, 0x11u << i);
    g.store(kFighters + kFighterBytes * i + offsetof(FighterObject, battle_record), records + 64 * i);
  }
  g.store(kFighters + kFighterBytes * 1 + offsetof(FighterObject, status) + 8, 0x4);      // +540 bit 0x4
  g.store(kFighters + kFighterBytes * 2 + offsetof(FighterObject, status), 0x20);         // +532 of 0x2722028
  EXPECT_EQ(g.call(symbols::sym_StgFighterRecordSum, {0, 0, 0xFF}), 0x11u + 0x88u);
  // ~0 takes in every team list, and the mask 0x0F leaves 1 + 8 = 9 from fighters 0 and 3. List 1
  // is empty, so asking for it alone gives 0.
  EXPECT_EQ(g.call(symbols::sym_StgFighterRecordSum, {~0u, 0, 0x0F}), 0x1u + 0x8u);
  EXPECT_EQ(g.call(symbols::sym_StgFighterRecordSum, {1, 0, 0xFF}), 0u);
}

}  // namespace
}  // namespace fighters_test
