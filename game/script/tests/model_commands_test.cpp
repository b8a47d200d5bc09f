// Groups 24, 25 and 63 recompiled on writer-made models from a pack (guest/model_cmds_calls.cpp):
// a motion wait on a finished player and at its bounds, node states found on an attached
// model, the flat draw's passes and a camera move carried by a bone, and by a bone without a
// matrix.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_script_model_cmds_program.h"
#include "instance_models.h"
#include "instance_scene_pack.h"
#include "kelprun/hle.h"
#include "kelprun/ram_snapshot.h"
#include "support/clock_at_zero.h"
#include "support/guest_call.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

namespace asm_ = talvok::seq_asm;
namespace symbols = recompiled_game_script_model_cmds::symbols;
using kelprun::u32;

constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kPackOffset = 0x100000, kOutOffset = 0x300000;
constexpr u32 kMarker = 0x600D;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The battle scene's pack and "chain.gmo": bones of nodes 0, 1 and 2 in a chain.
std::string model_pack() {
  std::vector<talvok::disc_writer::FpkMember> members = instance_test::battle_scene_members();
  const std::vector<std::string> nodes = {"Y", "X", "Z"};
  const std::vector<kelprun::u8> chain = instance_test::named_model(nodes, nodes);
  members.push_back({"chain.gmo", std::string(chain.begin(), chain.end()), false});
  return talvok::disc_writer::write_fpk(members);
}

struct ScriptRun {
  bool ended = false;     // false: the game stopped
  std::string stop_line;  // the fatal line when it stopped
  std::vector<u32> globals;
};

// The recompiled machine on the battle scene's pack, started once; its memory put back before
// each program. Thread 1's r2-r7: the chain, the prop, the chain's motion player, the
// camera, a fighter of the chain, 64 zeroed scratch bytes.
class ModelGuest {
 public:
  ModelGuest() : guest_(game_script_model_cmds_program()) {
    test_support::register_clock_at_zero(guest_.runtime());
    // A fatal stop prints its line: the text is the format itself (a0).
    kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                          [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                            printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
    const std::string pack = model_pack();
    const u32 at = guest_.put(kPackOffset, std::span(reinterpret_cast<const kelprun::u8*>(pack.data()), pack.size()));
    u32 made = 0;
    if (!guest_.call(symbols::sym_model_cmds_start, {at, static_cast<u32>(pack.size())}, made) || made != 1) {
      throw std::runtime_error("the models were not made: " + guest_.runtime().error_text());
    }
    start_.emplace(guest_.runtime().memory);
  }

  // `body` as a one-thread program of `globals` words, run for `frames` frames.
  ScriptRun run(const std::string& body, u32 frames = 1, u32 globals = 16) {
    static const std::vector<asm_::CommandForm> forms = asm_::parse_forms(read_text(COMMAND_FORMS));
    const asm_::Assembly assembly = asm_::assemble(
        ".program threads=1 globals=" + std::to_string(globals) + " stack=16\n" + body + "  end_thread\n", forms);
    start_->restore();
    const u32 code = guest_.put(0, assembly.bytes);
    const u32 out = GuestCall::kInput + kOutOffset;
    printed_.clear();
    ScriptRun result;
    u32 words = 0;
    result.ended = guest_.call(symbols::sym_model_cmds_run, {code, static_cast<u32>(assembly.bytes.size()), frames, out},
                               words);
    if (!result.ended) {
      result.stop_line = printed_.empty() ? guest_.runtime().error_text() : printed_.back();
      return result;
    }
    for (u32 i = 0; i < words; ++i) result.globals.push_back(guest_.runtime().memory.load32(out + 4 * i));
    return result;
  }

 private:
  GuestCall guest_;
  std::vector<std::string> printed_;
  std::optional<kelprun::RamSnapshot> start_;
};

ModelGuest& guest() {
  static ModelGuest shared;
  return shared;
}

std::string marker_line() { return "  mov [h44+0], #" + std::to_string(kMarker) + "\n"; }

// A wait for frame `frame` with the player's time and speed (seconds) as the case sets them.
struct Wait {
  const char* name;
  const char* set_up;  // lines before the wait
  u32 frame;
  bool goes_on;  // the marker behind the wait ran within three frames
};

void PrintTo(const Wait& w, std::ostream* out) { *out << w.name; }

class MotionWaitFrame : public ::testing::TestWithParam<Wait> {};

// Unless finished, a speed >= 0 yields while time + speed < B / 60 - 0.0001, a negative one
// while time + speed > B / 60 + 0.0001; frame 30 is 0.5 s.
TEST_P(MotionWaitFrame, GoesOnOnceTheStepPassesTheFrameOrTheMotionFinished) {
  const Wait& w = GetParam();
  const ScriptRun r =
      guest().run(std::string(w.set_up) + "  mot_wait_frame r4, #" + std::to_string(w.frame) + "\n" + marker_line(), 3);
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(r.globals[0], w.goes_on ? kMarker : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MotionWaitFrame,
    ::testing::Values(
        Wait{"finished_far_ahead", "  ior2 [r4+0], #2\n", 6000, true},
        Wait{"playing_far_ahead", "", 6000, false},
        Wait{"one_step_short", "  mov [r4+8], #0.47\n  mov [r4+12], #0.02\n", 30, false},
        Wait{"the_step_reaches_it", "  mov [r4+8], #0.48\n  mov [r4+12], #0.02\n", 30, true},
        Wait{"backwards_one_step_short", "  mov [r4+8], #0.53\n  mov [r4+12], #-0.02\n", 30, false},
        Wait{"backwards_the_step_reaches_it", "  mov [r4+8], #0.52\n  mov [r4+12], #-0.02\n", 30, true},
        Wait{"backwards_finished", "  mov [r4+8], #0.9\n  mov [r4+12], #-0.02\n  ior2 [r4+0], #2\n", 30, true}));

// The prop has node 0 only; with the chain attached, node 2 is the chain's and node 3 is
// no one's; node 0 stays the prop's own.
TEST(ModelNodes, ANodeOnlyAnAttachedModelHasIsThatModelsState) {
  const ScriptRun before = guest().run("  mdl_node_state r3, #2\n  mov [h44+0], r19\n" + std::string("  mov [h44+4], r21\n"));
  ASSERT_TRUE(before.ended) << before.stop_line;
  EXPECT_EQ(before.globals[0], 0u);
  EXPECT_EQ(before.globals[1], 0u);
  const ScriptRun r = guest().run(
      "  mdl_attach r3, r2, 0\n"
      "  mov [h44+0], r19\n"  // the attached model
      "  mdl_node_state r3, #2\n  mov [h44+4], r19\n  mov [h44+8], r21\n"
      "  mdl_node_state r2, #2\n  mov [h44+12], r19\n"
      "  mdl_node_state r3, #0\n  mov [h44+16], r19\n"
      "  mdl_node_state r2, #0\n  mov [h44+20], r19\n"
      "  mdl_node_state r3, #3\n  mov [h44+24], r19\n"
      "  mdl_node_matrix r3, #2\n  mov [h44+28], r19\n"
      "  mdl_node_matrix r2, #2\n  mov [h44+32], r19\n"
      "  mov [h44+36], r2\n");
  ASSERT_TRUE(r.ended) << r.stop_line;
  const std::vector<u32>& g = r.globals;
  EXPECT_EQ(g[0], g[9]) << "r19 = the attached chain";
  EXPECT_NE(g[4], 0u);
  EXPECT_EQ(g[1], g[3]) << "the prop's node 2 is the chain's";
  EXPECT_EQ(g[2], g[1]) << "r21 as r19";
  EXPECT_NE(g[4], g[5]) << "node 0 is the prop's own";
  EXPECT_EQ(g[6], 0u) << "no model has node 3";
  EXPECT_NE(g[7], 0u);
  EXPECT_EQ(g[7], g[8]) << "the world matrix of the chain's node 2";
}

struct FlatDraw {
  const char* model;
  u32 pass;
  bool stops;  // on the null model: only passes 8 and 9 draw
};

void PrintTo(const FlatDraw& d, std::ostream* out) { *out << d.model << " pass " << d.pass; }

class ModelFlatDraw : public ::testing::TestWithParam<FlatDraw> {};

TEST_P(ModelFlatDraw, OnlyPassesEightAndNineDraw) {
  const FlatDraw& d = GetParam();
  const ScriptRun r = guest().run("  mdl_draw_flat " + std::string(d.model) + ", #0, " + std::to_string(d.pass) + "\n" +
                                  marker_line());
  if (d.stops) {
    EXPECT_FALSE(r.ended);
    EXPECT_NE(r.stop_line.find("group 24 sub 6"), std::string::npos) << r.stop_line;
    EXPECT_NE(r.stop_line.find("null object operand"), std::string::npos) << r.stop_line;
    return;
  }
  ASSERT_TRUE(r.ended) << r.stop_line;
  EXPECT_EQ(r.globals[0], kMarker) << "it goes on behind its word";
}

INSTANTIATE_TEST_SUITE_P(Passes, ModelFlatDraw,
                         ::testing::Values(FlatDraw{"#0", 10, false}, FlatDraw{"#0", 7, false},
                                           FlatDraw{"r2", 10, false}, FlatDraw{"#0", 8, true},
                                           FlatDraw{"#0", 9, true}));

float real(u32 word) { return std::bit_cast<float>(word); }

// The eye move (+600: active, start +604, end +628, frames +656) carried by the chain's
// node: node 1 stands at (1, 0, 0), so the points move by one along x; node 9 has no
// matrix and the move is left as it was.
TEST(CameraBoneMove, PointsAreCarriedByTheNodesMatrixAndABoneWithoutOneLeavesTheMove) {
  struct Case {
    u32 node;
    u32 active;
    float start[3], end[3];
    u32 frames;
  };
  const Case cases[] = {{1, 1, {1.0f, 1.0f, 0.5f}, {3.0f, 2.0f, -1.0f}, 8}, {9, 0, {0, 0, 0}, {0, 0, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    const ScriptRun r = guest().run(
        "  cam_eye_move_bone r5, r6, #" + std::to_string(c.node) +
        ", 8, 0, 0.0, 1.0, 0.5, 2.0, 2.0, -1.0\n"
        "  mov [h44+0], [r5+600]\n"
        "  mov [h44+4], [r5+604]\n  mov [h44+8], [r5+608]\n  mov [h44+12], [r5+612]\n"
        "  mov [h44+16], [r5+628]\n  mov [h44+20], [r5+632]\n  mov [h44+24], [r5+636]\n"
        "  mov [h44+28], [r5+656]\n" +
        std::string("  mov [h44+32], #") + std::to_string(kMarker) + "\n");
    ASSERT_TRUE(r.ended) << r.stop_line;
    const std::vector<u32>& g = r.globals;
    EXPECT_EQ(g[8], kMarker);
    EXPECT_EQ(g[0] & 0xFF, c.active);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(real(g[1 + i]), c.start[i]) << "start " << i;
      EXPECT_FLOAT_EQ(real(g[4 + i]), c.end[i]) << "end " << i;
    }
    EXPECT_EQ(g[7], c.frames);
  }
}

}  // namespace
