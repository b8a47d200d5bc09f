// Fighter-script rows whose effect lies behind a pointer, run by fighter 0's own package
// script in the booted two-fighter scene (fighter_script_scene_program.cpp) and watched
// through the pointers: the motion player's flags word (group 70's motion flags operation),
// the texture pack slots (group 74's registration and release under 150 + n and 166 + n), the
// face animation's data and state (group 74's face reset, set, step and seek) and, on a body
// model with the face's node 55, a key's pose on that node's state.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "fighter_assets.h"
#include "fighter_script_scene_run.h"
#include "gmo_models.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace {

using fighter_script_scene::as_float;
using fighter_script_scene::Base;
using fighter_script_scene::kAfterBattleFrame;
using fighter_script_scene::kAfterScripts;
using fighter_script_scene::kNullPointer;
using fighter_script_scene::ScriptRun;
using fighter_script_scene::Watched;
using u32 = uint32_t;

constexpr u32 kPointerFrames = 12;
// A texture pack slot's bytes and the first slots watched.
constexpr u32 kSlotBytes = 16, kSlotsWatched = 6;
constexpr u32 kPictures = 2;  // in the test pack

// The face animation: no blinking, three keys of no pose (eye, mouth): 0 (1, 2), 2 (3, none),
// 6 (5, 4).
std::string face_animation() {
  const int32_t words[] = {0, 0, 3, 0, 0, -1, 1, 2, 2, -1, 3, -1, 6, -1, 5, 4};
  return {reinterpret_cast<const char*>(words), sizeof words};
}

// h44 is the fighter object; +724 to +736 take the pack's name and the rows' results.
const char* const kPointerRowsScript =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    // the fighter's motion player, one motion on one slot, at +92
    "  mot_create [h44+88], 0x00010001\n"
    "  mov [h44+92], r19\n"
    // frame 0: OR 0x100, the test of 0x104, and a null fighter left alone (r19 kept)
    "  motion_flags_op h44, #2, #0x100\n"
    "  motion_flags_op h44, #4, #0x104\n"
    "  mov [h44+732], r19\n"
    "  mov r19, #9\n"
    "  motion_flags_op #0, #4, #-1\n"
    "  mov [h44+736], r19\n"
    "  waitf 1\n"
    // frame 1: XOR 0x300
    "  motion_flags_op h44, #3, #0x300\n"
    "  waitf 1\n"
    // frame 2: clear 0x200, then the whole word read and set with 0x800 more
    "  motion_flags_op h44, #1, #0x200\n"
    "  motion_flags_op h44, #4, #-1\n"
    "  ior r20, r19, #0x800\n"
    "  motion_flags_op h44, #0, r20\n"
    "  waitf 1\n"
    // frame 3: the pack "t/a.ttd" registered for fighter index 1 in set 0 and 2 in set 1
    "  mov [h44+724], #0x2E612F74\n"
    "  mov [h44+728], #0x00647474\n"
    "  iadd r3, h44, #724\n"
    "  chr_texpack_register r3, #1, #0, 0\n"
    "  chr_texpack_register r3, #2, #0, 1\n"
    "  waitf 1\n"
    // frame 4: fighter index 1's packs released (set 1 has none for it)
    "  chr_texpack_release #1\n"
    "  waitf 1\n"
    // frame 5: the face's data loaded and animation 0 started
    "  chr_face_reset h44\n"
    "  chr_face_anim_set h44, #0\n"
    "  waitf 1\n"
    // frames 6-9: a step a frame, its answer kept
    "  chr_face_anim_step h44\n  mov [h44+732], r19\n  waitf 1\n"
    "  chr_face_anim_step h44\n  mov [h44+732], r19\n  waitf 1\n"
    "  chr_face_anim_step h44\n  mov [h44+732], r19\n  waitf 1\n"
    "  chr_face_anim_step h44\n  mov [h44+732], r19\n  waitf 1\n"
    // frame 10: the face at time 2, the time kept
    "  chr_face_anim_seek h44, #2\n"
    "  hold\n";

enum PointerWord {
  kMotionFlags, kOtherMotionFlags, kPointerScratch2, kPointerScratch3,
  kFaceAnim, kFaceTime, kFaceKey, kFaceStep, kFaceEye, kFaceMouth, kAnimData, kAnimCount, kAnimLastTime,
  kLoadedData, kAnimSize, kSlotWords
};
constexpr u32 kWordsPerSlot = 4;  // id, count, images, the first picture's width through images

std::vector<Watched> pointer_watched() {
  std::vector<Watched> w = {
      {Base::kFighter0, 92, 0},  {Base::kFighter1, 92, 0}, {Base::kFighter0, 732}, {Base::kFighter0, 736},
      {Base::kFighter0, 416},    {Base::kFighter0, 420},   {Base::kFighter0, 424}, {Base::kFighter0, 428},
      {Base::kFighter0, 444},    {Base::kFighter0, 448},   {Base::kFighter0, 500}, {Base::kFighter0, 500, 8},
      {Base::kFighter0, 500, 16 + 16 * 2},
      // face animation 0's resource entry: its data; the started animation's size
      {Base::kFighter0, 96, 52}, {Base::kFighter0, 496}};
  for (u32 k = 0; k < kSlotsWatched; ++k) {
    const u32 slot = fighter_script_scene::texture_packs_address() + kSlotBytes * k;
    w.push_back({Base::kAddress, slot});
    w.push_back({Base::kAddress, slot + 4});
    w.push_back({Base::kAddress, slot + 8});
    w.push_back({Base::kAddress, slot + 8, 4});
  }
  return w;
}

std::vector<talvok::disc_writer::FpkMember> members() {
  const std::vector<kelprun::u8> ttd = talvok::asset_writer::write_ttd({{"eye", gmo_test::small_gim()},
                                                                        {"mouth", gmo_test::small_gim()}});
  const std::string character = fighter_script_scene::package_folder(1);
  return {{"t/a.ttd", std::string(ttd.begin(), ttd.end()), false},
          {character + "/2000.fan", face_animation(), false}};
}

const ScriptRun& pointer_scene() {
  static const ScriptRun run = fighter_script_scene::run_scene(
      kPointerRowsScript, pointer_watched(), kPointerFrames, fighter_script_scene::BattleStep::kBattleFrame, members());
  return run;
}

void expect_pointer_started(const ScriptRun& run) {
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], kPointerFrames);
}

// The word in both phases of frames first to last.
void expect_held(const ScriptRun& run, PointerWord word, u32 first, u32 last, u32 value, const char* what) {
  for (u32 n = first; n <= last; ++n) {
    for (int phase : {kAfterScripts, kAfterBattleFrame}) {
      EXPECT_EQ(run.log[n][phase][word], value) << what << ", frame " << n << ", phase " << phase;
    }
  }
}

// The motion player's flags word through +92: OR, test (r21 and r19), XOR, clear and set, on
// fighter 0's word alone; a null fighter changes nothing.
TEST(FighterPointerRowsScene, MotionFlagsOperations) {
  const ScriptRun& run = pointer_scene();
  expect_pointer_started(run);
  ASSERT_NE(run.log[0][kAfterScripts][kMotionFlags], kNullPointer) << "the fighter has a motion player";
  const u32 was = run.log[0][kAfterScripts][kMotionFlags] & ~0x100u;
  ASSERT_EQ(was & 0xF00u, 0u) << "bits 0x100-0x800 clear at the start";
  const u32 other = run.log[0][kAfterScripts][kOtherMotionFlags];
  expect_held(run, kMotionFlags, 0, 0, was | 0x100, "OR 0x100");
  expect_held(run, kPointerScratch2, 0, 0, (was | 0x100) & 0x104, "test 0x104");
  expect_held(run, kPointerScratch3, 0, 0, 9, "a null fighter: r19 kept");
  expect_held(run, kMotionFlags, 1, 1, was | 0x200, "XOR 0x300");
  expect_held(run, kMotionFlags, 2, kPointerFrames - 1, was | 0x800, "clear 0x200, set to the word | 0x800");
  expect_held(run, kOtherMotionFlags, 0, kPointerFrames - 1, other, "fighter 1's flags");
}

struct Slot {
  u32 id, count, images, width;
};
Slot slot_at(const std::vector<u32>& words, u32 k) {
  const u32 at = kSlotWords + kWordsPerSlot * k;
  return {words[at] & 0xFFFF, words[at + 1], words[at + 2], words[at + 3]};
}
// The watched slots in use with the id.
std::vector<Slot> slots_with(const std::vector<u32>& words, u32 id) {
  std::vector<Slot> found;
  for (u32 k = 0; k < kSlotsWatched; ++k) {
    const Slot s = slot_at(words, k);
    if (s.images != 0 && s.id == id) found.push_back(s);
  }
  return found;
}

// Frame 3 registers the pack under 150 + 1 (set 0) and 166 + 2 (set 1), each slot holding
// the pack's pictures (the first 4 wide, read through the slot's images); frame 4 releases
// index 1's ids, leaving 168.
TEST(FighterPointerRowsScene, TexturePacksRegisteredAndReleasedByFighterIndex) {
  const ScriptRun& run = pointer_scene();
  expect_pointer_started(run);
  for (u32 id : {151u, 167u, 168u}) {
    SCOPED_TRACE("id " + std::to_string(id));
    EXPECT_TRUE(slots_with(run.log[2][kAfterBattleFrame], id).empty()) << "none before";
    const std::vector<Slot> registered = slots_with(run.log[3][kAfterScripts], id);
    if (id == 167u) {
      EXPECT_TRUE(registered.empty());
      continue;
    }
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].count, kPictures);
    EXPECT_EQ(as_float(registered[0].width), 4.0f);
    EXPECT_EQ(slots_with(run.log[4][kAfterScripts], id).size(), id == 168u ? 1u : 0u) << "after the release";
    EXPECT_EQ(slots_with(run.log[kPointerFrames - 1][kAfterBattleFrame], id).size(), id == 168u ? 1u : 0u);
  }
  for (u32 k = 0; k < kSlotsWatched; ++k) {
    const Slot free = slot_at(run.log[4][kAfterScripts], k);
    if (free.images == 0) {
      EXPECT_EQ(free.width, kNullPointer) << "a free slot has no images, slot " << k;
    }
  }
}

// The face animation's data through +500: null (the marker) until frame 5 starts animation 0,
// then the loaded resource's data with its three keys, bounded by the resource's size. Each
// step applies the key of its whole time, adds the step and answers 1 once the time is past
// the last key's (0 before); the seek sets the face at time 2 and keeps the time.
TEST(FighterPointerRowsScene, FaceAnimationRows) {
  const ScriptRun& run = pointer_scene();
  expect_pointer_started(run);
  expect_held(run, kAnimCount, 0, 4, kNullPointer, "no animation data");
  const std::vector<u32>& set = run.log[5][kAfterScripts];
  EXPECT_NE(set[kAnimData], 0u);
  EXPECT_EQ(set[kAnimData], set[kLoadedData]) << "animation 0's resource";
  EXPECT_EQ(set[kAnimSize], 64u) << "the resource's size bounds its keys";
  expect_held(run, kAnimCount, 5, kPointerFrames - 1, 3, "the key count");
  expect_held(run, kAnimLastTime, 5, kPointerFrames - 1, 6, "the last key's time");
  EXPECT_EQ(set[kFaceAnim], 0u);
  EXPECT_EQ(set[kFaceKey], 0u);
  EXPECT_EQ(as_float(set[kFaceTime]), 0.0f);
  ASSERT_EQ(as_float(set[kFaceStep]), 2.0f) << "twice the motion time step";
  EXPECT_EQ(set[kFaceEye], 0u) << "the reset's default eyes";
  EXPECT_EQ(set[kFaceMouth], 0u);

  const u32 eye = 150u << 16, mouth = 166u << 16;
  struct Frame {
    u32 n;
    float time;
    u32 answer, eye, mouth;
  };
  const Frame frames[] = {
      {6, 2.0f, 0, eye + 1, mouth + 2},   // time 0: key 0
      {7, 4.0f, 0, eye + 3, mouth + 2},   // time 2: key 1's eye, key 0's mouth
      {8, 6.0f, 0, eye + 3, mouth + 2},   // time 4
      {9, 8.0f, 1, eye + 5, mouth + 4},   // time 6: key 2, the last passed
      {10, 8.0f, 1, eye + 3, mouth + 2},  // the seek to 2 (frame 9's answer kept)
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(f.n));
    const std::vector<u32>& now = run.log[f.n][kAfterScripts];
    EXPECT_EQ(as_float(now[kFaceTime]), f.time);
    EXPECT_EQ(now[kPointerScratch2], f.answer);
    EXPECT_EQ(now[kFaceEye], f.eye);
    EXPECT_EQ(now[kFaceMouth], f.mouth);
    EXPECT_EQ(run.log[f.n][kAfterBattleFrame][kFaceEye], f.eye) << "the battle frame leaves the face";
  }
}

// The face pose scene: fighter 0's body model has the face's node 55 ("ago", its second bone);
// face animation 0 is one key of pose 0 at time 0, pose 0 a position and a second vector.
constexpr float kPosePosition[3] = {0.25f, 0.5f, -0.75f}, kPoseSecond[3] = {10.0f, 20.0f, 30.0f};
constexpr u32 kPoseFlags = 0xE04;

const char* const kFacePoseScript =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    // frame 0: the face's data loaded and animation 0 started
    "  chr_face_reset h44\n"
    "  chr_face_anim_set h44, #0\n"
    "  waitf 1\n"
    // frame 1: the step applies the key's pose
    "  chr_face_anim_step h44\n"
    "  hold\n";

std::string bytes_of(const void* data, size_t size) { return {static_cast<const char*>(data), size}; }

std::vector<talvok::disc_writer::FpkMember> face_pose_members() {
  const int32_t animation[] = {0, 0, 1, 0, 0, 0, -1, -1};
  float pose[7] = {0, kPosePosition[0], kPosePosition[1], kPosePosition[2], kPoseSecond[0], kPoseSecond[1], kPoseSecond[2]};
  const std::vector<kelprun::u8> model = fighter_assets::face_bone_model(0xFFC0C0C0);
  const std::string character = fighter_script_scene::package_folder(1);
  return {{"first.gmo", std::string(model.begin(), model.end()), false},
          {character + "/2000.fan", bytes_of(animation, sizeof animation), false},
          {character + "/2000.bpo", bytes_of(pose, sizeof pose), false}};
}

// Node 55's state (the body model's second node state, behind the instance's 832 bytes and the
// first state's 320) read through the body model pointer: its flags, the words 8-11 and 16-19.
enum PoseWord { kNodeFlags, kSecond, kSecondW = kSecond + 3, kPosition, kPositionW = kPosition + 3, kPoseAnimData };
std::vector<Watched> pose_watched() {
  constexpr u32 state = 832 + 320;
  std::vector<Watched> w = {{Base::kFighter0, 88, state}};
  for (u32 k = 8; k < 12; ++k) w.push_back({Base::kFighter0, 88, state + 4 * k});
  for (u32 k = 16; k < 20; ++k) w.push_back({Base::kFighter0, 88, state + 4 * k});
  w.push_back({Base::kFighter0, 500});
  return w;
}

// Before the step node 55 carries no pose; the step's pose key sets the node's pose flags, its
// second vector and position from the pose, their fourth words 1.0.
TEST(FighterPointerRowsScene, AFacePoseKeyPosesTheFacesNode) {
  static const ScriptRun run = fighter_script_scene::run_scene(kFacePoseScript, pose_watched(), 2,
                                                               fighter_script_scene::BattleStep::kBattleFrame,
                                                               face_pose_members());
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], 2u) << run.stop_reason;
  const std::vector<u32>& started = run.log[0][kAfterScripts];
  ASSERT_NE(started[kNodeFlags], kNullPointer) << "the body model";
  ASSERT_NE(started[kPoseAnimData], kNullPointer) << "animation 0 started";
  EXPECT_NE(started[kNodeFlags] & kPoseFlags, kPoseFlags) << "no pose before the step";
  EXPECT_NE(as_float(started[kPosition]), kPosePosition[0]);
  const std::vector<u32>& posed = run.log[1][kAfterScripts];
  EXPECT_EQ(posed[kNodeFlags] & kPoseFlags, kPoseFlags);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(as_float(posed[kSecond + k]), kPoseSecond[k]) << "second, " << k;
    EXPECT_EQ(as_float(posed[kPosition + k]), kPosePosition[k]) << "position, " << k;
  }
  EXPECT_EQ(as_float(posed[kSecondW]), 1.0f);
  EXPECT_EQ(as_float(posed[kPositionW]), 1.0f);
}

}  // namespace
