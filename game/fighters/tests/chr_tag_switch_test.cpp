// The tag switch between a fielded fighter (player 0) and its waiting partner (player 2): the
// side meter's refill, the switch posted by one and answered by the other, the prices of a
// switch out of a hit state, refusals that cost nothing, the tag button and the link word.
#include <gtest/gtest.h>

#include <vector>

#include "action_guest.h"
#include "battle_record.h"

namespace fighters_test {
namespace {

constexpr u32 kCameraMode = 8;
constexpr u32 kCameraBlock = GuestCall::kInput + 0x100;

class TagSwitch : public ::testing::Test {
 protected:
  TagSwitch() {
    g.setup({});
    g.guest().store(symbols::sym_ObjectSlotTable, 1);
    g.guest().store(symbols::sym_ObjectSlotTable + 4, g.fighter());
    g.guest().store(symbols::sym_ObjectSlotTable + 8, 1);
    g.guest().store(symbols::sym_ObjectSlotTable + 12, g.partner());
    battle(kSideFlags, 0x4);
    battle(kRoundFlags, 0x1);
    battle(kBattleCamera, kCameraBlock);
    g.guest().store(kCameraBlock + kCameraMode, 3);
    f = g.read();
    p = g.read(g.partner());
    f.player = 0, p.player = 2;
    f.partner = g.partner(), p.partner = g.fighter();
    f.tag_countdown = p.tag_countdown = -1;
    f.side_meter = 300.0f;
    p.action = 19;
    p.state_flags = 0x80000;
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    for (FighterStatusSlot& slot : p.status_slots) slot.kind = -1;
  }
  void battle(u32 offset, u32 value) { g.guest().store(symbols::sym_GameBattle + offset, value); }
  // Both fighters written, one step of each, both read back.
  int32_t out() { return step(symbols::sym_ChrTagOutStep, g.fighter()); }
  int32_t in() { return step(symbols::sym_ChrTagInStep, g.partner()); }
  int32_t step(u32 function, u32 fighter) {
    g.write(f);
    g.write(p, g.partner());
    const int32_t answer = static_cast<int32_t>(g.call(function, {fighter}));
    f = g.read();
    p = g.read(g.partner());
    return answer;
  }
  ActionGuest g;
  FighterObject f{}, p{};
};

TEST_F(TagSwitch, TheMeterRefillsFrom150In150Frames) {
  battle(kRoundFlags, 0);  // no switch: the step only fills
  f.action = 5;
  f.side_meter = 150.0f;
  for (int frame = 1; frame <= 150; ++frame) {
    EXPECT_EQ(out(), -1);
    if (frame == 149) EXPECT_LT(f.side_meter, 300.0f);
  }
  EXPECT_EQ(f.side_meter, 300.0f);
  out();
  EXPECT_EQ(f.side_meter, 300.0f) << "full stays full";
}

TEST_F(TagSwitch, OneFighterPostsTheSwitchAndItsPartnerAnswersInTheSameFrame) {
  std::vector<std::pair<int32_t, int32_t>> answers;
  for (int frame = 0; frame < 6; ++frame) {
    f.input.pressed = frame == 0 ? 0x1000000 : 0;
    const int32_t a = out();
    answers.emplace_back(a, in());
  }
  // Three frames after the press; after it the one is off the field and the other on it.
  const std::vector<std::pair<int32_t, int32_t>> want = {{-1, -1}, {-1, -1}, {-1, -1}, {384, 385}, {-1, -1}, {-1, -1}};
  EXPECT_EQ(answers, want);
  EXPECT_NE(f.state_flags & 0x80000, 0u);
  EXPECT_EQ(p.state_flags & 0x80000, 0u);
  EXPECT_EQ(f.switch_posted | p.switch_posted, 0);
  EXPECT_EQ(f.side_meter, 150.0f);
}

// A fighter in a hit state with gauge 0.6 pays 0.5 to switch out, but the waiting partner's
// check asks 0.75.
TEST_F(TagSwitch, ASwitchOutOfAHitStatePaysItsPrice) {
  f.action = 70;
  f.status[kFighterStatus532] = 0x100000;
  f.gauge = 0.6f;
  f.tag_countdown = 1;
  EXPECT_EQ(out(), 384);
  EXPECT_FLOAT_EQ(f.pending_gauge, -0.5f);
  EXPECT_EQ(f.switch_paid, 1);
  EXPECT_EQ(f.side_meter, 100.0f);
}

TEST_F(TagSwitch, TheWaitingFightersCheckAsksTheHigherPrice) {
  std::swap(f.state_flags, p.state_flags);
  f.action = 19;
  p.action = 70;
  p.status[kFighterStatus532] = 0x100000;
  p.gauge = 0.6f;
  p.tag_countdown = 0;
  f.tag_countdown = 1;
  f.side_meter = 300.0f;
  g.write(f);
  g.write(p, g.partner());
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrTagInStep, {g.fighter()})), -1);
  p = g.read(g.partner());
  EXPECT_EQ(p.pending_gauge, 0.0f);
  EXPECT_EQ(p.switch_paid, 0);
}

// The mended order: a switch refused after the price test costs nothing.
TEST_F(TagSwitch, ARefusedSwitchCostsNothing) {
  struct Case {
    const char* name;
    u32 camera_mode, s560;
  };
  for (const Case c : {Case{"camera mode 2", 2, 0}, Case{"camera mode 11", 11, 0}, Case{"the fighter held", 3, 0x40}}) {
    g.guest().store(kCameraBlock + kCameraMode, c.camera_mode);
    f.action = 70;
    f.status[kFighterStatus532] = 0x100000;
    f.status[kFighterStatus560] = c.s560;
    f.gauge = 1.0f;
    f.pending_gauge = 0.0f;
    f.switch_paid = 0;
    f.tag_countdown = 1;
    EXPECT_EQ(out(), -1) << c.name;
    EXPECT_EQ(f.pending_gauge, 0.0f) << c.name;
    EXPECT_EQ(f.switch_paid, 0) << c.name;
    EXPECT_EQ(f.switch_posted, 0) << c.name;
  }
}

TEST_F(TagSwitch, TheTagButtonArmsOnlyIdleCountdowns) {
  struct Case {
    int32_t own, partner, want_own, want_partner;
  };
  for (const Case c : {Case{-1, -1, 3, -1}, Case{-1, -5, 3, -1}, Case{-1, 2, -1, 2}, Case{2, -1, 1, -1}}) {
    f.action = 5;  // not free to switch
    f.tag_countdown = c.own;
    p.tag_countdown = c.partner;
    f.input.pressed = 0x1000000;
    EXPECT_EQ(out(), -1);
    EXPECT_EQ(f.tag_countdown, c.want_own) << c.own << " " << c.partner;
    EXPECT_EQ(p.tag_countdown, c.want_partner) << c.own << " " << c.partner;
  }
}

TEST_F(TagSwitch, TheWaitingFighterTakesItsPartnersLinkWord) {
  struct Case {
    int32_t link, want;
    int32_t link_after;
  };
  // The waiting fighter is p; its partner f holds the link word.
  for (const Case c : {Case{1, 192, 0}, Case{0x100000 + 50, 50, 0}, Case{7, -1, 7}}) {
    f.partner_link = c.link;
    f.side_meter = 0.0f;
    EXPECT_EQ(in(), c.want) << c.link;
    EXPECT_EQ(f.partner_link, c.link_after) << c.link;
  }
  f.partner_link = 0;
  p.action = 0;
  EXPECT_EQ(in(), 20) << "off the field from its stance";
  p.action = 30;
  EXPECT_EQ(in(), 19);
  p.action = 386;
  EXPECT_EQ(in(), -1) << "a switch action";
}

TEST_F(TagSwitch, OnlyATagTeamSelectsTagMoves) {
  f.action = 19;
  g.write(f);
  g.write(p, g.partner());
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrSelectTagMove, {g.fighter()})), 393);
  battle(kSideFlags, 0x8);
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrSelectTagMove, {g.fighter()})), -1);
}

}  // namespace
}  // namespace fighters_test
