// The camera features' places in the transform: their per-frame steps, the view in use, the
// follow view's near plane, and the stage look's per-vertex values.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/camera_substitution.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {
namespace {

// Twelve floats in four groups of three: the three axes, then the translation in elements 9 to 11.
// The views below differ only in translation, so comparing matrices shows which one was picked.
constexpr std::array<float, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr std::array<float, 12> kGeView = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -5};
constexpr std::array<float, 12> kFollowView = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -9};
constexpr std::array<float, 12> kOverrideView = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 0};

// A perspective projection with near plane n and far plane f.
std::array<float, 16> perspective(float n, float f) {
  // Elements 10 and 14 alone carry the planes. For n 1 and f 100 they are -101/99 and -200/99,
  // about -1.0202 and -2.0202, and planes() gets back -2.0202 / -2.0202 = 1 and -2.0202 / -0.0202
  // = 100.
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
}

// The near and far planes of a pair of elements 10 and 14.
std::array<float, 2> planes(std::array<float, 2> e) { return {e[1] / (e[0] - 1), e[1] / (e[0] + 1)}; }

// The matrices, hooks and switches under test are global, so the fixture resets them on both sides
// of a test. The reset afterwards also drops hooks whose lambdas refer to locals of the finished
// test.
class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_gpu_state();
    reset_draw_hooks();
    live_switches().reset();
    GeMatrices& m = gpu_state().matrices;
    // Set after the resets, which would otherwise undo them. Tests start from an identity world,
    // the view at z -5 and planes at 1 and 100.
    m.world_matrix = kIdentity;
    m.view_matrix = kGeView;
    m.projection_matrix = perspective(1, 100);
  }
  void TearDown() override {
    reset_gpu_state();
    reset_draw_hooks();
    live_switches().reset();
  }
  CameraViews& views() { return gpu_state().views; }
};

// The near plane moves only for a distance above zero that is nearer than the projection's own
// plane, and only in a matrix of perspective form: element 11 is -1, element 15 is 0 and element
// 10 is below -1. With element 10 at -0.5 and element 14 at -1, the far plane would come out as -1
// / 0.5 = -2, which is no usable plane.
TEST_F(Camera, NearPlaneOverride) {
  struct Case {
    const char* name;
    float near_distance;
    std::array<float, 16> projection;
    bool pulled_in;
  };
  std::array<float, 16> orthographic = perspective(1, 100);
  // Elements 11 at 0 and 15 at 1 make w a constant 1, so there is no perspective divide to adjust.
  orthographic[11] = 0;
  orthographic[15] = 1;
  std::array<float, 16> element15 = perspective(1, 100);
  element15[15] = 0.5f;
  const Case cases[] = {
      {"NearerThanTheNearPlane", 0.05f, perspective(1, 100), true},
      {"FartherThanTheNearPlane", 2.0f, perspective(1, 100), false},
      {"NearDistanceZero", 0.0f, perspective(1, 100), false},
      {"Orthographic", 0.05f, orthographic, false},
      {"Element15NotZero", 0.05f, element15, false},
      {"Element10NotBelowMinusOne", 0.05f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, -1, 0, 0, -1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The near distance is set after this, since the reset clears the views.
    reset_gpu_state();
    views().follow.near_distance = c.near_distance;
    const std::array<float, 2> e = near_plane_override(c.projection);
    if (c.pulled_in) {
      EXPECT_NEAR(planes(e)[0], c.near_distance, 1e-5);
      // The far plane must stay where it was. It is found by dividing by element 10 plus 1, about
      // -0.001 here, where float rounding weighs more, so the tolerance is wider.
      EXPECT_NEAR(planes(e)[1], 100, 0.05);
    } else {
      // Exact equality: a matrix that is left alone gets its own two elements back, not recomputed
      // ones.
      EXPECT_EQ(e, (std::array<float, 2>{c.projection[10], c.projection[14]}));
    }
  }
}

// Changes one input at a time between calls: the projection, then its form, then the near
// distance. An answer carried over from an earlier call with other inputs would fail one of these
// checks.
TEST_F(Camera, NearPlaneAnswerFollowsItsInputs) {
  views().follow.near_distance = 0.1f;
  const std::array<float, 2> first = near_plane_override(perspective(1, 100));
  EXPECT_EQ(near_plane_override(perspective(1, 100)), first);
  const std::array<float, 2> other = near_plane_override(perspective(2, 50));
  EXPECT_NEAR(planes(other)[0], 0.1, 1e-5);
  EXPECT_NEAR(planes(other)[1], 50, 0.05);
  // The same pair in a matrix that is not a perspective one keeps its elements.
  std::array<float, 16> orthographic = perspective(2, 50);
  orthographic[11] = 0;
  EXPECT_EQ(near_plane_override(orthographic), (std::array<float, 2>{orthographic[10], orthographic[14]}));
  views().follow.near_distance = 0.5f;
  // Same projection as before with a new distance, so the distance has to count as an input too.
  EXPECT_NEAR(planes(near_plane_override(perspective(2, 50)))[0], 0.5, 1e-5);
}

// The follow view wins when it is on and has a pose, then the override when it is on, then the
// matrix the GE was given. A pose without the switch counts for nothing, as the last row shows.
TEST_F(Camera, ViewInUse) {
  struct Case {
    const char* name;
    bool follow_on, follow_pose, override_on;
    std::array<float, 12> view;
    bool near_plane_pulled_in;
  };
  const Case cases[] = {
      {"GeView", false, false, false, kGeView, false},
      {"FollowViewWithAPose", true, true, true, kFollowView, true},
      {"FollowViewWithoutAPoseLeavesItToTheOverride", true, false, true, kOverrideView, false},
      {"FollowViewWithoutAPose", true, false, false, kGeView, false},
      {"CameraOverride", false, true, true, kOverrideView, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views() = CameraViews{};
    // The near distance is 0.05 in every case, so the plane may move only where the follow view is
    // really the one in use.
    views().follow = {c.follow_on, c.follow_pose, kFollowView, 0.05f};
    views().override_view = {c.override_on, true, kGeView, kOverrideView};
    const DrawConstants constants = vertex_pipeline().constants;
    EXPECT_EQ(constants.view, c.view);
    // Lighting must take the same view as the positions, or lights would be placed for another
    // camera.
    EXPECT_EQ(light_constants().view, c.view);
    const float near = planes({constants.projection[10], constants.projection[14]})[0];
    EXPECT_NEAR(near, c.near_plane_pulled_in ? 0.05f : 1.0f, 1e-5);
  }
}

TEST_F(Camera, PerFrameStepsRunOnceAFrameWhileOn) {
  int follow_steps = 0, lean_steps = 0;
  // The step writes into the stored follow view through its reference. Without has_pose the matrix
  // would not be used.
  draw_hooks().follow_view_step = [&](FollowView& f) {
    ++follow_steps;
    f.has_pose = true;
    f.matrix = kFollowView;
  };
  draw_hooks().view_lean_step = [&](ViewLean& lean) {
    ++lean_steps;
    lean.offsets = {1, 2};
  };
  // Runs in the same frame as the next call. A run with the features off must not use up that
  // frame's step.
  run_camera_steps();
  EXPECT_EQ(follow_steps + lean_steps, 0) << "both features are off";
  views().follow.on = true;
  live_switches().view_lean.on = true;
  run_camera_steps();
  // Building the pipeline uses the stepped view but must not step again, so the counts stay at 1.
  const VertexPipeline pipeline = vertex_pipeline();
  EXPECT_EQ(follow_steps, 1);
  EXPECT_EQ(lean_steps, 1);
  EXPECT_EQ(pipeline.constants.view, kFollowView);
  EXPECT_EQ(live_switches().view_lean.offsets, (std::array<float, 2>{1, 2}));
  ++gpu_state().frame_number;
  run_camera_steps();
  EXPECT_EQ(follow_steps, 2);
  EXPECT_EQ(lean_steps, 2);
}

TEST_F(Camera, OverrideIsSeededOnceFromTheGeView) {
  int builds = 0;
  views().override_view.on = true;
  run_camera_steps();
  EXPECT_TRUE(views().override_view.seeded);
  EXPECT_EQ(views().override_view.matrix, kGeView) << "without a builder the seed is the view";
  // Replacing the whole struct clears seeded, so the next run takes a seed again, this time with a
  // builder installed.
  views().override_view = CameraOverride{true};
  draw_hooks().build_camera_override = [&](CameraOverride& o) {
    ++builds;
    o.matrix = o.seed;
    o.matrix[9] += 3;
  };
  run_camera_steps();
  // The GE view changes and a new frame begins, yet the seed and the built matrix must stay those
  // of the first run. Seeding again would raise builds to 2.
  gpu_state().matrices.view_matrix = kIdentity;
  ++gpu_state().frame_number;
  run_camera_steps();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(views().override_view.seed, kGeView);
  std::array<float, 12> built = kGeView;
  // Element 9 of the seed is 0, and the builder added 3.
  built[9] = 3;
  EXPECT_EQ(light_constants().view, built);
}

TEST_F(Camera, StageLookValuesAndDistances) {
  const VertexFormat skinned = vertex_format(3u << 7 | 3u << 9);  // one float weight, float position
  DecodedVertex d;
  d.weights[0] = 1;
  gpu_state().matrices.bone_matrices = {};
  // Makes the first bone an identity matrix. With weight 1 on it, skinning leaves the position
  // unchanged.
  for (int i = 0; i < 12; ++i) gpu_state().matrices.bone_matrices[i] = kIdentity[i];
  StageLookPlan plan;
  plan.stage_values = true;
  plan.census = true;
  plan.centre = {1, 0, 0};
  plan.scale = 0.5f;
  plan.constant = 7;
  const VertexPipeline pipeline = vertex_pipeline(nullptr, plan);
  VertexAccumulators acc;
  d.x = 4, d.y = 4, d.z = 0;  // 5 from the centre
  // Position minus centre, times scale, then the constant: (4 - 1) * 0.5 = 1.5, 4 * 0.5 = 2, 0 and
  // 7. The distance is the root of 9 + 16, without the scale.
  EXPECT_EQ(transform_and_light(d, skinned, pipeline, acc).stage, (std::array<float, 4>{1.5f, 2, 0, 7}));
  d.x = 1, d.y = 0, d.z = 2;  // 2 from the centre
  transform_and_light(d, skinned, pipeline, acc);
  // The accumulator spans both vertices: the nearest drops from 5 to 2 while the census also keeps
  // the 5 as its farthest.
  EXPECT_EQ(acc.stage.nearest, 2.0f);
  EXPECT_EQ(acc.stage.census_nearest, 2.0f);
  EXPECT_EQ(acc.stage.census_farthest, 5.0f);
  // Until this merge the distances exist only in the local accumulator.
  merge_vertex_accumulators(acc);
  EXPECT_EQ(gpu_state().stage_distances.nearest, 2.0f);
  EXPECT_EQ(gpu_state().stage_distances.census_farthest, 5.0f);

  plan.census = false;
  VertexAccumulators quiet;
  transform_and_light(d, skinned, vertex_pipeline(nullptr, plan), quiet);
  EXPECT_EQ(quiet.stage.nearest, 2.0f);
  EXPECT_EQ(quiet.stage.census_farthest, 0.0f) << "the census keeps its range only while on";
  EXPECT_EQ(transform_and_light(d, skinned, vertex_pipeline(), quiet).stage, (std::array<float, 4>{}));
}

TEST_F(Camera, FighterLightAdjustsFromTheWorldPositionAndNormal) {
  const VertexFormat f = vertex_format(3u << 7 | 3u << 5);  // float normal and position
  gpu_state().matrices.world_matrix = {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0};
  std::array<float, 3> seen_world{}, seen_normal{};
  draw_hooks().fighter_light = [&](const std::array<float, 3>& world, const std::array<float, 3>& normal,
                                   ClipVertex& v) {
    seen_world = world;
    seen_normal = normal;
    v.r = 10;
  };
  StageLookPlan plan;
  plan.fighter_light = true;
  plan.stage_values = true;  // the fighter light comes first
  DecodedVertex d;
  d.x = 1, d.y = 2, d.z = 3, d.nz = 1;
  VertexAccumulators acc;
  const ClipVertex v = transform_and_light(d, f, vertex_pipeline(nullptr, plan), acc);
  EXPECT_EQ(v.r, 10.0f);
  // Doubled and then moved by 1 in y: 2 * 2 + 1 = 5. The normal is doubled but not moved, and it
  // reaches the hook without being scaled to unit length.
  EXPECT_EQ(seen_world, (std::array<float, 3>{2, 5, 6}));
  EXPECT_EQ(seen_normal, (std::array<float, 3>{0, 0, 2}));
  // With both parts of the plan on, the fighter light takes the vertex and the stage values are
  // skipped, so the nearest distance keeps its starting value.
  EXPECT_EQ(v.stage, (std::array<float, 4>{}));
  EXPECT_EQ(acc.stage.nearest, 1.0e30f);
  EXPECT_EQ(transform_and_light(d, f, vertex_pipeline(), acc).r, 0.0f) << "the material ambient: no hook without its plan";
}

}  // namespace
}  // namespace talvok
