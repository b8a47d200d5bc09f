// The face: keyed animations stepped and set to a time, pose keys blended on node 55, hold
// and cycle mouth sequences, blinking, eyes turned toward the opponent, the face pictures on
// the body model's materials and the node lift.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"
#include "support/clock_at_zero.h"

namespace battle_test {
namespace {

// Drives a fighter's face through the guest functions and reads the result from the face node, the
// two material image slots and the fighter's own words. Most tests write an animation with anim(),
// add poses or mouth sequences, call step() and compare; a step shows the time stored before it
// and then advances that time. Others set the face to a time without advancing, reload the face
// data, or call the texture and lift functions directly. Face holds the guest and must be built
// first, since its fixture makes the parts that the helpers address by number.
constexpr u32 kAnim = 416, kTime = 420, kKey = 424, kStep = 428, kBlinkCounter = 432, kBlinkPeriod = 436,
              kEye = 444, kMouth = 448, kLiftTarget = 452, kLiftFrames = 456, kLiftArmed = 460, kAnimSize = 496,
              kAnimData = 500;
constexpr u32 kNodeFlags = 0, kNodeSecond = 32, kNodePosition = 64, kNodeHeight = 68;
// The fighter's word for a shown picture is the slot key plus the picture number, so eye 4 is
// stored as (150 << 16) + 4. Picture 0, the default, is stored as plain 0, without the key.
constexpr u32 kEyeSlotKey = 150u << 16, kMouthSlotKey = 166u << 16;

// One key as the resource stores it, four words in this order. A kind of 0 or more is a pose
// number, -1 no pose, -2 a cycle and -3 a hold; for the last two `mouth` is a sequence number
// instead of a picture. An eye or mouth of -1 sets no picture.
struct Key {
  int32_t time, kind, eye, mouth;
};

// Fighter 0 (slot 0) with the face fixture, its opponent fighter 1, an animation at the
// scratch area.
struct Face {
  BattleGuest g;
  u32 f, o;
  Face() {
    test_support::register_clock_at_zero(g.guest().runtime());
    g.call(symbols::sym_battle_math_start, {});
    f = g.add(0, 0);
    o = g.add(1, 1);
    g.call(symbols::sym_face_fixture, {f, o});
    g.store(f + kBlinkPeriod, 120);
  }
  // Parts used here: 0 the face node, 1 and 2 the default eye and mouth pictures, 9 and 10 the
  // poses, 11 and 12 the mouth sequences, 13 and 14 the eye and mouth materials' image slots, 16 a
  // world matrix, 100 + n eye picture n and 200 + n mouth picture n.
  u32 part(u32 k) { return g.call(symbols::sym_face_fixture_part, {k}); }
  // Writes a 16-byte header (flags at +4, key count at +8) and 16 bytes per key, then starts it as
  // animation 1 at time 0 and key 0. A test that wants another animation number, time or resource
  // size must store it after this call.
  void anim(const std::vector<Key>& keys, u32 flags = 0, float step = 1.0f) {
    const u32 a = BattleGuest::kScratch;
    g.store(a + 4, flags);
    g.store(a + 8, static_cast<u32>(keys.size()));
    for (u32 i = 0; i < keys.size(); ++i) {
      const u32 k = a + 16 + 16 * i;
      g.store(k, static_cast<u32>(keys[i].time));
      g.store(k + 4, static_cast<u32>(keys[i].kind));
      g.store(k + 8, static_cast<u32>(keys[i].eye));
      g.store(k + 12, static_cast<u32>(keys[i].mouth));
    }
    g.store(f + kAnimData, a);
    g.store(f + kAnimSize, 16 + 16 * static_cast<u32>(keys.size()));
    g.store(f + kAnim, 1);
    g.storef(f + kTime, 0.0f);
    g.store(f + kKey, 0);
    g.storef(f + kStep, step);
  }
  // The six floats start at +4, so a whole pose takes 4 + 24 = 28 bytes. The first three become
  // the node's position, the last three its second vector.
  void pose(u32 n, float x, float y, float z, float s0, float s1, float s2) {
    const u32 p = part(9 + n);
    const float v[6] = {x, y, z, s0, s1, s2};
    for (u32 i = 0; i < 6; ++i) g.storef(p + 4 + 4 * i, v[i]);
  }
  // Word 1 names a pose, word 2 the pose a cycle swings to, word 3 the frames per step, word 4 the
  // mode, and the mouth pictures follow from word 5.
  void seq(u32 n, const std::vector<int32_t>& words) {
    for (u32 i = 0; i < words.size(); ++i) g.store(part(11 + n) + 4 * i, static_cast<u32>(words[i]));
  }
  u32 step() { return g.call(symbols::sym_ChrFaceAnimStep, {f, 0, 0}); }
  float node(u32 offset) { return g.real(part(0) + offset); }
  u32 eye_image() { return g.load(part(13)); }
  u32 mouth_image() { return g.load(part(14)); }
  u32 mouth_picture(int32_t v) { return v == 0 ? part(2) : part(200 + static_cast<u32>(v)); }
};

TEST(Face, TheStepAnswersUntilPastTheLastKey) {
  Face t;
  t.anim({{0, -1, -1, -1}, {60, -1, -1, -1}}, 0, 2.0f);
  // At 2.0 a step, step i starts at time 2(i - 1). The 30th starts at 58 and still answers 1,
  // though it leaves the time at 60.
  for (int i = 1; i <= 30; ++i) ASSERT_EQ(t.step(), 1u) << "step " << i;
  EXPECT_EQ(t.step(), 0u) << "the 31st step starts at time 60";
  // The step that answers 0 has still advanced the time, from 60 to 62.
  EXPECT_EQ(t.g.real(t.f + kTime), 62.0f);
  t.g.store(t.f + kAnimData, 0);
  EXPECT_EQ(t.step(), 0u) << "no animation";
  t.anim({});
  EXPECT_EQ(t.step(), 0u) << "no keys";
}

// A resource that holds fewer keys than its count: no key past its end is read.
TEST(Face, KeysAreReadOnlyAsFarAsTheResourceReaches) {
  Face t;
  // Keys 2 to 99 lie past the resource; were they read, the last would end at time 100000
  // and show eye 2 at a late time.
  std::vector<Key> keys = {{0, -1, -1, -1}, {60, -1, 1, -1}};
  keys.resize(100, {0, -1, 2, -1});
  keys.back().time = 100000;
  t.anim(keys, 0, 2.0f);
  const struct {
    const char* name;
    u32 size;
  } kSizes[] = {{"two whole keys", 48}, {"two keys and part of a third", 60}};
  // Two keys end at byte 16 + 2 * 16 = 48; 60 bytes add 12 of the third key's 16, which must not
  // count as a key. The count in the header stays 100, so only the resource size can stop the
  // reading.
  for (const auto& c : kSizes) {
    SCOPED_TRACE(c.name);
    t.g.store(t.f + kAnimSize, c.size);
    t.g.storef(t.f + kTime, 0.0f);
    t.g.store(t.f + kKey, 0);
    for (int i = 1; i <= 30; ++i) ASSERT_EQ(t.step(), 1u) << "step " << i;
    EXPECT_EQ(t.step(), 0u) << "key 1 at time 60 is the last";
    EXPECT_EQ(t.g.load(t.f + kEye), kEyeSlotKey + 1) << "the eye of key 1, not of a key past the end";
    t.g.call(symbols::sym_ChrFaceAnimAt, {t.f, 200000, 0, 0});
    EXPECT_EQ(t.g.load(t.f + kEye), kEyeSlotKey + 1);
  }
  // The loop above left eye 1 here; without clearing it the checks for 0 below could not pass.
  t.g.store(t.f + kEye, 0);
  // The first key ends at byte 32, so 31 is the largest size that holds none.
  for (u32 size : {0u, 12u, 16u, 31u}) {
    t.g.store(t.f + kAnimSize, size);
    t.g.storef(t.f + kTime, 0.0f);
    EXPECT_EQ(t.step(), 0u) << size << " bytes hold no key";
    t.g.call(symbols::sym_ChrFaceAnimAt, {t.f, 200000, 0, 0});
    EXPECT_EQ(t.g.load(t.f + kEye), 0u) << size << " bytes show nothing";
  }
}

// A reload of the face data releases the started animation's resource (its block goes back
// to the heap): nothing may point at it afterwards, so the step finds no animation.
TEST(Face, AReloadLeavesNoAnimationOnTheReleasedData) {
  Face t;
  const u32 bytes = BattleGuest::kScratch + 0x1000;
  const Key keys[] = {{0, -1, -1, -1}, {60, -1, 1, -1}};
  t.g.store(bytes + 8, 2);
  for (u32 i = 0; i < 2; ++i) {
    // Reads the four members of Key as consecutive words, so their order and type must stay as the
    // resource has them.
    for (u32 w = 0; w < 4; ++w) t.g.store(bytes + 16 + 16 * i + 4 * w, static_cast<u32>((&keys[i].time)[w]));
  }
  const u32 entry = t.g.call(symbols::sym_face_cached_anim, {t.f, bytes, 48});
  t.g.call(symbols::sym_ChrFaceAnimStart, {t.f, 0});
  ASSERT_EQ(t.g.load(t.f + kAnimData), t.g.load(entry + 52)) << "the started animation's heap block";
  ASSERT_EQ(t.step(), 1u);
  // The reload without files and without a model (no face images to copy); the model back
  // for the step.
  constexpr u32 kNoFiles = 3;
  t.g.guest().runtime().memory.store16(symbols::sym_GameFileSource, kNoFiles);
  const u32 model = t.g.load(t.f + 88);
  // The pointer at +88 is saved and put back around the reload; the step afterwards then has a
  // model, and its 0 comes from the missing animation.
  t.g.store(t.f + 88, 0);
  t.g.call(symbols::sym_ChrFaceDataLoad, {t.f});
  t.g.store(t.f + 88, model);
  ASSERT_EQ(t.g.call(symbols::sym_ResCount, {}), 0u) << "the resource was released (no file loads it again)";
  EXPECT_EQ(t.g.load(t.f + kAnimData), 0u);
  EXPECT_EQ(t.g.load(t.f + kAnimSize), 0u);
  EXPECT_EQ(t.step(), 0u) << "no animation to step";
  // Time 100 lies past key 1 at time 60, which names eye 1; if the old keys were still read, that
  // eye would show.
  t.g.call(symbols::sym_ChrFaceAnimAt, {t.f, 100, 0, 0});
  EXPECT_EQ(t.g.load(t.f + kEye), 0u) << "no key of the released data shows";
}

TEST(Face, PoseKeysBlendTowardTheNextKey) {
  Face t;
  t.pose(0, 0, 0, 0, 0, 0, 0);
  t.pose(1, 10, 20, 30, 1, 2, 3);
  t.anim({{0, 0, -1, -1}, {10, -1, -1, -1}, {20, 1, -1, -1}, {30, -1, -1, -1}});
  // The sixth step shows time 5. The key at time 10 has no pose, so the blend runs from key 0 to
  // key 2 over 20: a quarter of 10, 30 and 2 gives 2.5, 7.5 and 0.5.
  for (int i = 0; i < 6; ++i) t.step();
  EXPECT_FLOAT_EQ(t.node(kNodePosition), 2.5f) << "time 5 of the 20 to key 2";
  EXPECT_FLOAT_EQ(t.node(kNodePosition + 8), 7.5f);
  EXPECT_FLOAT_EQ(t.node(kNodeSecond + 4), 0.5f);
  EXPECT_EQ(t.g.load(t.part(0) + kNodeFlags) & 0xE04u, 0xE04u);
  EXPECT_EQ(t.node(kNodePosition + 12), 1.0f);
  EXPECT_EQ(t.node(kNodeSecond + 12), 1.0f);
  EXPECT_EQ(t.g.load(t.f + kKey), 0u);
  // This makes 21 steps, the last of which shows time 20, where key 2 begins.
  for (int i = 0; i < 15; ++i) t.step();
  EXPECT_EQ(t.g.load(t.f + kKey), 2u) << "the empty key is passed over";
  EXPECT_FLOAT_EQ(t.node(kNodePosition + 4), 20.0f);
  t.step();
  EXPECT_FLOAT_EQ(t.node(kNodePosition + 4), 20.0f) << "the last pose key holds its pose";

  Face same;
  same.pose(1, 4, 4, 4, 4, 4, 4);
  // Keys 0 and 1 share time 0, so the span between them is 0 and gives no fraction to blend by;
  // the step has to move on to key 1 and show its pose unblended.
  same.anim({{0, 0, -1, -1}, {0, 1, -1, -1}, {9, -1, -1, -1}});
  same.step();
  EXPECT_EQ(same.g.load(same.f + kKey), 1u) << "two keys at one time: the next is reached at once";
  EXPECT_FLOAT_EQ(same.node(kNodePosition), 4.0f);

  Face at;
  at.pose(1, 10, 20, 30, 1, 2, 3);
  at.anim({{0, 0, -1, -1}, {10, -1, -1, -1}, {20, 1, -1, -1}, {30, -1, -1, -1}});
  // Setting the face to time 15 blends 15/20 of the way to key 2, giving 7.5. It picks the key
  // from the time passed in, which is why the fighter's stored time and key can stay as they were.
  at.g.call(symbols::sym_ChrFaceAnimAt, {at.f, 15, 0, 0});
  EXPECT_FLOAT_EQ(at.node(kNodePosition), 7.5f) << "key 0 at time 15";
  EXPECT_EQ(at.g.real(at.f + kTime), 0.0f) << "the stored time stays";
  EXPECT_EQ(at.g.load(at.f + kKey), 0u) << "no advance";
  at.g.call(symbols::sym_ChrFaceAnimAt, {at.f, 25, 0, 0});
  EXPECT_FLOAT_EQ(at.node(kNodePosition), 10.0f) << "key 2 from time 20";
  // With this bit set the call for time 0 must leave the node alone, so the 10.0 of the call
  // before is still there.
  at.g.store(at.f + kState, 0x80);
  at.g.call(symbols::sym_ChrFaceAnimAt, {at.f, 0, 0, 0});
  EXPECT_FLOAT_EQ(at.node(kNodePosition), 10.0f) << "a removed object shows nothing";

  Face short_pose;
  short_pose.pose(0, 3, 3, 3, 3, 3, 3);
  short_pose.anim({{0, 0, -1, -1}});
  const u32 pose_entry = short_pose.g.load(short_pose.f + 352);
  // The size in the pose's cache entry is set one byte short of the 28 a pose needs, then to
  // exactly 28, to fix the limit from both sides.
  short_pose.g.store(pose_entry + 56, 27);
  short_pose.step();
  EXPECT_EQ(short_pose.node(kNodePosition), 0.0f) << "a resource shorter than a pose is missing";
  short_pose.g.store(pose_entry + 56, 28);
  short_pose.step();
  EXPECT_FLOAT_EQ(short_pose.node(kNodePosition), 3.0f);
}

// u climbs one frame at a time to P, then swings back; P is steps times frames per step, less one.
// In the first case 3 * 2 - 1 = 5, so at d = 3 the mouth is on step 3 / 2 = 1, picture 1, and x is
// 10 * 3 / 5 = 6. In the second P is 4 - 1 = 3, and after the top u returns to 1 and climbs again
// before it falls. A mode of 1 or no frames per step keeps u at 0.
TEST(Face, CycleKeysSwingTheMouthBetweenTwoPoses) {
  struct Case {
    const char* name;
    std::vector<int32_t> seq;
    std::vector<int32_t> mouths;  // by d = 0, 1, ...
    std::vector<int32_t> u;       // position x = 10 u / P, by d
    float p;
  } const cases[] = {
      {"mode 3, e = 2", {0, 0, 1, 2, 3, 0, 1, 2}, {0, 0, 1, 1, 2, 2, 2, 1, 1, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1}, 5},
      {"mode 4, e = 1", {0, 0, 1, 1, 4, 0, 1, 2, 5}, {0, 1, 2, 5, 1, 2, 5, 2, 1}, {0, 1, 2, 3, 1, 2, 3, 2, 1}, 3},
      {"mode 1 stays at step 0", {0, 0, 1, 3, 1, 4, 1}, {4, 4, 4, 4}, {0, 0, 0, 0}, 1},
      {"no frames per step", {0, 0, 1, 0, 3, 3, 1}, {3, 3, 3}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    Face t;
    t.pose(1, 10, 0, 0, 0, 0, 0);
    t.seq(0, c.seq);
    t.anim({{0, -2, -1, 0}, {100, -1, -1, -1}});
    for (u32 d = 0; d < c.mouths.size(); ++d) {
      t.step();
      EXPECT_EQ(t.mouth_image(), t.mouth_picture(c.mouths[d])) << c.name << ", d " << d;
      EXPECT_FLOAT_EQ(t.node(kNodePosition), 10.0f * static_cast<float>(c.u[d]) / c.p) << c.name << ", d " << d;
    }
  }
}

TEST(Face, HoldKeysShowTheSequencesFirstStepUntilTheNextKey) {
  Face t;
  t.pose(1, 6, 0, 0, 0, 0, 0);
  t.seq(1, {0, 1, 0, 2, 2, 3});
  // Key 0 holds sequence 1, whose word 1 names pose 1 (x = 6) and whose first picture is 3. The
  // key at time 5 is empty and must not end the hold.
  t.anim({{0, -3, -1, 1}, {5, -1, -1, -1}, {8, 0, -1, -1}, {20, -1, -1, -1}});
  for (int i = 0; i < 5; ++i) t.step();
  EXPECT_EQ(t.mouth_image(), t.mouth_picture(3));
  EXPECT_FLOAT_EQ(t.node(kNodePosition), 6.0f) << "pose word 1";
  EXPECT_EQ(t.g.load(t.f + kKey), 0u);
  // Nine steps in all: the ninth starts at time 8, the time of key 2, and so moves on to it.
  for (int i = 0; i < 4; ++i) t.step();
  EXPECT_EQ(t.g.load(t.f + kKey), 2u) << "key 2 (time 8) once the stored time reached it";
  Face bad;
  bad.anim({{0, -3, -1, 9}, {5, -1, -1, -1}});
  const u32 before = bad.mouth_image();
  bad.step();
  EXPECT_EQ(bad.mouth_image(), before) << "a sequence number past 7 is ignored";
}

TEST(Face, TheEyesBlinkOnTheCounter) {
  struct Case {
    const char* name;
    u32 anim, flags, counter, state;
    int32_t key_eye, start;
    // With a period of 120 the lids pass through picture 3, then 4, then 3 again. Bit 1 of the
    // animation's flags allows blinking, and a key that names an eye other than 0 keeps it.
    // Animation 0 blinks at time 10 but not at 3 or 30, though the counter is the same in all
    // three.
    int32_t eye;  // picture shown; 0 the default
  } const cases[] = {
      {"counter at the period", 1, 1, 120, 0, 0, 0, 3},
      {"two frames on", 1, 1, 122, 0, 0, 0, 4},
      {"four frames on", 1, 1, 124, 0, 0, 0, 3},
      {"before the period", 1, 1, 119, 0, 0, 0, 0},
      {"blinking not allowed", 1, 0, 122, 0, 0, 0, 0},
      {"no blink by flag", 1, 1, 122, 0x2000000, 0, 0, 0},
      {"a key's eye 4 holds", 1, 1, 120, 0, 4, 0, 4},
      {"animation 0 at time 3", 0, 1, 122, 0, 0, 3, 0},
      {"animation 0 from time 30", 0, 1, 122, 0, 0, 30, 0},
      {"animation 0 at time 10", 0, 1, 122, 0, 0, 10, 4},
  };
  for (const Case& c : cases) {
    Face t;
    t.g.store(t.o + kAction, 0);
    t.anim({{0, -1, c.key_eye, -1}, {100, -1, -1, -1}}, c.flags);
    // These stores come after anim(), which would set the animation back to 1 and the time to 0.
    t.g.store(t.f + kAnim, c.anim);
    t.g.storef(t.f + kTime, static_cast<float>(c.start));
    t.g.store(t.f + kBlinkCounter, c.counter);
    // Without this bit the eyes might turn toward the opponent, and the picture would no longer
    // tell whether they blinked.
    t.g.store(t.f + kState, c.state | 0x4000000);  // no look
    t.step();
    EXPECT_EQ(t.eye_image(), c.eye == 0 ? t.part(1) : t.part(100 + static_cast<u32>(c.eye))) << c.name;
    EXPECT_EQ(t.g.load(t.f + kEye), c.eye == 0 ? 0u : kEyeSlotKey + static_cast<u32>(c.eye)) << c.name;
  }
}

TEST(Face, TheEyesTurnTowardTheOpponent) {
  struct Case {
    const char* name;
    float x, z;
    u32 state, action;
    int32_t eye;
  } const cases[] = {
      {"90 degrees right", 1, 0, 0, 0, 1},       {"90 degrees left", -1, 0, 0, 0, 2},
      {"45 degrees", 1, 1, 0, 0, 1},             {"ahead", 0, 1, 0, 0, 0},
      {"within 30 degrees", 0.5f, 1, 0, 0, 0},   {"135 degrees", 1, -1, 0, 0, 0},
      {"behind", 0, -1, 0, 0, 0},                {"no look by flag", 1, 0, 0x4000000, 0, 0},
      {"action 128", 1, 0, 0, 128, 0},           {"at one point", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Face t;
    t.anim({{0, -1, 0, -1}, {100, -1, -1, -1}});
    const u32 world = t.part(16);
    // Offsets 48 and 56 are the x and z of the matrix's translation; y is left out of the angle.
    t.g.storef(world + 48, c.x);
    t.g.storef(world + 56, c.z);
    t.g.store(t.f + kState, c.state);
    t.g.store(t.f + kAction, c.action);
    t.step();
    EXPECT_EQ(t.eye_image(), c.eye == 0 ? t.part(1) : t.part(100 + static_cast<u32>(c.eye))) << c.name;
  }
  Face alone;
  alone.anim({{0, -1, 0, -1}, {100, -1, -1, -1}});
  alone.g.storef(alone.part(16) + 48, 1.0f);
  // The offset of 1 in x would turn the eyes right if there were a target, so the default picture
  // comes from the missing opponent.
  alone.g.store(alone.f + kTarget, 0);
  alone.step();
  EXPECT_EQ(alone.eye_image(), alone.part(1)) << "no opponent";
}

TEST(Face, PicturesGoOnTheMaterialsWithTheirReferences) {
  Face t;
  const u32 refs = 0;
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 2, 1});
  EXPECT_EQ(t.eye_image(), t.part(102));
  EXPECT_EQ(t.mouth_image(), t.part(201));
  EXPECT_EQ(t.g.load(t.f + kEye), kEyeSlotKey + 2);
  EXPECT_EQ(t.g.load(t.f + kMouth), kMouthSlotKey + 1);
  // The count is the picture's first word and stands at 100 before the call, so 101 is one
  // reference taken and 99 one given back.
  EXPECT_EQ(t.g.load(t.part(102) + refs), 101u) << "the material keeps a reference";
  EXPECT_EQ(t.g.load(t.part(1) + refs), 99u) << "and lets go of the one it had";
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 0, 0});
  EXPECT_EQ(t.eye_image(), t.part(1));
  EXPECT_EQ(t.g.load(t.f + kEye), 0u);
  // Another picture is put straight into the material while the fighter's eye word is 0. Asking
  // for eye 0 again must see no change in that word and leave the material, so part 105 stays.
  t.g.store(t.part(13), t.part(105));
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 0, 0});
  EXPECT_EQ(t.eye_image(), t.part(105)) << "eye 0 again touches nothing";
  // Negative numbers are stored as they are, without the slot key, and leave the pictures on the
  // materials.
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 0xFFFFFFFFu, 0xFFFFFFFEu});
  EXPECT_EQ(t.g.sload(t.f + kEye), -1);
  EXPECT_EQ(t.g.sload(t.f + kMouth), -2);
  EXPECT_EQ(t.eye_image(), t.part(105));
  // 23 is 20 + 3, so eye picture 3 goes on the material that the second argument names, here the
  // mouth's. The eye word keeps its -1.
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 23, 1});
  EXPECT_EQ(t.mouth_image(), t.part(103)) << "eye 20 + n names eye picture n for the material given";
  EXPECT_EQ(t.g.sload(t.f + kEye), -1);
  t.g.call(symbols::sym_ChrSetFaceTextures, {t.f, 9, 0xFFFFFFFFu});
  EXPECT_EQ(t.eye_image(), t.part(105)) << "no picture 9: the material stays";
  // The number is recorded even though no picture went on the material, so the word alone does not
  // prove what is shown.
  EXPECT_EQ(t.g.load(t.f + kEye), kEyeSlotKey + 9);
}

TEST(Face, TheLiftReachesItsTargetOnTheLastFrame) {
  Face t;
  t.g.storef(t.part(0) + kNodeHeight, 1.0f);
  EXPECT_EQ(t.g.call(symbols::sym_ChrSetModelLift, {t.f, 3, 4}), 1u);
  EXPECT_EQ(t.g.real(t.f + kLiftTarget), 3.0f);
  // From height 1 to 3 in 4 frames is 0.5 a tick. The fifth tick finds no frames left and must not
  // carry the node past the target.
  const float want[] = {1.5f, 2.0f, 2.5f, 3.0f, 3.0f};
  for (const float h : want) {
    t.g.call(symbols::sym_ChrModelLiftTick, {t.f});
    EXPECT_FLOAT_EQ(t.node(kNodeHeight), h);
  }
  EXPECT_EQ(t.node(kNodeHeight), 3.0f) << "exactly";
  EXPECT_EQ(t.g.load(t.f + kLiftFrames), 0u);
  EXPECT_EQ(t.g.load(t.f + kLiftArmed) & 0xFF, 1u) << "stays armed";
  EXPECT_EQ(t.g.load(t.part(0)) & 0x5u, 0x5u);

  Face held;
  // With bit 0x1 of +552 set, the request must not arm a lift.
  held.g.store(held.f + k552, 0x1);
  held.g.call(symbols::sym_ChrSetModelLift, {held.f, 3, 4});
  EXPECT_EQ(held.g.load(held.f + kLiftArmed) & 0xFF, 0u);
  Face bare;
  bare.g.store(bare.f + 88, 0);
  bare.g.call(symbols::sym_ChrSetModelLift, {bare.f, 3, 4});
  // With no model there is no node to move; the tick must then clear both the frames and the armed
  // byte, or the lift would stay pending.
  bare.g.call(symbols::sym_ChrModelLiftTick, {bare.f});
  EXPECT_EQ(bare.g.load(bare.f + kLiftFrames), 0u) << "no node state: the lift ends";
  EXPECT_EQ(bare.g.load(bare.f + kLiftArmed) & 0xFF, 0u);
}

}  // namespace
}  // namespace battle_test
