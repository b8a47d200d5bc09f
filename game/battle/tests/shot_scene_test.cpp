// The two-fighter scene's shots on the booted kernel: fired by the fighters' package scripts
// through the shot commands from their definitions, a press of the controller's button firing
// fighter 0's. Each frame every shot's position, state word, task state, life, hits used and
// notice equal a double-precision host model of its flight and contacts: a shot that flies
// into fighter 1 and hits it once, two shots of one press that hit it as one merged hit, two
// shots that clash, a falling shot that bounces off the arena floor until its life runs out. The pool, its ids and the tasks are given back; two runs
// hash the same RAM at every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fighter_assets.h"
#include "shot_scene_run.h"
#include "shot_vector_model.h"

namespace {

using battle_test::V;
using fighter_assets::ShotDefinition;
using shot_scene::SceneRun;

constexpr kelprun::u32 kEnded = 0x80000000u, kHitEvent = 0x1, kHeldForFrame = 0x400, kClashEvent = 0x8;
constexpr kelprun::u32 kStageTouched = 0x8000, kGroundEvent = 0x10, kEventBits = 0x1FF;
constexpr kelprun::u32 kGroundTest = 0x4000000, kArenaFloor = 0x8000, kBouncesOff = 0x2000, kFreeStage = 0x800;
constexpr int kRunning = 1, kEnding = 239, kEndedNotice = 8, kLifeOutNotice = 7;
constexpr double kHurtRadius = 0.35, kLowEnough = 1.5, kFalling = -0.139139;
const V kChest = {0.0, 1.0, 0.0};
const char* const kPress = "1000-1100:CROSS";
constexpr int kIdleTasks = 2;  // the fighters' own

// What a frame of the model says of a shot.
struct Expected {
  bool live = false;
  V position{};
  kelprun::u32 state = 0;
  int task_state = kRunning, life = 0, notice = 0;
  double hits = 0.0, speed = 0.0, vertical = 0.0;
  unsigned owner = 0;
};

// A shot's flight in double precision: two updates a frame along the launch direction, the
// vertical speed changed before each update moves it; the previous position is the first
// update's.
struct Flight {
  V main{}, position{}, previous{}, direction{};
  double speed = 0.0, vertical = 0.0, change = 0.0, radius = 0.0;

  Flight(const ShotDefinition& d, const HarnessFighterFrame& owner) {
    const battle_test::M root =
        battle_test::turned_about_y(owner.facing, {owner.position[0], owner.position[1], owner.position[2]});
    main = position = previous =
        root.transform({d.start_offset[0] / 100.0, d.start_offset[1] / 100.0, d.start_offset[2] / 100.0});
    direction = root.rotate(battle_test::launch_direction(d.pitch, 0));
    speed = d.speed / 100.0, vertical = d.vertical_speed, change = d.vertical_change, radius = d.radius / 100.0;
  }
  void update() {
    vertical += change;
    main = main + direction * speed + V{0.0, vertical, 0.0};
    previous = position;
    position = main;
  }
  void frame() { update(), update(); }
  bool falling() const {
    const V move = position - previous;
    return move.y / battle_test::length(move) < kFalling;
  }
};

V at(const float* p) { return {p[0], p[1], p[2]}; }

// The first frame whose step sees fighter 0's button pressed in the frame before.
int press_frame(const SceneRun& r) {
  for (std::size_t n = 1; n < r.frames.size(); ++n)
    if ((r.frames[n - 1].fighters[0].input_pressed & 0xF0) != 0) return static_cast<int>(n);
  return -1;
}

void check_shot(const ShotSceneShot& got, const Expected& want, int id, std::size_t n) {
  const std::string where = "frame " + std::to_string(n) + " shot " + std::to_string(id);
  ASSERT_EQ(got.notice, want.notice) << where;
  ASSERT_EQ(got.id, want.live ? id : 0) << where;
  if (!want.live) return;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NEAR(got.position[i], (&want.position.x)[i], battle_test::kTolerance) << where << " axis " << i;
  }
  ASSERT_EQ(got.state, want.state) << where;
  ASSERT_EQ(got.task_state, want.task_state) << where;
  ASSERT_EQ(got.life, want.life) << where;
  ASSERT_EQ(got.hits_used, want.hits) << where;
  ASSERT_NEAR(got.speed, want.speed, battle_test::kTolerance) << where;
  ASSERT_NEAR(got.vertical_speed, want.vertical, battle_test::kTolerance) << where;
  ASSERT_EQ(got.owner_slot, want.owner) << where;
}

// A shot of the model from its firing frame: flying, ended by a contact (its state and hits
// that frame), ending the frame after with its notice, then gone.
struct ModelShot {
  ShotDefinition def;
  unsigned owner = 0;
  std::optional<Flight> flight;
  int life = 0, ended_at = -1;
  Expected now;

  void fire(const HarnessFighterFrame& from) {
    flight.emplace(def, from);
    life = def.life;
    now = {true, flight->position, 0, kRunning, life, 0, 0.0, flight->speed, flight->vertical, owner};
  }
  void follow() { now.position = flight->position, now.speed = flight->speed, now.vertical = flight->vertical; }
  // The frame's flight; false once gone.
  bool step(int n) {
    now.notice = 0;
    if (!now.live) return false;
    flight->frame();
    if (ended_at >= 0) {
      if (n != ended_at + 1) {
        now = Expected{};
        return false;
      }
      follow();  // from where its flight stood, not where a touch moved it back
      now.state = kEnded, now.task_state = kEnding, now.notice = kEndedNotice;
      return true;
    }
    if (--life == 0) {
      now = Expected{};
      now.notice = kLifeOutNotice;
      return false;
    }
    follow();
    now.life = life;
    now.state &= ~kEventBits;  // the frame's preparation clears the last frame's event
    return true;
  }
  void end(int n, kelprun::u32 state, double hits) {
    ended_at = n;
    now.state = state, now.hits = hits;
  }
};

void expect_pool_free_once_gone(const ShotSceneFrame& f, int live, std::size_t n) {
  ASSERT_EQ(f.live_shots, live) << "frame " << n;
  ASSERT_EQ(f.ids_taken, live) << "frame " << n;
  ASSERT_EQ(f.tasks, kIdleTasks + live) << "frame " << n;
}

void check_run_shape(const SceneRun& r, unsigned frames) {
  ASSERT_TRUE(r.started) << r.stop_reason;
  ASSERT_EQ(r.frames.size(), frames);
  ASSERT_EQ(r.shots.size(), frames);
}

SceneRun hit_run() { return shot_scene::run_scene(kPress, 60, {fighter_assets::shooting_package(0, {{}})}); }

const SceneRun& hit_scene() {
  static const SceneRun r = hit_run();
  return r;
}

// The shots of one press fly into fighter 1 side by side; each ends by its touch, and all
// that touch in one frame reach it as one hit of their merged record, whose damage is their
// damages' sum (the scene's options give no damage rate, so the hit keeps its least, a tenth
// of that sum) and whose hit-stop is the larger.
void fly_into_the_opponent(const SceneRun& r, const std::vector<ShotDefinition>& defs) {
  check_run_shape(r, 60);
  const int fired = press_frame(r);
  ASSERT_GT(fired, 0);
  std::vector<ModelShot> shots(defs.size());
  int merged_damage = 0, hit_stop = 0, hit_at = -1;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    shots[i].def = defs[i], merged_damage += defs[i].damage, hit_stop = std::max(hit_stop, defs[i].hit_stop);
  }
  for (std::size_t n = 0; n < r.shots.size(); ++n) {
    const int frame = static_cast<int>(n);
    const ShotSceneFrame& f = r.shots[n];
    int live = 0;
    for (ModelShot& m : shots) {
      if (frame == fired) m.fire(r.frames[n - 1].fighters[0]);
      if (frame > fired && m.step(frame) && m.ended_at < 0) {
        const V chest = at(r.frames[n].fighters[1].position) + kChest;
        const double reach = m.flight->radius + kHurtRadius;
        if (battle_test::length(m.flight->previous - chest) < reach) {
          m.now.position = m.flight->previous;  // a touch at the previous position moves it back
          m.end(frame, kEnded | kHitEvent, 1.0);
        } else if (battle_test::length(m.flight->position - chest) < reach) {
          m.end(frame, kEnded | kHitEvent, 1.0);
        }
        if (m.ended_at == frame) hit_at = frame;
      }
      live += m.now.live ? 1 : 0;
    }
    for (std::size_t i = 0; i < kShotSceneShots; ++i)
      check_shot(f.shots[i], i < shots.size() ? shots[i].now : Expected{}, 1000 + static_cast<int>(i), n);
    expect_pool_free_once_gone(f, live, n);
    const bool hit_landed = hit_at >= 0 && frame > hit_at;
    ASSERT_EQ(f.damage[1], hit_landed ? merged_damage / 10 : 0) << "frame " << n << ": its damage lands the frame after";
    ASSERT_EQ(f.damage[0], 0) << "frame " << n;
    // The merged record's hit-stop is the larger of theirs: both fighters stop for it from
    // the frame after the damage, counting down.
    const int stopped = frame - (hit_at + 2);
    const int stop = hit_at >= 0 && stopped >= 0 && stopped < hit_stop ? hit_stop - stopped : 0;
    for (int i = 0; i < kHarnessFighters; ++i) ASSERT_EQ(r.battle[n].fighters[i].stop_counter, stop) << "frame " << n;
  }
  ASSERT_GT(hit_at, fired);
  for (const ModelShot& m : shots) EXPECT_EQ(m.ended_at, hit_at) << "all touch in one frame";
  EXPECT_GT(r.frames.back().fighters[1].position[2], r.frames[hit_at].fighters[1].position[2]) << "knocked back";
}

TEST(ShotScene, APressedShotFliesIntoTheOpponentHitsItOnceAndIsFreed) { fly_into_the_opponent(hit_scene(), {{}}); }

TEST(ShotScene, TwoShotsTouchingInOneFrameHitAsOneMergedHit) {
  // 35 each: one hit of the merged 70 takes 7, two hits of 35 would take 3 each; hit-stops 4
  // and 6 stop both fighters for 6 frames.
  std::vector<ShotDefinition> pair(2);
  pair[0].damage = pair[1].damage = 35;
  pair[0].hit_stop = 4, pair[1].hit_stop = 6;
  pair[0].start_offset[0] = -10, pair[1].start_offset[0] = 10;
  fly_into_the_opponent(shot_scene::run_scene(kPress, 60, {fighter_assets::shooting_package(0, pair)}), pair);
}

TEST(ShotScene, TwoShotsFlyingAtEachOtherClashAndBothEnd) {
  const int fire_after = 31;  // the script's first step runs as its fighter is made: fired in frame 30
  const SceneRun r = shot_scene::run_scene(
      kPress, 50, {fighter_assets::shooting_package(0, {{}}), fighter_assets::shooting_package(1, {{}}, fire_after)});
  check_run_shape(r, 50);
  const int fired = press_frame(r);
  ASSERT_EQ(fired, fire_after - 1) << "both fire in one frame";
  ModelShot a, b;
  b.owner = 1;
  int clash_at = -1;
  for (std::size_t n = 0; n < r.shots.size(); ++n) {
    const int frame = static_cast<int>(n);
    const ShotSceneFrame& f = r.shots[n];
    if (frame == fired) a.fire(r.frames[n - 1].fighters[0]), b.fire(r.frames[n - 1].fighters[1]);
    if (frame > fired) {
      const bool flying = a.step(frame) && a.ended_at < 0;
      b.step(frame);
      const double reach = a.flight->radius + b.flight->radius;
      if (flying && (battle_test::length(a.flight->position - b.flight->position) < reach ||
                     battle_test::length(a.flight->previous - b.flight->position) < reach)) {
        // Equal strengths, each spent by its limit of 1: both prevail, each cost twice.
        a.end(frame, kEnded | kHeldForFrame | kClashEvent, 2.0);
        b.end(frame, kEnded | kHeldForFrame | kClashEvent, 2.0);
        clash_at = frame;
      }
    }
    check_shot(f.shots[0], a.now, 1000, n);
    check_shot(f.shots[1], b.now, 1001, n);
    expect_pool_free_once_gone(f, (a.now.live ? 1 : 0) + (b.now.live ? 1 : 0), n);
    ASSERT_EQ(f.damage[0] | f.damage[1], 0) << "frame " << n << ": neither reaches a fighter";
  }
  ASSERT_GT(clash_at, fired);
  EXPECT_NEAR(r.shots[clash_at].shots[0].position[2], -r.shots[clash_at].shots[1].position[2], 1e-5) << "mid-way";
}

TEST(ShotScene, AFallingShotBouncesOffTheArenaFloorUntilItsLifeRunsOut) {
  ShotDefinition d;
  d.speed = 2, d.vertical_speed = 0.05f, d.vertical_change = -0.01f;
  d.class_flags = kGroundTest | kArenaFloor | kBouncesOff;
  d.behaviour_flags = kFreeStage;
  d.contact_factor = -0.5f;
  const unsigned frames = 100;
  const SceneRun r = shot_scene::run_scene(kPress, frames, {fighter_assets::shooting_package(0, {d})});
  check_run_shape(r, frames);
  const int fired = press_frame(r);
  ASSERT_GT(fired, 0);
  ModelShot m;
  m.def = d;
  int bounces = 0, gone_at = -1;
  for (std::size_t n = 0; n < r.shots.size(); ++n) {
    const int frame = static_cast<int>(n);
    const ShotSceneFrame& f = r.shots[n];
    if (frame == fired) m.fire(r.frames[n - 1].fighters[0]);
    if (frame > fired && m.step(frame)) {
      Flight& fl = *m.flight;
      if (fl.position.y <= kLowEnough && fl.falling() && fl.position.y <= fl.radius) {
        fl.main = fl.position = {fl.position.x, 0.0, fl.position.z};
        fl.vertical *= d.contact_factor;
        m.follow();
        m.now.state = kStageTouched | kGroundEvent;
        ++bounces;
      }
    } else if (frame > fired && gone_at < 0) {
      gone_at = frame;
    }
    check_shot(f.shots[0], m.now, 1000, n);
    expect_pool_free_once_gone(f, m.now.live ? 1 : 0, n);
  }
  EXPECT_GE(bounces, 3);
  EXPECT_EQ(gone_at, fired + d.life) << "freed in the frame its life runs out";
  for (int n = fired; n < gone_at; ++n) EXPECT_GE(r.shots[n].shots[0].position[1], 0.0f) << "frame " << n;
}

TEST(ShotScene, TwoRunsHashTheSameMemoryEveryFrame) {
  const SceneRun& first = hit_scene();
  const SceneRun second = hit_run();
  ASSERT_TRUE(second.started) << second.stop_reason;
  ASSERT_GE(first.ram_hashes.size(), 60u);
  EXPECT_EQ(first.ram_hashes, second.ram_hashes);
}

}  // namespace
