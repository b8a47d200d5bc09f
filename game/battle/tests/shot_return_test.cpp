// A returning shot one update at a time against the double model: homing on its aim point, the
// return timer turning it back toward the owner's return node once (or not, with the class bit),
// a negative timer reset unless the rule flag keeps it, no homing for a while near the aim point,
// and the flat mode's ground-level aim and arrival.
#include "shot_motion_model.h"

namespace battle_test {
namespace {

constexpr u32 kReturnTimer = 392, kReturnNode = 2, kReturning = 0x10000;
constexpr u32 kNoTurnBack = 0x10000000, kKeepsTimer = 0x2, kArrived = 0x80;
const V kOwnerNode0 = {0.0, 1.0, 0.0}, kOwnerNode2 = {1.0, 0.7, 0.6};

struct ReturnCase {
  const char* what;
  int32_t timer;
  u32 class_flags, state, rules;  // state: kNoAimTarget when the owner has no aim target
  int32_t character;
  int turns_back_at;  // the update that turns it back, 0 never
};

// The rule of one update, as the shot sees it.
struct Returning {
  const ReturnCase& c;
  V p = kOwnerNode0, z{0, 0, 1}, offset{0, 1, 5};  // placed on the owner's node 0, launched along +Z
  M target{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kOwnerNode0};
  int32_t timer, unhomed = -1;
  bool returning = false, arrived = false;
  Returning(const ReturnCase& c) : c(c), timer(c.timer) {}
  bool flat() const { return c.character == 20; }
  void step(double speed) {
    V aim = target.transform(offset);
    if (flat()) aim.y = 0.0;
    V to = aim - p;
    if (flat() && !returning) to.y = 0.0;
    const double distance = length(to);
    if (timer > 0) {
      --timer;
    } else if (timer == 0) {
      if ((c.class_flags & kNoTurnBack) == 0) {
        returning = true;
        target.p = kOwnerNode2;
        if ((c.state & kNoAimTarget) != 0) offset = {0, 0, 0};
      }
      timer = -1;
    } else if (!flat() && !returning && (c.rules & kKeepsTimer) == 0) {
      timer = 0;
    }
    arrived = arrived || (flat() && returning && distance < 1.5);  // the event stays: no frame clears it
    if (distance < 0.15) unhomed = std::max(unhomed, 10);
    bool on = true;  // a cone of 180 degrees
    if (unhomed >= 0) --unhomed, on = false;
    if (on) z = unit(to);  // a turn rate of 1: a full turn
    p = p + z * speed;
  }
};

TEST(ShotReturn, TheTimerTurnsTheShotBackOnceTowardItsOwner) {
  const ReturnCase cases[] = {
      {"the timer runs out", 3, 0, 0, 0, 0, 4},
      {"turned back to the node itself", 3, 0, kNoAimTarget, 0, 0, 4},
      {"the class bit keeps it going", 3, kNoTurnBack, 0, 0, 0, 0},
      {"a negative timer is reset", -1, 0, 0, 0, 0, 2},
      {"the rule flag keeps a negative timer", -1, 0, 0, kKeepsTimer, 0, 0},
      {"flat mode: level aim, arrival within 1.5", 3, 0, kNoAimTarget, 0, 20, 4},
  };
  for (const ReturnCase& c : cases) {
    Motion t;
    t.g.call(symbols::sym_node_model, {t.a, 0});
    t.g.store(t.a + kCharacter, static_cast<u32>(c.character));
    t.g.store(t.g.battle(32), c.rules);
    if ((c.state & kNoAimTarget) == 0) t.g.store(t.a + kTarget, t.d);
    t.put(t.g.call(symbols::sym_node_model_matrix, {t.a, 0}) + 48, kOwnerNode0);
    t.put(t.g.call(symbols::sym_node_model_matrix, {t.a, kReturnNode}) + 48, kOwnerNode2);
    t.g.store(ShotField::kParams, c.class_flags);
    t.block(4, 0x4000, 20, 1.0f, 0, 1000);
    const u32 h = ShotField::kBlock + kBlockWords + 8;  // the returning words
    t.g.storef(h, 1.0f);                                 // turn rate
    t.g.store(h + 8, 180);                               // cone
    t.g.store(h + 12, static_cast<u32>(-1));             // frames without homing
    t.g.store(h + 20, static_cast<u32>(-1));             // forced window
    t.g.store(h + 24, static_cast<u32>(c.timer));
    t.g.store(h + 28, kReturnNode);
    const u32 shot = t.make(4), task = t.task(shot);
    EXPECT_EQ(t.g.load(shot + kShotState) & kNoAimTarget, c.state) << c.what;
    Returning model(c);
    for (int n = 1; n <= 16; ++n) {
      model.step(0.2);
      t.update(task);
      const std::string what = std::string(c.what) + ", update " + std::to_string(n);
      EXPECT_EQ((t.g.load(shot + kShotState) & kReturning) != 0, model.returning) << what;
      EXPECT_EQ(t.g.sload(task + kReturnTimer), model.timer) << what;
      if (n == c.turns_back_at) {
        EXPECT_TRUE(model.returning) << what;
      }
      t.expect_near(t.vec(task + kMainZ), model.z, c.what, n);
      t.expect_near(t.vec(shot + kShotPosition), model.p, c.what, n);
      EXPECT_EQ((t.g.load(shot + kShotState) & 0x1FF) == kArrived, model.arrived) << what;
    }
    EXPECT_EQ(model.returning, c.turns_back_at != 0) << c.what;
    EXPECT_EQ(model.arrived, c.character == 20) << c.what;
  }
}

}  // namespace
}  // namespace battle_test
