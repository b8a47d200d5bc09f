// Script tasks (tasks_program.cpp) booted, with scripts in a pack on a test disc: starts,
// handlers, events, texts and bindings; the watched entries through the runtime's hooks; and
// the faults, each stopping its run with a line that names the script and the instruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game_script_tasks_program_program.h"
#include "script_disc.h"
#include "kelprun/dispatch.h"
#include "kelprun/sha256.h"
#include "support/booted_disc.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

using kelprun::u32;
namespace asm_ = talvok::seq_asm;
namespace symbols = recompiled_game_script_tasks_program::symbols;

constexpr u32 M = 0xEEEE0000u;
constexpr u32 kEnd = 0xF00000FFu;
constexpr u32 kMessage = 0xFFFD0001u, kEndMarker = 0xFFFC0001u, kStopMarker = 0xFFFB0001u;

using script_tests::read_file;

// The test commands' forms, then the command families'.
asm_::Assembly assembled(const std::string& script) {
  return asm_::assemble(read_file(std::string(SCRIPT_TASKS_SOURCE) + "/" + script + ".sq"),
                        asm_::parse_forms(read_file(SCRIPT_FORMS) + read_file(COMMAND_FORMS)));
}

std::string scripts_disc() {
  return script_tests::scripts_disc(SCRIPT_TASKS_BUILT, {"two", "ends", "stops", "texts", "paced"});
}

struct TasksRun {
  test_support::RecompiledRun run;
  std::vector<u32> words;
  std::string printed;
  std::string ram_digest;
};

TasksRun run_case(u32 tasks_case, const std::function<void(kelprun::Runtime&)>& hooks = {}) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", scripts_disc());
  testing::internal::CaptureStderr();
  TasksRun out;
  try {
    out.run = test_support::run_booted_on_disc(
        game_script_tasks_program_program(), path, 200000000,
        [&](kelprun::Runtime& runtime) {
          runtime.memory.store32(symbols::sym_tasks_case, tasks_case);
          if (hooks) hooks(runtime);
        },
        [&](kelprun::Runtime& runtime) {
          out.ram_digest = kelprun::sha256_hex(
              {runtime.memory.ram_base(), runtime.memory.ram_size()});
        });
  } catch (const std::exception& error) {
    out.run.stop_reason = error.what();  // a fatal stop
  }
  out.printed = testing::internal::GetCapturedStderr();
  out.words.resize(out.run.result.size() / 4);
  if (!out.words.empty()) std::memcpy(out.words.data(), out.run.result.data(), out.words.size() * 4);
  const auto end = std::find(out.words.begin(), out.words.end(), kEnd);
  if (end != out.words.end()) out.words.erase(end + 1, out.words.end());
  return out;
}

TEST(GameScriptTasks, StartEndStopAndTextAsTheirRulesSay) {
  const TasksRun r = run_case(0);
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  ASSERT_GT(r.words.size(), 40u);
  // clang-format off
  const std::vector<u32> starts = {
      2, 0, 1, 1, 1,   // a script task by name: owned, on the entry's data, found by name
      1, 1, 3, 5,      // a plain task at an offset: not owned, the second program's globals
      0, 2, 0, 1,      // both run; the script task is gone in the same step
      1, 0, M,         // the plain one a step later
      0, 0, 0, 1, 1, M,  // missing resources and a context too big: no task, heap unchanged
      kEndMarker, 256, 0, 1, kEndMarker, 256, 0, 0, 1, 0, M,
      // Stops: flags 0 end the program; bit 3 runs the stop event (a script task still
      // answers 1); bit 4 ignores the events and still ends it.
      kMessage, 2, 0x21, 1, 240, kEndMarker, 256, 0x21,
      kMessage, 2, 0x21, 1, 240, kEndMarker, 256, 0x21, 0, M,
      kMessage, 2, 0x21, kStopMarker, 512, 0x21, 0, 0, kEndMarker, 256, 0x21,
      kMessage, 2, 0x21, kStopMarker, 512, 0x21, 1, 0, kEndMarker, 256, 0x21, 0, M,
      1, 240, kEndMarker, 256, 0, 1, 240, kEndMarker, 256, 0, 0, M};
  // clang-format on
  ASSERT_GE(r.words.size(), starts.size());
  EXPECT_EQ(std::vector<u32>(r.words.begin(), r.words.begin() + starts.size()), starts);
  // Texts: the table's entries for 0x7FFFFF00 and 0x7FFFFF01, an address for 0x7FFFFEFF;
  // the bindings put back, the layout clock at 3 x 256, the print's text untouched.
  const std::vector<u32> rest(r.words.begin() + starts.size(), r.words.end());
  ASSERT_GE(rest.size(), 3u);
  const u32 one = rest[0], two = rest[1], base = rest[2];
  const std::vector<u32> texts_expected = {
      one, two, base, one, two, 0x7FFFFEFF, 2, base, 1, 768, 1, 4, 0, 0, M, kEnd};
  EXPECT_EQ(rest, texts_expected);
  for (const char* line : {"[guest printf] [game] script script/missing did not start",
                           "[guest printf] [game] script at 0x"}) {
    EXPECT_NE(r.printed.find(line), std::string::npos) << r.printed;
  }
  // The same run again leaves the same RAM.
  EXPECT_EQ(run_case(0).ram_digest, r.ram_digest);
}

// What the hooks saw of the watched entries.
struct Watch {
  u32 context = 0;
  std::vector<u32> fetch1, fetch2, probes;
  int inits = 0;
  bool set_rate = false;
  u32 rate_seen = 0;
};
Watch watch;

void before_call(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc == symbols::sym_SeqFetch1) watch.fetch1.push_back(ctx.arg(3));
  if (pc == symbols::sym_SeqFetch2) watch.fetch2.push_back(ctx.arg(4));
  if (pc == symbols::sym_SeqInit) {
    watch.context = ctx.arg(0);
    ++watch.inits;
  }
}

// After SeqInit: the context's records at +12, the time step at record 0 +44.
void after_call(kelprun::Runtime& runtime, kelprun::AllegrexContext&, u32 pc, u32) {
  if (pc != symbols::sym_SeqInit) return;
  const u32 rate = runtime.memory.load32(watch.context + 12) + 44;
  watch.rate_seen = runtime.memory.load32(rate);
  if (watch.set_rate) runtime.memory.store32(rate, 0x80);
}

void probe(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc) {
  if (pc == symbols::sym_SeqRunFrame) watch.probes.push_back(ctx.arg(0));
}

class Watched : public testing::TestWithParam<bool> {};

TEST_P(Watched, HooksSeeEveryFetchTheContextAndTheRate) {
  watch = Watch{};
  watch.set_rate = GetParam();
  const TasksRun r = run_case(1, [](kelprun::Runtime&) {
    kelprun::set_before_dispatch_hook(before_call);
    kelprun::set_after_dispatch_hook(after_call);
    kelprun::set_probe_hook(probe);
  });
  ASSERT_EQ(r.run.stop_reason, test_support::kAllThreadsEnded) << r.printed;
  ASSERT_EQ(r.words.size(), 6u) << r.printed;
  const u32 context = r.words[0], base = r.words[1];
  EXPECT_EQ(watch.inits, 1);
  EXPECT_EQ(watch.context, context);
  EXPECT_EQ(watch.rate_seen, 0x100u);
  // At 128 a wait of 512 lasts three frames, at 256 two.
  const u32 frames = GetParam() ? 3 : 2;
  EXPECT_EQ(std::vector<u32>(r.words.begin() + 2, r.words.end()),
            (std::vector<u32>{frames, 7, M, kEnd}));
  // One call per fetch the listing shows, each with the instruction's address.
  std::vector<u32> one, two;
  for (const asm_::PlacedInstruction& placed : assembled("paced").instructions) {
    if (placed.operands.size() == 1) one.push_back(base + placed.offset);
    if (placed.operands.size() == 2) two.push_back(base + placed.offset);
  }
  EXPECT_EQ(watch.fetch1, one);
  EXPECT_EQ(watch.fetch2, two);
  // The probe at SeqRunFrame's first instruction, once a frame, a0 the context.
  EXPECT_EQ(watch.probes, std::vector<u32>(frames + 1, context));
}

INSTANTIATE_TEST_SUITE_P(GameScriptTasks, Watched, testing::Bool());

struct FaultCase {
  u32 tasks_case;
  const char* label;
  u32 group, sub, past_label;  // the faulting instruction: words behind the label
  const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.reason; }

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, StopTheRunNamingTheInstruction) {
  const FaultCase& c = GetParam();
  const TasksRun r = run_case(c.tasks_case);
  EXPECT_EQ(r.run.stop_reason.find(test_support::kAllThreadsEnded), std::string::npos);
  std::string line;
  if (c.label[0] != '\0') {
    const u32 at = assembled("faults").labels.at(c.label) + 4 * c.past_label;
    line = "script 1 group " + std::to_string(c.group) + " sub " + std::to_string(c.sub) +
           " at +" + std::to_string(at) + ": " + c.reason;
  } else {
    line = std::string("script -1 group -1 sub -1 at +0: ") + c.reason;
  }
  EXPECT_NE(r.printed.find("[guest printf] [game] " + line), std::string::npos) << r.printed;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(GameScriptTasks, Faults, testing::Values(
    FaultCase{2, "empty_slot", 10, 0, 0, "empty command slot"},
    FaultCase{3, "past_table", 139, 0, 0, "command group out of range"},
    FaultCase{4, "base_58", 137, 0, 0, "unassigned base register"},
    FaultCase{5, "index_48", 137, 0, 0, "index register above 47"},
    FaultCase{6, "spin", 137, 9, 0, "code that never yields"},
    FaultCase{7, "push_over", 137, 5, 8, "stack overflow"},
    FaultCase{8, "pop_under", 137, 6, 0, "stack underflow"},
    FaultCase{9, "", 0, 0, 0, "text reference without a text table"},
    FaultCase{10, "", 0, 0, 0, "text reference past the text table"},
    FaultCase{11, "spin", 137, 9, 0, "code that never yields"},  // as a hook
    // The command families' indexes and ranges.
    FaultCase{12, "thread_past", 1, 2, 0, "thread index outside the program"},
    FaultCase{13, "register_past", 3, 5, 0, "register outside 0-23"},
    FaultCase{14, "component_past", 11, 18, 0, "component outside 0-3"},
    FaultCase{15, "row_past", 12, 6, 0, "row outside 0-3"},
    FaultCase{16, "pair_past", 1, 82, 0, "pair index past the table"},
    FaultCase{17, "table_past", 1, 80, 0, "range outside user memory"},
    FaultCase{18, "copy_past", 20, 5, 2, "range outside user memory"},
    FaultCase{19, "unknown_sub", 1, 99, 0, "unknown sub-command"},
    FaultCase{20, "assert_zero", 0, 12, 0, "assertion failed"},
    FaultCase{21, "breakpoint", 0, 3, 0, "sys_bp"},
    FaultCase{22, "marker_past", 1, 17, 0, "marker is no thread"},  // as a hook
    // The scene families' conventions.
    FaultCase{23, "free_foreign", 24, 62, 0, "not a main-heap block"},
    FaultCase{24, "group_26", 26, 0, 0, "group without sub-commands"},
    FaultCase{25, "group_35", 35, 0, 0, "group without sub-commands"},
    FaultCase{26, "never_ends", 24, 53, 0, "sub-command that never ends"},
    FaultCase{27, "null_model", 24, 5, 0, "null object operand"},
    FaultCase{28, "bank_past", 25, 8, 0, "range outside user memory"},
    // The stage's indexes, nulls, bounds and forms that never end.
    FaultCase{29, "stage_model_past", 80, 0xA0, 0, "stage model index outside 0-34"},
    FaultCase{30, "stage_model_none", 80, 0xA1, 0, "no stage model at that index"},
    FaultCase{31, "arena_box_past", 80, 0x21, 0, "arena box index above 1"},
    FaultCase{32, "hide_null", 80, 0x25, 0, "null object operand"},
    FaultCase{33, "hook_past", 80, 0x65, 0, "operand past the stage hook's record"},
    FaultCase{34, "stage_halts", 80, 0x82, 0, "sub-command that never ends"},
    FaultCase{35, "col_switch_past", 81, 0x0A, 0, "sub-command that never ends"},
    // The menus' groups: nodes, blocks, tasks and parts the scripts name.
    FaultCase{36, "node_past", 50, 2, 4, "node outside the model"},
    FaultCase{37, "unbind_past", 50, 6, 4, "node outside the model"},
    FaultCase{38, "plain_past", 50, 18, 4, "node outside the model"},
    FaultCase{39, "part_free_foreign", 50, 10, 0, "not a main-heap block"},
    FaultCase{40, "dead_task", 54, 7, 0, "not a live task"},
    FaultCase{41, "dead_send", 54, 14, 0, "not a live task"},
    FaultCase{42, "not_script_task", 54, 8, 4, "not a script task"},
    FaultCase{43, "not_script_clock", 54, 9, 4, "not a script task"},
    FaultCase{44, "not_script_id", 54, 16, 4, "not a script task"},
    FaultCase{45, "parts_past", 95, 40, 0, "parts outside the layout"},
    FaultCase{46, "selector_past", 58, 1, 0, "sub-command that never ends"},
    // The set-up and path groups' tables and buffers.
    FaultCase{47, "install_past", 60, 32, 0, "range outside user memory"},
    FaultCase{48, "path_past", 65, 0, 0, "range outside user memory"},
    // The progress words, thresholds and parameters.
    FaultCase{49, "progress_past", 68, 14, 3, "progress word outside 0-18"},
    FaultCase{50, "threshold_past", 68, 15, 0, "threshold word outside 0-100"},
    FaultCase{51, "param_past", 68, 213, 0, "script parameter outside 0-3"},
    FaultCase{52, "flag_past", 122, 0, 0, "system flag outside the block"},
    // Group 68's ranking records, player slots, pair names, item flags and name codes.
    FaultCase{53, "record_past", 68, 7, 0, "ranking record outside 0-11"},
    FaultCase{54, "slot_field_past", 68, 220, 0, "player slot outside 0-3"},
    FaultCase{55, "name_slot_past", 68, 63, 0, "player slot outside 0-3"},
    FaultCase{56, "pair_side_past", 68, 64, 0, "pair name side outside 0-1"},
    FaultCase{57, "code_slot_past", 68, 70, 0, "player slot outside 0-3"},
    FaultCase{58, "code_side_past", 68, 70, 0, "pair name side outside 0-1"},
    FaultCase{59, "team_slot_past", 68, 71, 0, "player slot outside 0-3"},
    FaultCase{60, "item_flag_past", 68, 33, 0, "item flag outside 0-478"},
    FaultCase{61, "negative_code", 68, 60, 0, "negative name code"},
    FaultCase{62, "unused_save_sub", 120, 16, 0, "unknown sub-command"},
    // The effect groups' sub-commands, forms and selectors, and inline names.
    FaultCase{63, "effect_spawn_sub", 85, 6, 0, "unknown sub-command"},
    FaultCase{64, "hit_form_past", 85, 16, 0, "unknown hit effect form"},
    FaultCase{65, "kill_selector_past", 86, 0, 0, "unknown kill message selector"},
    FaultCase{66, "record_selector_past", 86, 14, 0, "unknown record selector"},
    FaultCase{67, "handle_selector_past", 86, 24, 0, "unknown handle table selector"},
    FaultCase{68, "name_past", 86, 9, 0, "inline name longer than 63 characters"},
    // A ranking record's name text from outside user memory.
    FaultCase{69, "record_text_past", 68, 6, 0, "range outside user memory"},
    // Group 68's rule rows: ops, forms, kinds and classes outside theirs.
    FaultCase{70, "rule_op_past", 68, 151, 0, "rule id op outside 0-1"},
    FaultCase{71, "rule_slot_op_past", 68, 152, 0, "rule slot op outside 0-1"},
    FaultCase{72, "rule_match_past", 68, 162, 0, "rule match form outside 0-1"},
    FaultCase{73, "rule_check_past", 68, 163, 0, "rule check kind outside 0-5"},
    FaultCase{74, "rule_class_past", 68, 165, 0, "rule class outside -1 to 9"},
    FaultCase{75, "rule_value_past", 68, 168, 0, "rule value form outside 0-1"},
    FaultCase{76, "bracket_form_past", 68, 169, 0, "bracket form outside 0-1"},
    // Group 135's join with no session kind set.
    FaultCase{77, "session_kind_past", 135, 17, 0, "session kind outside 1-3"},
    FaultCase{78, "", 0, 0, 0, "system variable index"}));
// clang-format on

}  // namespace
