// The test disc's match end in a TalvokNative child: a free battle whose pad's fighter walks
// back while the computer knocks it out twice (near frames 690 and 1085), through the
// fighters' motions as the guest's model nodes show them.
#include <gtest/gtest.h>

#include <cstddef>

#include "demo_moves_play.h"

namespace {

using demo_memory::UserMemory;
using namespace demo_moves;

float turn(const UserMemory& m, uint32_t fighter, int node) {
  return demo_memory::node_turn(m, field<uint32_t>(m, fighter, offsetof(FighterObject, model)), node);
}

// The first K.O. leaves the pad's fighter lying on its back until the next round (frame 760);
// the second, which loses the match, lets it fall the same way (frame 1120), then it gets up
// onto its knees, bowed (frame 1200), while the winner holds its fist raised.
TEST(DemoMatchEnd, TheLoserFallsThenKneelsOnlyAtTheMatchEndWhileTheWinnerRaisesItsFist) {
  const Frames run = play(",8700-9700:LEFT,13700-14700:LEFT", {760, 1120, 1200}, {}, "770000");
  const UserMemory &round_lost = run.at[0], &fallen = run.at[1], &kneeling = run.at[2];
  const auto [pad, computer] = demo_memory::battle_fighters(kneeling);
  ASSERT_TRUE(pad != 0 && computer != 0);
  ASSERT_EQ(demo_memory::battle_fighters(round_lost).first, pad);
  EXPECT_LT(turn(round_lost, pad, demo_memory::kHipNode), -60.0f) << "lying after the first round";
  EXPECT_LT(turn(fallen, pad, demo_memory::kHipNode), -60.0f) << "fallen at the match's end";
  EXPECT_GT(turn(kneeling, pad, demo_memory::kHipNode), -10.0f);
  EXPECT_GE(turn(kneeling, pad, demo_memory::kBreastNode), 20.0f) << "bowed";
  EXPECT_GE(turn(kneeling, pad, demo_memory::kRightShinNode), 80.0f) << "on its knee";
  EXPECT_LE(turn(kneeling, computer, demo_memory::kRightUpperArmNode), -150.0f) << "the fist raised";
}

}  // namespace
