// The draw step's camera test: node distances from the camera eye decide the near mark, the
// hiding and the stored distance; and the not-drawn mark of the model pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Checks two draw-step functions, each on a fresh guest fighter. DrawField gives the fighter a
// model whose nodes sit at chosen distances from the camera eye; the first two tests then run the
// camera test once and compare its answer, the whole state word and, in the first, the stored
// distance. The last test runs the model pass on fighters that were given no model and looks at
// the state word alone.
constexpr u32 kCameraDistance = 516;
constexpr u32 kNearMark = 0x10000, kHidden = 0x20000;
constexpr u32 kCameraEye = 536;  // BattleCamera
constexpr float kEyeAt[3] = {2.0f, 1.0f, -3.0f};

struct Placed {
  u32 node;
  float distance;
};

// A fighter with the sixteen-node model whose every node lies `far` from the camera eye but
// those placed; the battle camera at the scratch area.
struct DrawField {
  BattleGuest g;
  u32 f = g.add(0, 0), cam = BattleGuest::kScratch;

  DrawField(u32 character, u32 state, const std::vector<Placed>& placed, float far = 5.0f) {
    g.store(f + kCharacter, character);
    g.store(f + kState, state);
    g.call(symbols::sym_node_model, {f, 0});
    for (u32 i = 0; i < 3; ++i) g.storef(cam + kCameraEye + 4 * i, kEyeAt[i]);
    g.store(symbols::sym_GameCamera, cam);
    // All sixteen nodes go to `far` first, so the placed ones must follow or they would be
    // overwritten. The model must exist before this, as place() asks it for each node's matrix.
    for (u32 node = 0; node < 16; ++node) place(node, far);
    for (const Placed& p : placed) place(p.node, p.distance);
  }
  // The node at `distance` from the eye along (0.6, 0, 0.8).
  void place(u32 node, float distance) {
    // The direction has length 1 (0.36 + 0.64), so the node ends up exactly `distance` from the
    // eye, up to rounding. Byte 48 is the start of the matrix's fourth row, the translation.
    const u32 translation = g.call(symbols::sym_node_model_matrix, {f, node}) + 48;
    g.storef(translation, kEyeAt[0] + 0.6f * distance);
    g.storef(translation + 4, kEyeAt[1]);
    g.storef(translation + 8, kEyeAt[2] + 0.8f * distance);
  }
};

TEST(Drawing, TheCameraTestMarksNearFightersAndHidesThoseTooClose) {
  struct Case {
    const char* name;
    u32 character, state;
    std::vector<Placed> placed;
    int32_t unbound;  // a node whose bone is taken away, -1 none
    u32 drawn, marks;
    float distance;  // +516 afterwards
  };
  // Two limits are at work: a node at 0.3 hides only a fighter that was already hidden, 0.2 hides
  // one that was not, and 0.6 lets a hidden one back. The stored distance is that of node 3 even
  // when another node is nearer. The two rows that start hidden with node 3 at 1.0 do not gain the
  // near mark.
  const Case cases[] = {
      {"node 3 at 1.3: drawn, the near mark cleared", 1, kNearMark, {{3, 1.3f}}, -1, 1, 0, 1.3f},
      {"node 3 far ends the test before nearer nodes", 1, 0, {{3, 1.3f}, {0, 0.1f}}, -1, 1, 0, 1.3f},
      {"node 3 within 1.25: marked near", 1, 0, {{3, 1.0f}}, -1, 1, kNearMark, 1.0f},
      {"0.3 from node 9, not hidden before: drawn", 1, 0, {{3, 1.0f}, {9, 0.3f}}, -1, 1, kNearMark, 1.0f},
      {"0.3 from node 9, hidden before: limit 0.5 hides it", 1, kHidden, {{3, 1.0f}, {9, 0.3f}}, -1, 0, kHidden, 1.0f},
      {"hidden before, all nodes beyond 0.5: shown again", 1, kHidden, {{3, 1.0f}, {14, 0.6f}}, -1, 1, 0, 1.0f},
      {"0.2 from the last node 14", 1, 0, {{3, 1.0f}, {14, 0.2f}}, -1, 0, kNearMark | kHidden, 1.0f},
      {"node 3 itself too close", 1, 0, {{3, 0.2f}}, -1, 0, kNearMark | kHidden, 0.2f},
      {"character 90 has no node 7", 90, 0, {{3, 1.0f}, {7, 0.1f}}, -1, 1, kNearMark, 1.0f},
      {"others test node 7", 89, 0, {{3, 1.0f}, {7, 0.1f}}, -1, 0, kNearMark | kHidden, 1.0f},
      {"untested nodes do not count", 1, 0, {{3, 1.0f}, {1, 0.1f}, {15, 0.1f}}, -1, 1, kNearMark, 1.0f},
      {"a node without a bone is skipped", 1, 0, {{3, 1.0f}, {5, 0.1f}}, 5, 1, kNearMark, 1.0f},
      {"without node 3 the next nodes are tested", 1, 0, {{0, 0.1f}}, 3, 0, kHidden, -1.0f},
  };
  for (const Case& c : cases) {
    DrawField d(c.character, c.state, c.placed);
    // A value no distance can take: if it is still there afterwards, the test stored nothing, as
    // in the row without node 3.
    d.g.storef(d.f + kCameraDistance, -1.0f);
    if (c.unbound >= 0) d.g.call(symbols::sym_node_model_unbind, {d.f, static_cast<u32>(c.unbound)});
    EXPECT_EQ(d.g.call(symbols::sym_ChrCameraNotTooClose, {d.f}), c.drawn) << c.name;
    EXPECT_EQ(d.g.load(d.f + kState), c.marks) << c.name;
    EXPECT_NEAR(d.g.real(d.f + kCameraDistance), c.distance, 1e-5) << c.name;
  }
}

// Node 3 at 0.1 would hide the fighter if the distances were looked at, so the answer 1 and the
// unchanged marks show that the missing camera ends the test first.
TEST(Drawing, WithoutACameraEveryFighterMayBeDrawnAndKeepsItsMarks) {
  DrawField d(1, kNearMark | kHidden, {{3, 0.1f}});
  d.g.store(symbols::sym_GameCamera, 0);
  EXPECT_EQ(d.g.call(symbols::sym_ChrCameraNotTooClose, {d.f}), 1u);
  EXPECT_EQ(d.g.load(d.f + kState), kNearMark | kHidden);
}

TEST(Drawing, TheModelPassMarksAFighterWhoseModelWasNotDrawn) {
  struct Case {
    const char* name;
    u32 state, status552, round_flags, owner_532;
    bool companion_owned;
    u32 marks;
  };
  // The three companion rows share the round flag 0x400 and differ in one thing each from the row
  // that is left alone: the fighter's own 0x400000, or the owner's +532 bit. Either change is
  // enough to let the pass go on and set the mark.
  const Case cases[] = {
      {"no model: marked not drawn", 0, 0, 0, 0, false, kNotDrawn},
      {"+552 0x4: nothing happens", 0, 0x4, 0, 0, false, 0},
      {"a companion in a held camera event: nothing", 0x8, 0, 0x400, 0x2000000, true, 0x8},
      {"a companion kept drawn is passed", 0x8 | 0x400000, 0, 0x400, 0x2000000, true, 0x8 | 0x400000 | kNotDrawn},
      {"a companion of a free owner is passed", 0x8, 0, 0x400, 0, true, 0x8 | kNotDrawn},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 owner = g.add(0, 0), f = g.add(1, 0);
    g.store(owner + k532, c.owner_532);
    if (c.companion_owned) g.store(f + kOwner, owner);
    g.store(f + kState, c.state);
    g.store(f + k552, c.status552);
    g.store(g.battle(32), c.round_flags);
    g.call(symbols::sym_ChrDrawModel, {f, 0});
    // The whole word is compared, so a bit lost from the starting state fails as well as a wrong
    // mark.
    EXPECT_EQ(g.load(f + kState), c.marks) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
