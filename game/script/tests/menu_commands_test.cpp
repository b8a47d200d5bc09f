// Groups 50, 54-56, 58 and 95 recompiled on a writer-made model, four fighters and a 16-part
// layout: every row ends where its length says and moves the stack by the words it pops, and
// the named and node binds of a script reach the model's bones and materials.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_script_menu_cmds_program.h"
#include "kelprun/hle.h"
#include "kelprun/ram_snapshot.h"
#include "support/clock_at_zero.h"
#include "support/guest_call.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

namespace aw = talvok::asset_writer;
namespace asm_ = talvok::seq_asm;
namespace symbols = recompiled_game_script_menu_cmds::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kPrintf = 0x13A5ABEF, kIoOpen = 0x109F50BC;
constexpr u32 kNoSuchFile = 0x80010002;
constexpr u32 kMarker = 0x600D;
constexpr u32 kModelOffset = 0x100000, kOutOffset = 0x200000;
constexpr u32 kPartBytes = 944;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::vector<asm_::CommandForm>& forms() {
  static const std::vector<asm_::CommandForm> all = asm_::parse_forms(read_text(COMMAND_FORMS));
  return all;
}

// Three bones in a chain; bone 1 draws part 0 (meshes of materials 1 "glass" and 2 "skin"),
// bone 2 part 1 (material 0, "skin"); material 3 has no layer.
std::vector<u8> model_file() {
  aw::GmoModelSpec m;
  for (u32 i = 0; i < 3; ++i) {
    aw::GmoBoneSpec b;
    b.name = "bone" + std::to_string(i);
    if (i > 0) b.parent = i - 1;
    m.bones.push_back(b);
  }
  for (const std::optional<u32> texture : {std::optional<u32>(0), std::optional<u32>(1), std::optional<u32>(0),
                                           std::optional<u32>()}) {
    aw::GmoMaterialSpec material;
    if (texture) {
      aw::GmoLayerSpec layer;
      layer.texture = texture;
      material.layers.push_back(layer);
    }
    m.materials.push_back(material);
  }
  m.textures = {{std::string("skin"), {}}, {std::string("glass"), {}}};
  m.bones[1].draw_parts = {0};
  m.bones[2].draw_parts = {1};
  aw::GmoPartSpec first, second;
  first.name = "part0";
  second.name = "part1";
  for (const u32 material : {1u, 2u}) {
    aw::GmoMeshSpec mesh;
    mesh.material = material;
    first.meshes.push_back(mesh);
  }
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  second.meshes.push_back(mesh);
  m.parts = {first, second};
  return aw::write_gmo_model(m);
}

struct ScriptRun {
  bool ended = false;     // false: the game stopped
  std::string stop_line;  // the fatal line when it stopped
  std::vector<u32> globals;
};

// The recompiled machine, started once; its memory put back before each program.
class MenuGuest {
 public:
  MenuGuest() : guest_(game_script_menu_cmds_program()) {
    test_support::register_clock_at_zero(guest_.runtime());
    // A fatal stop prints its line: the text is the format itself (a0).
    kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                          [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                            printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                          });
    // No files: a resource looked up by name is not found.
    kelprun::register_hle(guest_.runtime(), "IoFileMgrForUser", kIoOpen,
                          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                            ctx.gpr(kelprun::AllegrexContext::kV0) = kNoSuchFile;
                          });
    const std::vector<u8> file = model_file();
    const u32 model = guest_.put(kModelOffset, file);
    u32 loaded = 0;
    if (!guest_.call(symbols::sym_menu_cmds_start, {model, static_cast<u32>(file.size())}, loaded) || loaded != 1) {
      throw std::runtime_error("the fixture did not start: " + guest_.runtime().error_text());
    }
    start_.emplace(guest_.runtime().memory);
  }

  ScriptRun run(const std::string& source, u32 frames = 1) {
    const asm_::Assembly assembly = asm_::assemble(source, forms());
    start_->restore();
    const u32 program = guest_.put(0, assembly.bytes);
    const u32 out = GuestCall::kInput + kOutOffset;
    printed_.clear();
    ScriptRun result;
    u32 words = 0;
    result.ended = guest_.call(symbols::sym_menu_cmds_run, {program, static_cast<u32>(assembly.bytes.size()), frames, out}, words);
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

// Every program starts with a model part of the model (r10), a script task (r11), the plain
// task of 2D program slot 1 (r12) and an instance of its entry 0 (r13), a name's address
// (r14) and three words on the stack; r2 the layout's first part, r3 the model instance, r4
// and r7 fighters 0 and 1, r5 the battle state, r6 64 scratch bytes.
std::string program(const std::string& body, u32 globals = 8) {
  return ".program threads=1 globals=" + std::to_string(globals) + " stack=16\n" +
         "  model_part_new r3, 3, 0\n  mov r10, r19\n"
         "  seq_start_sub #3, #0, child\n  mov r11, r19\n"
         "  task_sub #3, #0, child\n  mov r12, r19\n"
         "  ui2d_program_register #1, r12\n  ui2d_program_set #1, #entries\n"
         "  push1 #0\n  push1 #0\n  push1 #0\n  ui2d_start #1, #0\n  mov r13, r19\n"
         "  aprog r14, #name\n"
         "  push1 #0\n  push1 #0\n  push1 #0\n" +
         body +
         "  end_thread\n"
         "name:\n  .text \"none\"\n"
         "data:\n  .word 0, 0\n"
         "entries:\n  .word 16\n"
         "child:\n.program threads=1 globals=0 stack=4\n  hold\n";
}

struct Row {
  const char* line;
  u32 popped;  // words the row takes from the stack
};

// One line per row of the groups (two for the forms with selectors or two shapes).
const Row kRows[] = {
    // group 50
    {"model_part_new r3, 3, 0", 0}, {"model_part_new_front r3, 3, 0", 0}, {"model_node_bind r10, 1, 2", 0},
    {"model_named_bind r10, 1, \"skin\"", 0}, {"part_ground_probe 1", 0}, {"part_link_object_full r10, 2, 0, 0, 0", 0},
    {"model_node_unbind r10, 1, 2", 0}, {"block_new8", 0}, {"tuv_lookup r6, \"skin\"", 0},
    {"model_named_nop r10, 1, \"skin\"", 0}, {"model_block_free #0", 0}, {"model_named_flags r10, 4, 1, \"skin\"", 0},
    {"model_named_unbind r10, \"glass\"", 0}, {"model_node_bind_plain r10, 1, 2", 0}, {"model_nodes_dirty r10", 0},
    {"model_motion r10, 2", 0}, {"model_motion_time r10, 30", 0}, {"model_named_bind_node r10, 1, 1, \"skin\"", 0},
    {"sin_cos 0, 90.0, 100.0", 0}, {"time_to_clock r6", 0}, {"camera_record_address", 0},
    {"model_part_step r10", 0}, {"model_part_nop r10", 0}, {"model_part_release_links r10", 0},
    // group 58
    {"kind_show_a 3, 5", 0}, {"kind_show 0, 3, 5", 0}, {"kind_show 3, 3, 5", 0}, {"kind_show_pair 1, 3, 6, 7", 0},
    {"kind_show_pair 2, 3, 6, 7", 0}, {"kind_skip2 1, 2", 0}, {"kind_skip3 1, 2, 3", 0},
    {"kind_skip4 1, 2, 3, 4", 0}, {"kind_skip5 1", 0}, {"kind_skip6 1, 2, 3", 0}, {"kind_skip7 1, 2, 3", 0},
    {"kind_skip8 1, 2", 0}, {"kind_skip9 1, 2, 3, 4, 5", 0}, {"kind_skip11 1", 0},
    {"kind18_setup 3, 11, data, data", 0}, {"part_user0 3, 5", 0}, {"kind_debug_text 1, 2, 3, data", 0},
    // group 54
    {"seq_start_sub_front #3, #0, child", 0}, {"seq_start_sub #3, #0, child", 0},
    {"seq_start_front #3, #0, \"none\"", 0}, {"seq_start #3, #0, \"none\"", 0}, {"seq_start_front_reg r14, #3", 1},
    {"seq_start_reg r14, #3", 1}, {"task_broadcast #0x80", 0}, {"script_task_step r11", 0},
    {"task_seq_header r11", 0}, {"task_layout_clock r11", 0}, {"seq_own_task", 0}, {"seq_own_header", 0},
    {"task_broadcast_limit #0x80, #1", 0}, {"task_mark_handled", 0}, {"script_task_send r11, #0x80", 0},
    {"task_send_list #3, #0x80", 1}, {"task_script_id r11", 0},
    // group 55
    {"ui2d_program_set #1, #entries", 0}, {"ui2d_program_register #1, r12", 0}, {"ui2d_start #1, #0", 3},
    {"ui2d_stop #1", 0}, {"ui2d_bindings_address r13", 0}, {"ui2d_var_set r13, #3", 1}, {"ui2d_reg_set r13, #2", 1},
    {"ui2d_reg_set_float r13, #3", 1}, {"ui2d_reg_get r13, #30", 0}, {"ui2d_current", 0},
    {"task_kill_list #1, 18, 7, 0", 0}, {"ground_test r6, r6, #50.0, 0", 0}, {"ground_test r6, r6, #50.0, 1", 0},
    // group 56
    {"draw2d_flush", 0},
    // group 95
    {"practice_hook0 #0", 0}, {"player_pictures_clear r4", 0}, {"practice_zero", 0}, {"fighter_rounds_won 1", 0},
    {"combo_hits_shown 0, 1", 0}, {"practice_get #5", 0}, {"practice_set #0, #0x17", 0}, {"fighter_word648 1", 0},
    {"fighter_block7024 1", 0}, {"fighter_of_player 1", 0}, {"score_fits 999, 0, 0, 1, 2, 2", 0},
    {"combo_running 0", 0}, {"combo_alive 0", 0}, {"rank_place 0", 0}, {"practice_skip5 1, 2, 3, 4, 5", 0},
    {"practice_part_hook 1", 0}, {"practice_pop #0, #0", 1}, {"practice_probe #0, #0", 0},
    {"practice_pop2 #0, #0", 1}, {"mode_table_get #2", 0}, {"mode_table_set #2, #1", 0},
};

TEST(MenuForms, EveryRowEndsWhereItsLengthSaysAndPopsWhatItTakes) {
  const std::set<u32> groups = {50, 54, 55, 56, 58, 95};
  std::set<std::string> listed;
  for (const asm_::CommandForm& form : forms()) {
    if (groups.count(form.group) != 0) listed.insert(form.name);
  }
  std::set<std::string> covered;
  MenuGuest g;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.line);
    const std::string line = row.line;
    covered.insert(line.substr(0, line.find(' ')));
    const ScriptRun r = g.run(program("  mov r20, r23\n  " + line + "\n  isub [h44+0], r23, r20\n  mov [h44+4], #" +
                                      std::to_string(kMarker) + "\n"));
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(r.globals[1], kMarker) << "the marker behind it did not run";
    EXPECT_EQ(r.globals[0], 4 * row.popped) << "the stack pointer's move";
  }
  EXPECT_EQ(covered, listed) << "one line at least for every form of the groups";
}

// Bone 2 and the named materials carry parts bound by script; a node past the bones stops.
TEST(MenuForms, NamedAndNodeBindsByScriptReachTheModelsBonesAndMaterials) {
  MenuGuest g;
  // g0-g3: bone 0-2's parts and the end; g4-g7: materials 0-3's parts; g8-g11: parts 1-4's
  // flags; g12: part 4's link flags; g13: the model part's context word; g14: part 0.
  const ScriptRun r = g.run(program(
                                "  model_node_bind r10, 1, 2\n"
                                "  model_named_bind r10, 2, \"glass\"\n"
                                "  model_named_bind_node r10, 3, 2, \"skin\"\n"
                                "  model_named_bind_node r10, 3, 0, \"skin\"\n"
                                "  model_node_bind_plain r10, 4, 0\n"
                                "  model_node_unbind r10, 4, 0\n"
                                "  model_node_bind r10, 4, 1\n"
                                "  model_node_unbind r10, 4, 1\n"
                                "  mov r15, [r10+20]\n"
                                "  mov [h44+0], [r15+0]\n"
                                "  mov [h44+4], [r15+4]\n"
                                "  mov [h44+8], [r15+8]\n"
                                "  mov [h44+12], [r15+12]\n"
                                "  mov r15, [r10+24]\n"
                                "  mov [h44+16], [r15+4]\n"
                                "  mov [h44+20], [r15+20]\n"
                                "  mov [h44+24], [r15+36]\n"
                                "  mov [h44+28], [r15+52]\n"
                                "  mov [h44+32], [r2+944]\n"
                                "  mov [h44+36], [r2+1888]\n"
                                "  mov [h44+40], [r2+2832]\n"
                                "  mov [h44+44], [r2+3776]\n"
                                "  mov [h44+48], [r2+3812]\n"
                                "  mov [h44+52], [r10+16]\n"
                                "  mov [h44+56], r2\n",
                                16));
  ASSERT_TRUE(r.ended) << r.stop_line;
  ASSERT_GE(r.globals.size(), 15u);
  const u32 part0 = r.globals[14];
  const auto part = [part0](u32 k) { return part0 + k * kPartBytes; };
  const std::vector<u32> expected = {
      0, 0, part(1), 0,             // bone 2 carries part 1; bones 0 and 1 let go by their unbinds; the end
      part(3), part(2), 0, 0,       // material 0 (bone 2's skin) part 3, material 1 (glass) part 2; bone
                                    // 1's skin and the material without a layer: none
      0x40004, 0x8, 0x8, 0x40004,   // part 1 follows a node, parts 2 and 3 named sub-parts, part 4 keeps
                                    // every bit its binds set
      1,                            // part 4's link flags from the plain bind
  };
  EXPECT_EQ(std::vector<u32>(r.globals.begin(), r.globals.begin() + 13), expected);
  EXPECT_NE(r.globals[13], 0u) << "the binding script's context";

  for (const char* line : {"model_node_bind r10, 1, 3", "model_node_unbind r10, 1, -1",
                           "model_node_bind_plain r10, 1, 3", "model_named_bind_node r10, 1, 3, \"skin\""}) {
    SCOPED_TRACE(line);
    const ScriptRun stop = g.run(program(std::string("  ") + line + "\n"));
    EXPECT_FALSE(stop.ended);
    EXPECT_NE(stop.stop_line.find("node outside the model"), std::string::npos) << "[" << stop.stop_line << "]";
  }
}

}  // namespace
