#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fighter_skeleton.h"
#include "models.h"
#include "talvok/asset_writer/motion_writer.h"

namespace talvok::demo {

namespace {

namespace aw = talvok::asset_writer;

constexpr float kStepSeconds = 1.0f / 60.0f;  // the motion player's step
// A translation key is stored ten times its size: loading scales it by 0.1.
constexpr float kTranslationUnits = 10.0f;
constexpr kelprun::u32 kLinear = 0x2000000, kTranslation = 0x1, kRotation = 0x1C;

// A pose: each node's turn about its own x axis in degrees (negative swings a hanging limb
// forward, positive leans the trunk forward or bends a knee back) and the hip's lift (the
// legs hang from the hip, so it lifts the whole figure). The root is never turned: once its
// channels have faded the player turns it about y, as a fighter's facing.
struct Pose {
  std::array<float, kFighterNodes> turn{};
  float lift = 0;

  Pose with(std::initializer_list<std::pair<int, float>> turns, float new_lift) const {
    Pose p = *this;
    for (const auto& [node, degrees] : turns) p.turn[node] = degrees;
    p.lift = new_lift;
    return p;
  }
};

// A foot kept flat on the ground under its thigh and shin.
Pose flat_feet(Pose p) {
  p.turn[kLeftFoot] = -(p.turn[kLeftThigh] + p.turn[kLeftShin]);
  p.turn[kRightFoot] = -(p.turn[kRightThigh] + p.turn[kRightShin]);
  return p;
}

// The fighting stance: knees a little bent, the left foot ahead, fists up before the chin.
Pose guard() {
  return flat_feet(Pose{}.with({{kBreast, 4}, {kHead, -4}, {kLeftUpperArm, -35}, {kLeftForearm, -110},
                                {kRightUpperArm, -25}, {kRightForearm, -115}, {kLeftThigh, -18},
                                {kLeftShin, 14}, {kRightThigh, 12}, {kRightShin, 14}},
                               -0.03f));
}

struct Key {
  int frame;
  Pose pose;
};

struct Motion {
  float blend_in;  // seconds
  std::vector<Key> keys;  // the last key's frame ends the motion
};

// Every motion keys every node, so a switch blends each from where it stands.
aw::MotMotionSpec spec_of(const Motion& motion) {
  aw::MotMotionSpec spec;
  spec.blend_in = motion.blend_in;
  spec.end_time = static_cast<float>(motion.keys.back().frame) * kStepSeconds;
  aw::MotTrackSpec lift{kTranslation | kLinear, kHip, {}, {}};
  for (const Key& key : motion.keys) {
    lift.times.push_back(static_cast<float>(key.frame) * kStepSeconds);
    lift.values.push_back({0, key.pose.lift * kTranslationUnits, 0, 0});
  }
  spec.tracks.push_back(lift);
  for (int node = 0; node < kFighterNodes; ++node) {
    aw::MotTrackSpec turn{kRotation | kLinear, static_cast<kelprun::i16>(node), lift.times, {}};
    for (const Key& key : motion.keys) turn.values.push_back({1, 0, 0, key.pose.turn[node]});
    spec.tracks.push_back(turn);
  }
  return spec;
}

Motion idle() {
  const Pose g = guard();
  return {0.1f, {{0, g}, {20, g.with({{kBreast, 7}, {kHead, -6}}, -0.05f)}, {40, g}}};
}

// A stride of 24 frames: each leg reaches forward, takes the weight and swings through.
Motion walk() {
  const Pose g = guard();
  const auto step = [&](float left_thigh, float left_shin, float right_thigh, float right_shin, float lift) {
    return flat_feet(g.with({{kLeftThigh, left_thigh}, {kLeftShin, left_shin}, {kRightThigh, right_thigh},
                             {kRightShin, right_shin}},
                            lift));
  };
  const Pose reach = step(-25, 10, 20, 15, -0.04f), pass = step(-5, 5, 0, 45, -0.01f);
  const Pose other_reach = step(20, 15, -25, 10, -0.04f), other_pass = step(0, 45, -5, 5, -0.01f);
  return {0.1f, {{0, reach}, {6, pass}, {12, other_reach}, {18, other_pass}, {24, reach}}};
}

// The right fist out in four frames, held while the punch can land, then back.
Motion punch() {
  const Pose g = guard();
  const Pose out = g.with({{kBreast, 10}, {kRightUpperArm, -88}, {kRightForearm, -4}, {kLeftUpperArm, -45}}, -0.04f);
  return {0.05f, {{0, g}, {4, out}, {10, out}, {20, g}}};
}

// Thrown back at once, then the stance again.
Motion hit() {
  const Pose g = guard();
  const Pose back = g.with({{kWaist, -8}, {kBreast, -22}, {kHead, -25}, {kLeftUpperArm, -10}, {kLeftForearm, -60},
                            {kRightUpperArm, -5}, {kRightForearm, -55}},
                           -0.05f);
  return {0.03f, {{0, g}, {3, back}, {16, g}}};
}

// Falling on the back and lying there: the hip turns the trunk back and the legs forward,
// and comes down to the ground.
Motion down() {
  const Pose g = guard();
  const Pose falling = g.with({{kHip, -35}, {kBreast, -20}, {kHead, -20}, {kLeftUpperArm, -30},
                               {kRightUpperArm, -40}, {kLeftThigh, -30}, {kLeftShin, 50}, {kRightShin, 40}},
                              -0.3f);
  const Pose lying = Pose{}.with({{kHip, -90}, {kLeftUpperArm, -160}, {kRightUpperArm, -150},
                                  {kLeftForearm, -10}, {kRightThigh, -10}, {kRightShin, 12}},
                                 -0.75f);
  return {0.03f, {{0, g}, {6, falling}, {14, lying}, {24, lying}}};
}

}  // namespace

std::vector<kelprun::u8> fighter_motions() {
  aw::MotBankSpec bank;
  for (const Motion& motion : {idle(), walk(), punch(), hit(), down()}) bank.motions.push_back(spec_of(motion));
  return aw::write_mot(bank);
}

}  // namespace talvok::demo
