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

// On the back on the ground: the hip turned back a quarter, the arms flung over the head.
Pose lying_on_back() {
  return Pose{}.with({{kHip, -90}, {kLeftUpperArm, -160}, {kRightUpperArm, -150}, {kLeftForearm, -10},
                      {kRightThigh, -10}, {kRightShin, 12}},
                     -0.75f);
}

// Falling on the back and lying there: the hip turns the trunk back and the legs forward,
// and comes down to the ground.
std::vector<Key> fall_keys() {
  const Pose g = guard();
  const Pose falling = g.with({{kHip, -35}, {kBreast, -20}, {kHead, -20}, {kLeftUpperArm, -30},
                               {kRightUpperArm, -40}, {kLeftThigh, -30}, {kLeftShin, 50}, {kRightShin, 40}},
                              -0.3f);
  return {{0, g}, {6, falling}, {14, lying_on_back()}};
}

Motion down() {
  std::vector<Key> keys = fall_keys();
  keys.push_back({24, lying_on_back()});
  return {0.03f, keys};
}

// Both forearms raised before the face, the trunk drawn back over bent knees.
Motion block() {
  const Pose g = guard();
  const Pose covered = flat_feet(g.with({{kBreast, -6}, {kHead, 6}, {kLeftUpperArm, -60}, {kLeftForearm, -125},
                                         {kRightUpperArm, -55}, {kRightForearm, -130}, {kLeftThigh, -24},
                                         {kLeftShin, 24}, {kRightThigh, 8}, {kRightShin, 24}},
                                        -0.07f));
  return {0.03f, {{0, g}, {3, covered}, {12, covered}}};
}

// A crouch, the spring with the legs tucked under, the air, and the landing crouch: 28 frames
// from the ground back to it, the span the fighter's script keeps it in the air.
Motion jump() {
  const Pose g = guard();
  const Pose crouch = flat_feet(g.with({{kBreast, 12}, {kLeftThigh, -45}, {kLeftShin, 70}, {kRightThigh, -30},
                                        {kRightShin, 70}},
                                       -0.16f));
  const Pose tucked = g.with({{kLeftThigh, -70}, {kLeftShin, 100}, {kRightThigh, -55}, {kRightShin, 95},
                              {kLeftFoot, 10}, {kRightFoot, 10}, {kLeftUpperArm, -50}, {kRightUpperArm, -45}},
                             0.0f);
  return {0.05f, {{0, g}, {3, crouch}, {8, tucked}, {22, tucked}, {28, crouch}, {34, g}}};
}

// The right leg chambered, thrust out at the height of the other's waist, held while the kick
// can land, then set down.
Motion kick() {
  const Pose g = guard();
  const Pose chamber = g.with({{kBreast, -8}, {kRightThigh, -75}, {kRightShin, 95}, {kRightFoot, 0}}, -0.02f);
  const Pose out = g.with({{kBreast, -14}, {kRightThigh, -88}, {kRightShin, 4}, {kRightFoot, 20}}, -0.02f);
  return {0.05f, {{0, g}, {2, chamber}, {4, out}, {10, out}, {20, g}}};
}

// The second hit of the pair: the left fist out from the guard.
Motion jab() {
  const Pose g = guard();
  const Pose out = g.with({{kBreast, 8}, {kLeftUpperArm, -90}, {kLeftForearm, -2}, {kRightUpperArm, -40}}, -0.04f);
  return {0.04f, {{0, g}, {3, out}, {9, out}, {18, g}}};
}

// Down on the left knee, the right leg swept out low along the ground, and up again.
Motion sweep() {
  const Pose g = guard();
  const Pose low = Pose{}.with({{kBreast, 25}, {kLeftUpperArm, -30}, {kRightUpperArm, -20}, {kLeftForearm, -60},
                                {kLeftThigh, -95}, {kLeftShin, 130}, {kLeftFoot, -35}, {kRightThigh, -70},
                                {kRightShin, 0}, {kRightFoot, 30}},
                               -0.42f);
  return {0.05f, {{0, g}, {5, low}, {12, low}, {26, g}}};
}

// From lying on the back: sitting up over the bent legs, then the stance.
Motion get_up() {
  const Pose g = guard();
  const Pose lying = lying_on_back();
  const Pose sitting = Pose{}.with({{kHip, -30}, {kBreast, 35}, {kLeftUpperArm, -20}, {kRightUpperArm, -20},
                                    {kLeftThigh, -70}, {kLeftShin, 120}, {kRightThigh, -80}, {kRightShin, 110}},
                                   -0.55f);
  return {0.03f, {{0, lying}, {10, sitting}, {20, g}}};
}

// The right fist raised high over the head: the blend into it raises it, and the pose holds
// whenever the motion starts again.
Motion win() {
  const Pose raised = guard().with({{kBreast, -4}, {kHead, 8}, {kRightUpperArm, -170}, {kRightForearm, -20},
                                    {kLeftUpperArm, -10}, {kLeftForearm, -40}},
                                   0.0f);
  return {0.2f, {{0, raised}, {40, raised}}};
}

// The throw: both hands reach out and take hold, lift the other over the right shoulder
// leaning back, then swing down forward, and the stance again.
Motion throw_over() {
  const Pose g = guard();
  const Pose hold = g.with({{kBreast, 12}, {kLeftUpperArm, -80}, {kLeftForearm, -20}, {kRightUpperArm, -80},
                            {kRightForearm, -20}},
                           -0.06f);
  const Pose lift = flat_feet(g.with({{kWaist, -10}, {kBreast, -18}, {kHead, -10}, {kLeftUpperArm, -165},
                                      {kLeftForearm, -25}, {kRightUpperArm, -165}, {kRightForearm, -25},
                                      {kLeftThigh, -20}, {kLeftShin, 25}, {kRightThigh, 5}, {kRightShin, 25}},
                                     -0.08f));
  const Pose slam = flat_feet(g.with({{kWaist, 15}, {kBreast, 30}, {kHead, 10}, {kLeftUpperArm, -60},
                                      {kLeftForearm, -10}, {kRightUpperArm, -60}, {kRightForearm, -10},
                                      {kLeftThigh, -35}, {kLeftShin, 45}, {kRightThigh, 10}, {kRightShin, 30}},
                                     -0.15f));
  return {0.04f, {{0, g}, {3, hold}, {8, hold}, {16, lift}, {22, slam}, {30, slam}, {40, g}}};
}

// Taken by the throw: held up with the legs off the ground, turned over on the back and
// thrown down, lying as a knock-down ends (the get-up follows).
Motion thrown() {
  const Pose g = guard();
  const Pose held = g.with({{kBreast, -10}, {kHead, -15}, {kLeftUpperArm, -60}, {kRightUpperArm, -60},
                            {kLeftThigh, -20}, {kLeftShin, 30}, {kRightThigh, -10}, {kRightShin, 30}},
                           0.15f);
  const Pose over = Pose{}.with({{kHip, -60}, {kBreast, -20}, {kHead, -20}, {kLeftUpperArm, -120},
                                 {kRightUpperArm, -120}, {kLeftThigh, -40}, {kLeftShin, 40}, {kRightThigh, -30},
                                 {kRightShin, 40}},
                                0.1f);
  const Pose lying = lying_on_back();
  return {0.03f, {{0, g}, {6, held}, {16, over}, {24, lying}, {34, lying}}};
}

// The match lost: the fall of a knock-down, a while on the back, then up onto both knees,
// the trunk bowed and the head hung, the arms hanging down; the pose holds.
Motion lose() {
  const Pose kneeling = Pose{}.with({{kBreast, 25}, {kHead, 30}, {kLeftUpperArm, -5}, {kLeftForearm, -15},
                                     {kRightUpperArm, -5}, {kRightForearm, -15}, {kLeftThigh, -5},
                                     {kLeftShin, 95}, {kRightThigh, -5}, {kRightShin, 95}},
                                    -0.43f);
  std::vector<Key> keys = fall_keys();
  keys.insert(keys.end(), {{50, lying_on_back()}, {75, kneeling}, {90, kneeling}});
  return {0.03f, keys};
}

}  // namespace

// The bank's motions by number, as the fighters' script plays them: 0 guard stance, 1 walk,
// 2 punch, 3 hit, 4 down, 5 block, 6 jump, 7 kick, 8 jab, 9 sweep, 10 get up, 11 win,
// 12 the throw, 13 thrown, 14 the match lost.
std::vector<kelprun::u8> fighter_motions() {
  aw::MotBankSpec bank;
  for (const Motion& motion :
       {idle(), walk(), punch(), hit(), down(), block(), jump(), kick(), jab(), sweep(), get_up(), win(), throw_over(),
        thrown(), lose()})
    bank.motions.push_back(spec_of(motion));
  return aw::write_mot(bank);
}

}  // namespace talvok::demo
