// The draws the stage looks class and the values they give them, against a double-precision
// model of the looks; the boost, the sky test and the census log.
#include <atomic>
#include <cmath>
#include <functional>
#include <string>

#include "shared/ge_commands.h"
#include "talvok/gpu/render_pool.h"
#include "fighter_look_model.h"
#include "stage_lighting_fixture.h"

namespace talvok::test {
namespace {

TEST_F(StageLighting, DrawsAreClassedByFormatStateAndBattle) {
  struct Case {
    const char* name;
    // Runs after SetUp and before the draw is classed, so a case can change guest memory, settings
    // and GPU state as well as the vertex format and draw state.
    std::function<void(StageLighting&, VertexFormat&, DrawState&)> change;
    // key_lit and fighter_look are separate because a software draw is key-lit yet gets no look
    // values. census says whether classing the draw stamped the frame number on the census.
    bool key_lit, fighter_look, stage_look, census;
  };
  const auto skinned = [](StageLighting&, VertexFormat& f, DrawState&) { f = fighter_format(); };
  const Case cases[] = {
      {"a fighter draw", skinned, true, true, false, true},
      {"mode 0",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) { skinned(t, f, s), t.settings.live.stage_atmosphere = 0; },
       false, false, false, false},
      {"through mode", [&](StageLighting& t, VertexFormat& f, DrawState& s) { skinned(t, f, s), f.through = true; },
       false, false, false, false},
      {"clear mode", [&](StageLighting& t, VertexFormat& f, DrawState& s) { skinned(t, f, s), s.flags.clear = 1; },
       false, false, false, false},
      {"skinned without normals (an effect)",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) { skinned(t, f, s), f.normal = 0; }, false, false, false,
       false},
      {"no battle",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) {
         skinned(t, f, s);
         // Slot entries are 8 bytes, so + 8 is slot 1's in-play word. Fighter 0 alone is left,
         // which must not count as a battle.
         t.runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8, 0);
       },
       false, false, false, false},
      {"software draws: key-lit without look values",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) { skinned(t, f, s), gpu_state().vulkan.native_on = false; },
       true, false, false, true},
      {"blended by source alpha over the rest",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) {
         skinned(t, f, s);
         s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 3;
       },
       true, true, false, true},
      {"blended by another source factor",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) {
         skinned(t, f, s);
         s.flags.blend = 1, s.tests.blend_source = 4, s.tests.blend_destination = 3;
       },
       false, false, false, false},
      {"a skinned draw blended over a black fixed colour",
       [&](StageLighting& t, VertexFormat& f, DrawState& s) {
         skinned(t, f, s);
         s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 10;
       },
       false, false, false, false},
      {"a stage draw", [](StageLighting&, VertexFormat&, DrawState&) {}, false, false, true, true},
      {"a stage draw blended over a black fixed colour",
       [](StageLighting&, VertexFormat&, DrawState& s) {
         // The same factors as in the skinned case above, with the opposite result: this blend is
         // accepted for stage geometry and refused for fighters.
         s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 10;
       },
       false, false, true, true},
      {"a stage draw over a fixed colour not black",
       [](StageLighting&, VertexFormat&, DrawState& s) {
         s.flags.blend = 1, s.tests.blend_source = 2, s.tests.blend_destination = 10, s.tests.fix_b_g = 1;
       },
       false, false, false, false},
      {"a stage draw without depth writes",
       [](StageLighting&, VertexFormat&, DrawState& s) { s.flags.depth_write = 0; }, false, false, false, false},
      {"a stage draw on software",
       [](StageLighting&, VertexFormat&, DrawState&) { gpu_state().vulkan.native_on = false; }, false, false, false,
       false},
      {"a stage draw through a degenerate view", [](StageLighting&, VertexFormat&, DrawState&) {}, false, false, false,
       true},
  };
  for (const Case& c : cases) {
    // All cases share one test body, so the fixture is set up again by hand. Otherwise the cleared
    // slot, mode 0 or the software path of one case would leak into the next.
    SetUp();
    VertexFormat f = stage_format();
    DrawState state = depth_state();
    c.change(*this, f, state);
    // change cannot reach the constants, so the degenerate case is picked by the word in its name.
    // Rename that case and it silently gets the turned view instead.
    DrawConstants constants =
        std::string(c.name).find("degenerate") != std::string::npos ? DrawConstants{} : turned_view();
    const StageLookPlan plan = stage_key_light(f, constants, state);
    const AtmosphereState& a = atmosphere_state();
    EXPECT_EQ(a.key_lit, c.key_lit) << c.name;
    // The plan's fighter light goes with key_lit, not with fighter_look: the software case expects
    // it true while its look values stay default.
    EXPECT_EQ(plan.fighter_light, c.key_lit) << c.name;
    EXPECT_EQ(a.fighter_look, c.fighter_look) << c.name;
    EXPECT_EQ(state.look.key_light, c.fighter_look ? 1 : 0) << c.name;
    EXPECT_EQ(plan.stage_values, c.stage_look) << c.name;
    EXPECT_EQ(state.look.stage_look, c.stage_look ? 1 : 0) << c.name;
    // Comparing the whole struct with a default one also catches a stray value written to a
    // refused draw, which the two flags checked above would miss.
    if (!c.fighter_look && !c.stage_look) {
      EXPECT_EQ(state.look, DrawStageLook{}) << c.name << ": no look values";
    }
    // SetUp puts the frame number at 10; -1 is what the reset leaves when no draw has reached the
    // census.
    EXPECT_EQ(a.last_census_frame, c.census ? 10 : -1) << c.name;
  }
}

TEST_F(StageLighting, AFighterDrawsColoursAndEveryVertexRimAndShadeFollowTheLook) {
  for (const int mode : {1, 2}) {
    // SetUp puts the mode back to 1, so the mode under test has to be set after it.
    SetUp();
    settings.live.stage_atmosphere = mode;
    // The game's light 1 is the first directional one that is on; light 0 is a point light.
    auto& r = gpu_state().registers.ge_registers;
    r[GE_CMD_LIGHT0_ON] = 1, r[GE_CMD_LIGHT0_TYPE] = 1 << 8;
    r[GE_CMD_LIGHT0_ON + 1] = 1, r[GE_CMD_LIGHT0_TYPE + 1] = 0;
    const D3 light = {0.3, 0.9, -0.2};
    for (int c = 0; c < 3; ++c) {
      // A register argument holds the upper 24 bits of a float. The shift drops 8 mantissa bits,
      // an error below 1 part in 32768. Each light has three position registers, so + 3 reaches
      // light 1.
      r[GE_CMD_LIGHT0_POSITION_X + 3 + c] = std::bit_cast<u32>(static_cast<float>(light[c])) >> 8;
    }
    DrawState state = depth_state();
    const DrawConstants constants = turned_view();
    // Classing has to come before any vertex is lit: it fills state.look and begins the draw whose
    // key direction and boost fighter_vertex_light uses.
    ASSERT_TRUE(stage_key_light(fighter_format(), constants, state).fighter_light);
    const StageLook look = stage_look(1, mode);
    ASSERT_EQ(look.preset, "day");
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(state.look.key_light_values[c], fighter_lit(look, c), 1e-5) << mode << " lit " << c;
      EXPECT_NEAR(state.look.key_light_values[4 + c], fighter_shadow(look, c), 1e-5) << mode << " shadow " << c;
    }
    EXPECT_EQ(state.look.key_light_values[3], mode == 2 ? 1.0f : 0.0f) << "the strong value";

    // The light as given has length sqrt(0.94), about 0.97, so the model gets it normalised.
    const D3 key = unit(light);
    // All positions lie close to fighter 0, so it is the nearest one. The third normal has length
    // 2, which covers normals that are not unit length, and the last points away from the light
    // (dot product -0.96).
    const std::array<std::pair<D3, D3>, 4> vertices = {{{{1, 1, 2}, {0, 1, 0}},
                                                        {{1.2, 0.5, 2.1}, {1, 0, 0}},
                                                        {{0.8, 1.5, 1.9}, {0, 0, -2}},
                                                        {{1, 0.2, 2.3}, {-0.3, -0.9, 0.3}}}};
    for (const auto& [p, normal] : vertices) {
      ClipVertex out;
      fighter_vertex_light(
          {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])},
          {static_cast<float>(normal[0]), static_cast<float>(normal[1]), static_cast<float>(normal[2])}, out);
      // Fighter 0 does not glow: boost 1.
      const std::array<double, 4> expected = fighter_vertex_model(look, key, constants.view, p, normal, 1);
      // The first three stage values are colours on a 0 to 255 scale, so their tolerance is scaled
      // alike; the fourth is a 0 to 1 factor.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.stage[c], expected[c], 1e-5 * 255) << mode;
      EXPECT_NEAR(out.stage[3], expected[3], 1e-5) << mode;
    }
  }
}

// No light is switched on here, so the key direction falls back to (-0.35, 0.8, 0.45) brought to
// unit length: about (-0.356, 0.814, 0.458).
TEST_F(StageLighting, WithoutADirectionalLightTheKeyIsTheLooksOwnDirection) {
  DrawState state = depth_state();
  stage_key_light(fighter_format(), turned_view(), state);
  const double l = std::sqrt(0.35 * 0.35 + 0.8 * 0.8 + 0.45 * 0.45);
  const auto& k = atmosphere_state().key_direction;
  EXPECT_NEAR(k[0], -0.35 / l, 1e-6);
  EXPECT_NEAR(k[1], 0.8 / l, 1e-6);
  EXPECT_NEAR(k[2], 0.45 / l, 1e-6);
}

TEST_F(StageLighting, AStageDrawsValuesAndItsHazeCentreAreTheLooksAndTheCameras) {
  for (const u32 stage : {1u, 3u, 21u}) {
    SetUp();
    // Written after SetUp, which stores stage 1 again.
    runtime.memory.store32(TALVOK_GUEST_STAGE_WORD, stage);
    DrawState state = depth_state();
    const DrawConstants constants = turned_view();
    const StageLookPlan plan = stage_key_light(stage_format(), constants, state);
    ASSERT_TRUE(plan.stage_values) << stage;
    const StageLook look = stage_look(stage, 1);
    const DrawStageLook& v = state.look;
    for (int c = 0; c < 3; ++c) {
      // The key colour is scaled by 1.18 after its tint; the sky and ground colours are only
      // tinted.
      EXPECT_NEAR(v.key_light_values[c], tint(look.key_light_colour[c], 0.2) * 1.18, 1e-5) << stage;
      EXPECT_NEAR(v.key_light_values[4 + c], tint(look.sky_colour[c], 0.2), 1e-5) << stage;
      EXPECT_NEAR(v.stage_look_values[c], look.key_direction[c], 1e-7) << stage;
      EXPECT_NEAR(v.stage_look_values[4 + c], tint(look.ground_colour[c], 0.2), 1e-5) << stage;
      EXPECT_NEAR(v.stage_look_values[8 + c], look.haze_light_colour[c] * 255.0, 1e-3) << stage;
    }
    EXPECT_EQ(v.key_light_values[3], 0.68f);
    EXPECT_EQ(v.key_light_values[7], look.specular_strength);
    EXPECT_EQ(v.stage_look_values[3], look.far_haze);
    EXPECT_EQ(v.stage_look_values[7], look.stage_light);
    // Haze distances are measured in units of haze_end. With a start of 20 and an end of 100,
    // scale would be 0.01 and constant 0.2.
    EXPECT_NEAR(plan.scale, 1.0 / look.haze_end, 1e-9) << stage;
    EXPECT_NEAR(plan.constant, static_cast<double>(look.haze_start) / look.haze_end, 1e-7) << stage;
    // The camera is the point the view maps to the eye: R p + t = 0.
    const D3 p = {plan.centre[0], plan.centre[1], plan.centre[2]};
    // Mapping the centre through the full view, translation included, must give the origin. A
    // centre taken as plain t would fail, because the view is turned as well as moved.
    const D3 eye = view_point(constants.view, p, true);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(eye[c], 0, 1e-5) << stage;
    EXPECT_EQ(gpu_state().stage_distances.nearest, 1.0e30f) << "the draw's nearest distance starts anew";
    EXPECT_EQ(atmosphere_state().stage_draws, 1u);
  }
}

TEST_F(StageLighting, TheBoostComesFromTheFighterNearestTheFirstVertex) {
  struct Case {
    const char* name;
    // Only x and z decide which fighter is near. The first case is 0.5 units from fighter 0 on the
    // floor but 3.04 in space, and still gets the boost. The third is about 3.9 from both
    // fighters.
    std::array<float, 3> first;
    float boost;
  };
  // Fighter 0 at (1, 2) glows (action 54), fighter 1 at (-4, 2) does not.
  const Case cases[] = {
      {"beside the glowing fighter", {1.5f, 3, 2}, 1.8f},
      {"beside the other", {-3.5f, 0, 2.5f}, 1.0f},
      {"3 units or more from both", {-1.5f, 0, 5}, 1.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp has just stored action 0 for this fighter, so the glowing action must be written after
    // it.
    fighter(0, {1, 0, 2}, 54);
    DrawState state = depth_state();
    stage_key_light(fighter_format(), turned_view(), state);
    ClipVertex out;
    fighter_vertex_light(c.first, {0, 1, 0}, out);
    EXPECT_FLOAT_EQ(atmosphere_state().boost, c.boost) << c.name;
    // This vertex stands exactly on the glowing fighter. A choice made for each vertex would turn
    // the boost to 1.8 in the last two cases.
    fighter_vertex_light({1, 0, 2}, {0, 1, 0}, out);
    EXPECT_FLOAT_EQ(atmosphere_state().boost, c.boost) << c.name << ": held for the whole draw";
  }
}

TEST_F(StageLighting, TheFrameFirstStageDrawsAreTheSkyWhileTheyStayFarAndNearTheFirst) {
  // A triangle square to the camera, in haze coordinates.
  std::vector<ClipVertex> facing(3);
  facing[0].stage = {-1, -1, 10, 0}, facing[1].stage = {1, -1, 10, 0}, facing[2].stage = {0, 1, 10, 0};
  // Without vertices the facing rule cannot apply, so such a call tests the distance rules alone.
  const auto draw_at = [](float distance, std::span<const ClipVertex> vertices = {}) {
    DrawState state = depth_state();
    stage_key_light(stage_format(), turned_view(), state);
    // Set after classing, which puts the nearest distance back to 1.0e30 for each stage draw.
    gpu_state().stage_distances.nearest = distance;
    return stage_sky_test(vertices, GE_PRIM_TRIANGLES, std::nullopt);
  };
  EXPECT_TRUE(draw_at(50)) << "the frame's first draw, 40 units or more away";
  EXPECT_TRUE(draw_at(35)) << "35 >= 0.6 x 50";
  // 25 is below 0.6 x 50 = 30, so this draw ends the chain, and the same 35 that passed above is
  // refused next.
  EXPECT_FALSE(draw_at(25));
  EXPECT_FALSE(draw_at(35)) << "the chain is broken for the frame";
  EXPECT_FALSE(draw_at(120)) << "the day has no sky distance";
  EXPECT_FALSE(draw_at(99, facing)) << "facing the camera but nearer than 100";
  EXPECT_TRUE(draw_at(120, facing)) << "far: facing the camera past 100";
  next_frame();
  EXPECT_FALSE(draw_at(39)) << "a first draw nearer than 40 starts no chain";
  // 60 would have started a chain as the frame's first draw, but that chance went to the draw at
  // 39.
  EXPECT_FALSE(draw_at(60));
  next_frame();
  runtime.memory.store32(TALVOK_GUEST_STAGE_WORD, 3);  // night, its sky 22 units away
  // 21 is too near to start a chain and nearer than the look's sky. The next draw passes by the
  // look's distance alone, since no chain is running.
  EXPECT_FALSE(draw_at(21));
  EXPECT_TRUE(draw_at(22)) << "as far as the look's sky";
  // The four are the draws at 50, 35, 120 facing the camera, and 22; the count runs on across
  // frames.
  EXPECT_EQ(atmosphere_state().sky_draws, 4u);
}

TEST_F(StageLighting, TheCensusLineIsWrittenAtMostEveryHundredAndFiftyFramesWhileStageDrawsCount) {
  // The variable only needs to be set while the reset runs. It is removed at once so that the
  // reset in TearDown and later tests run without the log.
  setenv("TALVOK_ATMOSPHERE_LOG", "1", 1);
  reset_atmosphere_state();
  unsetenv("TALVOK_ATMOSPHERE_LOG");
  ::testing::internal::CaptureStdout();
  std::string expected;
  for (u32 frame = 0; frame < 400; ++frame) {
    gpu_state().frame_number = frame;
    // The fighter draw writes its own line at frame 0, and the 150 frames are counted from there.
    if (frame == 0) {
      DrawState fighter_state = depth_state();
      stage_key_light(fighter_format(), turned_view(), fighter_state);
      continue;  // no stage draw counted yet: no census line
    }
    // The line is written before the current frame's draw is counted: frames 1 to 149 give 149
    // draws at frame 150. At frame 300 it says 299, so the count is a running total. The next line
    // would fall on frame 450, past the loop.
    if (frame == 150 || frame == 300) {
      expected +=
          "[atmosphere] stage 1: " + std::to_string(frame - 1) + " stage draws, 0 of them the sky, distances 2 to 5\n";
    }
    DrawState state = depth_state();
    stage_key_light(stage_format(), turned_view(), state);
    // Set after the draw, so the line written at frame 150 shows distances left by earlier frames.
    gpu_state().stage_distances.census_nearest = 2;
    gpu_state().stage_distances.census_farthest = 5;
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string fighter_line = "[atmosphere] stage 1: day, mode 1, key light (";
  // rfind from position 0 is a prefix test: the fighter line must come first. Its colour numbers
  // are left unchecked.
  ASSERT_EQ(out.rfind(fighter_line, 0), 0u) << out;
  // Everything after the first line must match exactly, so an extra census line fails too.
  EXPECT_EQ(out.substr(out.find('\n') + 1), expected);
}

TEST_F(StageLighting, ContactShadowsAreDueOnceAFrameForTheFightersOnTheFloor) {
  // Heights of 0, 0.9 and 1.8 units cover a full shadow, a weakened one and none.
  fighter(0, {1, 0, 2});
  fighter(1, {-4, 0.9f, 3});
  fighter(2, {0, 1.8f, 0});
  DrawState state = depth_state();
  stage_key_light(fighter_format(), turned_view(), state);
  const std::optional<std::vector<ShadowDisc>> discs = contact_shadows_due();
  ASSERT_TRUE(discs);
  ASSERT_EQ(discs->size(), 2u) << "the fighter 1.8 units up casts none";
  EXPECT_EQ((*discs)[0].centre, (std::array<float, 3>{1, 0.015f, 2}));
  // 0.45 x 255 = 114.75 at the centre, and 0.7 of that, 80.325, at the inner ring.
  EXPECT_NEAR((*discs)[0].centre_alpha, 114.75, 1e-4);
  EXPECT_NEAR((*discs)[0].inner_alpha, 80.325, 1e-4);
  EXPECT_NEAR((*discs)[0].radius, 0.36, 1e-6);
  // At 0.9 units up a quarter of the alpha is left, 28.6875, while the radius only shrinks from
  // 0.36 to 0.297.
  EXPECT_NEAR((*discs)[1].centre_alpha, 0.45 * 255 * 0.25, 1e-4);
  EXPECT_NEAR((*discs)[1].radius, 0.2970, 1e-6);
  EXPECT_FALSE(contact_shadows_due()) << "once a frame";
  next_frame();
  // A new frame is enough to make the shadows due again; no further draw is classed in between.
  EXPECT_TRUE(contact_shadows_due());
}

// A replacement mesh's rows light their vertices on the render threads once the first vertex,
// on this thread, has chosen the boost: from then on every thread only reads, and each vertex
// gets what one thread alone gives it.
TEST_F(StageLighting, TheRenderThreadsLightAfterTheFirstVertexAsOneThreadDoes) {
  // The glow makes the right boost 1.8, so a thread that fell back to 1.0 would show up in the
  // comparison.
  fighter(0, {1, 0, 2}, 54);
  DrawState state = depth_state();
  stage_key_light(fighter_format(), turned_view(), state);
  constexpr int kVertices = 4096;
  // x runs from 1 to about 5.1. Past i = 3000 the vertices are over 3 units from the glowing
  // fighter, so a boost chosen anew there would differ from the one held.
  const auto position = [](int i) { return std::array<float, 3>{1 + 0.001f * i, 0.5f, 2}; };
  const auto normal = [](int i) { return std::array<float, 3>{std::sin(0.01f * i), 1, std::cos(0.01f * i)}; };
  std::vector<ClipVertex> alone(kVertices), threaded(kVertices);
  fighter_vertex_light(position(0), normal(0), alone[0]);
  for (int i = 1; i < kVertices; ++i) fighter_vertex_light(position(i), normal(i), alone[i]);
  ASSERT_FLOAT_EQ(atmosphere_state().boost, 1.8f);

  // Classing again begins a new draw, so the threaded pass chooses its own boost from vertex 0
  // rather than leaning on the first pass.
  stage_key_light(fighter_format(), turned_view(), state);
  // Must finish before the pool runs: this call writes the shared boost, and the workers may only
  // read it.
  fighter_vertex_light(position(0), normal(0), threaded[0]);
  RenderPool pool;
  pool.start(8);
  // Starts at 1 because vertex 0 is done. The atomic increment gives each index to one thread, so
  // no two threads write the same element.
  std::atomic<int> next{1};
  pool.run([&] {
    for (int i = next++; i < kVertices; i = next++) fighter_vertex_light(position(i), normal(i), threaded[i]);
  });
  pool.stop();
  // Exact equality, not a tolerance: the same inputs must give the same bits whichever thread
  // lights the vertex.
  for (int i = 0; i < kVertices; ++i) ASSERT_EQ(threaded[i].stage, alone[i].stage) << i;
}

}  // namespace
}  // namespace talvok::test
