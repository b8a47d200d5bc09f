// Script tasks on the booted kernel: programs from a pack on the disc started by name and by
// offset, their task handlers frame by frame, text operands and bindings; one fault a case.
#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/base/task.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "fighters/stage_object.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "test_commands.h"
#include "ui2d/layout.h"

SEQ_SCRIPT(faults);
SEQ_SCRIPT(two);
// The word holds the byte offset of the second program inside the file, so starts() passes its
// value and not its address.
extern "C" const unsigned seq_two_second;
// Each label is a word holding a byte offset into the faults program. fault() reads it and adds it
// to the start of its copy.
SEQ_LABEL(faults, empty_slot);
SEQ_LABEL(faults, past_table);
SEQ_LABEL(faults, base_58);
SEQ_LABEL(faults, index_48);
SEQ_LABEL(faults, spin);
SEQ_LABEL(faults, push_over);
SEQ_LABEL(faults, pop_under);
SEQ_LABEL(faults, no_table);
SEQ_LABEL(faults, past_count);
SEQ_LABEL(faults, thread_past);
SEQ_LABEL(faults, register_past);
SEQ_LABEL(faults, component_past);
SEQ_LABEL(faults, row_past);
SEQ_LABEL(faults, pair_past);
SEQ_LABEL(faults, table_past);
SEQ_LABEL(faults, copy_past);
SEQ_LABEL(faults, unknown_sub);
SEQ_LABEL(faults, assert_zero);
SEQ_LABEL(faults, breakpoint);
SEQ_LABEL(faults, marker_past);
SEQ_LABEL(faults, free_foreign);
SEQ_LABEL(faults, group_26);
SEQ_LABEL(faults, group_35);
SEQ_LABEL(faults, never_ends);
SEQ_LABEL(faults, null_model);
SEQ_LABEL(faults, bank_past);
SEQ_LABEL(faults, stage_model_past);
SEQ_LABEL(faults, stage_model_none);
SEQ_LABEL(faults, arena_box_past);
SEQ_LABEL(faults, hide_null);
SEQ_LABEL(faults, hook_past);
SEQ_LABEL(faults, stage_halts);
SEQ_LABEL(faults, col_switch_past);
SEQ_LABEL(faults, node_past);
SEQ_LABEL(faults, unbind_past);
SEQ_LABEL(faults, plain_past);
SEQ_LABEL(faults, part_free_foreign);
SEQ_LABEL(faults, dead_task);
SEQ_LABEL(faults, dead_send);
SEQ_LABEL(faults, not_script_task);
SEQ_LABEL(faults, not_script_clock);
SEQ_LABEL(faults, not_script_id);
SEQ_LABEL(faults, parts_past);
SEQ_LABEL(faults, selector_past);
SEQ_LABEL(faults, install_past);
SEQ_LABEL(faults, path_past);
SEQ_LABEL(faults, progress_past);
SEQ_LABEL(faults, threshold_past);
SEQ_LABEL(faults, param_past);
SEQ_LABEL(faults, flag_past);
SEQ_LABEL(faults, record_past);
SEQ_LABEL(faults, slot_field_past);
SEQ_LABEL(faults, name_slot_past);
SEQ_LABEL(faults, pair_side_past);
SEQ_LABEL(faults, code_slot_past);
SEQ_LABEL(faults, code_side_past);
SEQ_LABEL(faults, team_slot_past);
SEQ_LABEL(faults, item_flag_past);
SEQ_LABEL(faults, negative_code);
SEQ_LABEL(faults, unused_save_sub);
SEQ_LABEL(faults, effect_spawn_sub);
SEQ_LABEL(faults, hit_form_past);
SEQ_LABEL(faults, kill_selector_past);
SEQ_LABEL(faults, record_selector_past);
SEQ_LABEL(faults, handle_selector_past);
SEQ_LABEL(faults, name_past);
SEQ_LABEL(faults, record_text_past);
SEQ_LABEL(faults, rule_op_past);
SEQ_LABEL(faults, rule_slot_op_past);
SEQ_LABEL(faults, rule_match_past);
SEQ_LABEL(faults, rule_check_past);
SEQ_LABEL(faults, rule_class_past);
SEQ_LABEL(faults, rule_value_past);
SEQ_LABEL(faults, bracket_form_past);
SEQ_LABEL(faults, session_kind_past);

// Set by the test: 0 the task cases, 1 the watched-entry case, 2 and up one fault each.
uint32_t tasks_case;

namespace {

// Closes a group of results in the log, so a missing or extra word shows up in its own group.
constexpr uint32_t kMark = 0xEEEE0000u;
constexpr uint32_t kHeapBytes = 4u << 20;
constexpr uint32_t kEnd = 0xF00000FFu;
// Set in a cache entry's flags by ends(), so that the entry outlives the tasks that run from it.
constexpr uint32_t kResourceKept = 0x10000000;
constexpr int32_t kContestMode = 3;
// Static because the started task goes on reading its program here after SEQ_COPY.
alignas(16) uint8_t fault_program[1024];

void mark() { result_put(kMark); }

uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }

// One step of the game loop without a delay: input first, so the tasks see this frame's pads.
void frame() {
  PadUpdate();
  TaskRunAll();
}

// The heap comes first and the pack last, when the disc source and the resource cache are set up.
// The scripts started by name come out of that pack.
void start_up() {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  TestCommandsInstall();
  FpackInitDisc(kFileSourceDisc);
  ResInit(700);
  DbgInit(0, 8);
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

// The task header lies directly in front of the work block, hence index -1 from the work pointer.
// It works only on a pointer to the start of a task's work.
uint16_t kind_of(void* work) { return static_cast<TaskHeader*>(work)[-1].kind; }

// Starts one program by name and another from the same file image by offset, then logs the task
// count after each of two frames to show when each kind of task goes away.
void starts() {
  auto* first = static_cast<SeqTask*>(SeqStart("script/two", 3, 0));
  const auto* entry = reinterpret_cast<ResEntry*>(
      reinterpret_cast<SeqProgramHeader*>(first->context.program_base)->resource);
  result_put(kind_of(first));
  result_put(first->context.flags);
  // True when the program runs in place in the cached file's data and not from a copy.
  result_put(first->context.program_base == entry->data);
  result_put(SeqHeaderOf(&first->context)->w[kSeqResourceWord] == address(entry));
  // The lookup takes the bare name, without the directory used to start the script.
  result_put(TaskFindScript("two") == first);
  // The second program of the file, by offset: not owned, three globals; in front, so it
  // runs before the first releases the file.
  auto* second = static_cast<SeqPlainTask*>(
      SeqStartPlainSubFront(first->context.program_base, seq_two_second, 3, 5));
  result_put(kind_of(second));
  result_put(second->context.flags);
  result_put(second->context.global_words);
  result_put(second->argument);
  frame();  // both log and end; the script task is gone at once
  result_put(TaskCount());
  frame();  // the plain task a frame later
  result_put(TaskCount());
  mark();
}

// Nothing stays behind a start that fails: no task, the heap's blocks as they were.
void failed_starts() {
  // Both counts are taken before the first attempt, so a leak in one of the three starts makes the
  // comparisons below fail.
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t tasks = TaskCount();
  result_put(address(SeqStart("script/missing", 3, 0)));
  result_put(address(SeqStartPlain("script/missing", 3, 0)));
  // At 25 words of 4 bytes each, 60000 threads need 6,000,000 bytes, while kHeapBytes is
  // 4,194,304. The start therefore has to fail on memory and not on a missing file.
  static SeqProgramHeader huge = {60000, 60000, 0, 0};  // 4 x 60000 x 25 words: no room
  result_put(address(SeqStartSub(reinterpret_cast<uint8_t*>(&huge), 0, 3, 0)));
  result_put(TaskCount() == tasks);
  result_put(HeapUsedBlocks(&MainHeap) == used);
  mark();
}

// The end event runs in the step that ends a script task, a step later in a plain one. Both
// run on one file, kept until the test releases it.
void ends() {
  // The cache already holds other entries, so the results below are differences from this count.
  const uint32_t resources = ResCount();
  auto* plain = static_cast<SeqPlainTask*>(SeqStartPlain("script/ends", 3, 0));
  auto* entry = reinterpret_cast<ResEntry*>(
      reinterpret_cast<SeqProgramHeader*>(plain->context.program_base)->resource);
  // Set before the first frame, since the tasks end during the frames below and would otherwise
  // let go of the file.
  entry->flags |= kResourceKept;
  SeqStart("script/ends", 3, 0);
  frame();
  result_put(TaskCount());
  frame();
  result_put(TaskCount());
  result_put(ResCount() - resources);  // kept: still cached
  // The bit has to go before the release, so that this release can drop the entry and bring the
  // difference back to 0.
  entry->flags &= ~kResourceKept;
  ResRelease(entry);
  result_put(ResCount() - resources);
  mark();
}

// A stop message (with message bit 0x20) to each kind with script flags 0, 3 and 4.
void stops() {
  const uint32_t flag_bits[] = {0, kSeqStopRunsEvent, kSeqIgnoreEvents};
  // Six cases: for each flag value a plain task first, then a script task.
  for (const uint32_t flags : flag_bits) {
    for (int plain = 1; plain >= 0; --plain) {
      void* work = plain != 0 ? SeqStartPlain("script/stops", 3, 0) : SeqStart("script/stops", 3, 0);
      // One cast serves both kinds, so state and context must lie at the same offsets in SeqTask
      // and SeqPlainTask.
      auto* task = static_cast<SeqPlainTask*>(work);
      frame();
      // Written after the first frame, so it replaces whatever the flags held by then.
      SeqHeaderOf(&task->context)->w[kSeqScriptFlags] = flags;
      // 0x21 is message bit 0x20 together with bit 0x01. The reply and the state it leaves are
      // logged before the test changes the state itself.
      result_put(TaskSend(work, 0x21));
      result_put(task->state);
      // Forces the end whatever the message did, so no task leaks into the next case. Two frames
      // follow because a plain task goes a frame later than a script task.
      task->state = kTaskEnding;
      frame();
      frame();
    }
    result_put(TaskCount());
    mark();
  }
}

// Frames 1-3 of the texts script: three texts, two prints, the base; frame 4 ends it.
void texts() {
  // The table stores addresses and not characters, so the strings must stay in place while the
  // task runs.
  static char one[] = "first", two[] = "second";
  auto* task = static_cast<SeqTask*>(SeqStart("script/texts", 3, 0));
  SeqWordTable* table = SeqWordTableNew(2);
  table->entries[0] = address(one);
  table->entries[1] = address(two);
  // Bound before the first frame, so the script finds the table when it asks for its texts.
  task->bindings.text_table = table;
  result_put(address(one));
  result_put(address(two));
  result_put(address(task->context.program_base));
  // A recognisable value for the current bindings: after three frames it must be current again,
  // which shows that running the task puts back what it found.
  SeqBindings outer = {};
  SeqSetCurBindings(&outer);
  for (int i = 0; i < 3; ++i) frame();
  result_put(SeqGetCurBindings() == &outer);
  result_put(task->bindings.layout_clock);
  // The print's text at +52 keeps its newline: the console printed a copy.
  result_put(task->context.program_base[55] == '\n');
  // Counted while the task is alive. Frame 4 ends it, so task must not be read after the next
  // call.
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  frame();
  // The task's work, the context block, the text table and the program's file image.
  result_put(used - HeapUsedBlocks(&MainHeap));
  // outer lives on this function's stack and must not stay current after the return.
  SeqSetCurBindings(nullptr);
  // 4 x 0x3FFFFFFE is 0xFFFFFFF8, and 8 more wraps to 0 in 32 bits. One entry fewer gives
  // 0xFFFFFFFC, which fits but is far more than the heap has.
  result_put(address(SeqWordTableNew(0x3FFFFFFE)));  // 8 + 4 x count past 32 bits
  result_put(address(SeqWordTableNew(0x3FFFFFFD)));  // within them, beyond the heap
  mark();
}

// Logs where the context and the program lie before any command runs, so the test knows both
// addresses ahead of the four frames.
void watched() {
  auto* task = static_cast<SeqTask*>(SeqStart("script/paced", 3, 0));
  result_put(address(&task->context));
  result_put(address(task->context.program_base));
  for (int i = 0; i < 4; ++i) frame();
  mark();
}

// The stage the stage commands' faults find loaded.
StageObject stage_without_models;

// One row per fault: where thread 1 starts and what has to be in place before its single frame.
struct Fault {
  const unsigned* label;
  // Gives the task a text table of two entries; without it the bindings stay as the start left
  // them.
  bool with_table;
  bool as_hook;  // run as thread 1's hook
  bool with_layout = false;  // bindings with a layout of four parts
  bool in_contest = false;   // in a rule battle (game mode 3)
};

// Runs one row: copies the program, starts it, points thread 1 at the row's label and runs a
// frame. The row order is the case number, so tasks_case 6 is row 4, spin as the thread's own
// code, and tasks_case 11 is row 9, the same label as a hook. A row inserted in the middle
// renumbers the cases after it.
void fault(uint32_t which) {
  const Fault faults[] = {
      {&seq_faults_at_empty_slot, false, false},     {&seq_faults_at_past_table, false, false},
      {&seq_faults_at_base_58, false, false},        {&seq_faults_at_index_48, false, false},
      {&seq_faults_at_spin, false, false},           {&seq_faults_at_push_over, false, false},
      {&seq_faults_at_pop_under, false, false},      {&seq_faults_at_no_table, false, false},
      {&seq_faults_at_past_count, true, false},      {&seq_faults_at_spin, false, true},
      {&seq_faults_at_thread_past, false, false},    {&seq_faults_at_register_past, false, false},
      {&seq_faults_at_component_past, false, false}, {&seq_faults_at_row_past, false, false},
      {&seq_faults_at_pair_past, false, false},      {&seq_faults_at_table_past, false, false},
      {&seq_faults_at_copy_past, false, false},      {&seq_faults_at_unknown_sub, false, false},
      {&seq_faults_at_assert_zero, false, false},    {&seq_faults_at_breakpoint, false, false},
      {&seq_faults_at_marker_past, false, true},     {&seq_faults_at_free_foreign, false, false},
      {&seq_faults_at_group_26, false, false},       {&seq_faults_at_group_35, false, false},
      {&seq_faults_at_never_ends, false, false},     {&seq_faults_at_null_model, false, false},
      {&seq_faults_at_bank_past, false, false},      {&seq_faults_at_stage_model_past, false, false},
      {&seq_faults_at_stage_model_none, false, false}, {&seq_faults_at_arena_box_past, false, false},
      {&seq_faults_at_hide_null, false, false},      {&seq_faults_at_hook_past, false, false},
      {&seq_faults_at_stage_halts, false, false},    {&seq_faults_at_col_switch_past, false, false},
      {&seq_faults_at_node_past, false, false},
      {&seq_faults_at_unbind_past, false, false},
      {&seq_faults_at_plain_past, false, false},
      {&seq_faults_at_part_free_foreign, false, false},
      {&seq_faults_at_dead_task, false, false},
      {&seq_faults_at_dead_send, false, false},
      {&seq_faults_at_not_script_task, false, false},
      {&seq_faults_at_not_script_clock, false, false},
      {&seq_faults_at_not_script_id, false, false},
      {&seq_faults_at_parts_past, false, false, true},
      {&seq_faults_at_selector_past, false, false},
      {&seq_faults_at_install_past, false, false},
      {&seq_faults_at_path_past, false, false},
      {&seq_faults_at_progress_past, false, false},
      {&seq_faults_at_threshold_past, false, false},
      {&seq_faults_at_param_past, false, false},
      {&seq_faults_at_flag_past, false, false},
      {&seq_faults_at_record_past, false, false},
      {&seq_faults_at_slot_field_past, false, false},
      {&seq_faults_at_name_slot_past, false, false},
      {&seq_faults_at_pair_side_past, false, false},
      {&seq_faults_at_code_slot_past, false, false},
      {&seq_faults_at_code_side_past, false, false},
      {&seq_faults_at_team_slot_past, false, false},
      {&seq_faults_at_item_flag_past, false, false},
      {&seq_faults_at_negative_code, false, false},
      {&seq_faults_at_unused_save_sub, false, false},
      {&seq_faults_at_effect_spawn_sub, false, false},
      {&seq_faults_at_hit_form_past, false, false},
      {&seq_faults_at_kill_selector_past, false, false},
      {&seq_faults_at_record_selector_past, false, false},
      {&seq_faults_at_handle_selector_past, false, false},
      {&seq_faults_at_name_past, false, false},
      {&seq_faults_at_record_text_past, false, false},
      {&seq_faults_at_rule_op_past, false, false},
      {&seq_faults_at_rule_slot_op_past, false, false},
      {&seq_faults_at_rule_match_past, false, false},
      {&seq_faults_at_rule_check_past, false, false},
      {&seq_faults_at_rule_class_past, false, false},
      {&seq_faults_at_rule_value_past, false, false, false, true},
      {&seq_faults_at_bracket_form_past, false, false},
      {&seq_faults_at_session_kind_past, false, false}};
  // An index behind the last row lands here, so the number of this case moves up with each row
  // added. Nothing is copied or started for it.
  if (which >= sizeof faults / sizeof faults[0]) {
    SeqSetSysVar(256, 1);  // the last case: a system variable past the table
    return;
  }
  SEQ_COPY(faults, fault_program);
  // Set for each row, whether or not its command looks at the stage.
  GameBattle.stage_object = address(&stage_without_models);
  if (faults[which].in_contest) GameBattle.game_mode = kContestMode;
  auto* task = static_cast<SeqTask*>(SeqStartSub(fault_program, 0, 3, 0));
  // The extras go in between the start and the first frame, before the command under test can look
  // for them.
  if (faults[which].with_table) task->bindings.text_table = SeqWordTableNew(2);
  if (faults[which].with_layout) task->bindings.layout = LytCreate(4);
  // Record 1 is thread 1. For a hook only kSeqHookPc changes and the thread keeps the pc the start
  // gave it; otherwise kSeqPc is replaced, so the thread begins at the label and not at the
  // program's first command.
  uint32_t* const at = &task->context.records[1].r[faults[which].as_hook ? kSeqHookPc : kSeqPc];
  *at = address(fault_program + *faults[which].label);
  frame();
}

}  // namespace

// The task cases run in one boot and share heap, cache and task list. starts(), ends() and stops()
// log TaskCount as it is, so a task left over by one case changes the results of the next.
void test_main(void) {
  start_up();
  if (tasks_case == 0) {
    starts();
    failed_starts();
    ends();
    stops();
    texts();
  } else if (tasks_case == 1) {
    watched();
  } else {
    // Case 2 is row 0 of the table.
    fault(tasks_case - 2);
  }
  // Logged only when the chosen case returns, so its absence tells the test that the program
  // stopped on the way.
  result_put(kEnd);
}
