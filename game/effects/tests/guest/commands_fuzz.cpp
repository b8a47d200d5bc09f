// The effect-command fuzz run. Set-up: heaps, maths tables, matrix stacks, an empty file bank
// and resource cache, the task, script and effect systems, a data slot of two emitter
// definitions, the three-node model and two fighters on it, a matrix and a vector. A run: a
// sequence program (groups 85, 86 and 90) in a one-thread context and an effect program
// (opcode 90) in an instance, each with the fixture in its free registers, 30 frames in turn
// (the sequence frame, the task ring, the effect list's step and draw passes into a display
// list), then a kill-all and the lists stepped to their end. Every effect pool must be as full
// as the set-up left it and the heap's ring sound.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effects/particles/eft_particle.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_script.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "script/seq_vm.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"
#include "test_data_slot.h"
#include "three_node_model.h"

namespace {

constexpr uint32_t kFrames = 30;
constexpr int kList = 18;
constexpr uint32_t kSlot = 3;
constexpr uint32_t kProgramWords = 4096, kListWords = 4096, kBankBytes = 16u << 10;
// Zeroed words of each image before its program (after its base), which small data offsets name.
constexpr uint32_t kLead = 16;
constexpr int kStackCounts[GUM_MODES] = {4, 4, 8, 0};
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80, 0x100};
// The fixture's words, in the effect thread's registers 3-8 and the sequence thread's 2-7.
constexpr uint32_t kFixtureWords = 6;
constexpr int kEffectFirst = 3, kSequenceFirst = 2;
// The sequence thread's register that holds the binding record its program made.
constexpr int kSequenceBinding = 18;

alignas(64) uint8_t arena[1u << 20];
alignas(64) uint8_t sys_area[128u << 10];
SdkMat4 matrix_stack[16];
uint32_t sequence_image[kProgramWords];
uint32_t effect_image[kProgramWords];
alignas(16) uint32_t display_list[kListWords];
script_test::TestDefinitions definitions;
script_test::ThreeNodeModel model;
FighterObject fighters[2];
alignas(16) SdkMat4 matrix;
alignas(16) float vector[4] = {1.0f, 2.0f, 3.0f, 0.0f};
ViewCamera view;
uint32_t fixture[kFixtureWords];
uint32_t pool_free[kEftPools];

uint32_t free_records(const ItemPool* pool) {
  if (pool == nullptr) return 0;
  uint32_t n = 0;
  for (const uint32_t* link = pool->free_head; link != nullptr && n <= pool->count;
       link = reinterpret_cast<const uint32_t*>(*link)) {
    ++n;
  }
  return n;
}

// Null, the two fighters, the model, a matrix and a vector.
void make_fixture() {
  script_test::build_three_node_model(model);
  for (FighterObject& f : fighters) f.model = reinterpret_cast<uint32_t>(&model.instance);
  fighters[0].target = reinterpret_cast<uint32_t>(&fighters[1]);
  fighters[1].target = reinterpret_cast<uint32_t>(&fighters[0]);
  sdk_mat4_identity(&matrix);
  matrix.rows[3] = {4.0f, 5.0f, 6.0f, 1.0f};
  const uint32_t words[kFixtureWords] = {0,
                                         reinterpret_cast<uint32_t>(&fighters[0]),
                                         reinterpret_cast<uint32_t>(&fighters[1]),
                                         reinterpret_cast<uint32_t>(&model.instance),
                                         reinterpret_cast<uint32_t>(&matrix),
                                         reinterpret_cast<uint32_t>(vector)};
  memcpy(fixture, words, sizeof fixture);
}

void put_program(uint32_t* image, const uint32_t* words, uint32_t count) {
  memset(image, 0, kProgramWords * 4);
  memcpy(image + kLead, words, count * 4);
}

void step_frame(SeqContext& context) {
  SeqRunFrame(&context, 0);
  TaskRunAll();
  ge_list_begin(gu_list(), display_list, kListWords);
  for (const uint32_t pass : kPasses) TaskSendList(kList, pass, 0);
}

}  // namespace

extern "C" {

// Frames in which the run's effect instance was still running, over every run (the host's
// check that the runs do something).
uint32_t eft_commands_fuzz_alive;

// 1 when the set-up is done.
int32_t eft_commands_fuzz_setup(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  gum_init(matrix_stack, kStackCounts);
  GameSysWork.projection = &GameDefaultProjection;
  GameSysWork.view_matrix = &GameDefaultView;
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(GameSysWork.unit_matrix));
  view.eye = {0.0f, 0.0f, -10.0f};
  GameView.current = &view;
  FpackTableInit(kFpackSlots);
  FdbInit(8);
  FdbSetMemory(nullptr, kBankBytes);
  FileSetSource(kFileSourceNone);
  TexSlotInit(kTexSlots);
  ResInit(16);
  MdlSystemInit();
  TaskInit();
  SeqVmInit();
  EftSystemInit();
  script_test::install_test_definitions(definitions, kSlot, {20, 10, 1.0f, 1.0f, 2.0f, 0});
  make_fixture();
  for (int p = 0; p < kEftPools; ++p) pool_free[p] = free_records(GameEffects.pools[p]);
  return 1;
}

// The sequence program's words (a one-thread program with its header) and the effect
// program's, each placed after a zeroed lead of its image (the program's base). 0 when
// everything ended cleanly; else bit 0 a program that did not start, bit 1 an effect pool not
// as full as the set-up left it.
uint32_t eft_commands_fuzz(const uint32_t* sequence, uint32_t sequence_count, const uint32_t* effect,
                           uint32_t effect_count) {
  if (sequence_count > kProgramWords - kLead || effect_count > kProgramWords - kLead) return 1;
  put_program(sequence_image, sequence, sequence_count);
  put_program(effect_image, effect, effect_count);
  SeqContext context;
  SeqInit(&context, reinterpret_cast<uint8_t*>(sequence_image), nullptr, kLead * 4, nullptr);
  EftScript* s = EftScriptStart(1, 0, 4, kList);
  if (context.records == nullptr || s == nullptr) return 1;
  memcpy(&context.records[1].r[kSequenceFirst], fixture, sizeof fixture);
  EftScriptThread* t = s->threads[0];
  memcpy(&t->r[kEffectFirst], fixture, sizeof fixture);
  s->program_base = reinterpret_cast<uint8_t*>(effect_image);
  t->r[kEftPc] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(effect_image + kLead));
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    step_frame(context);
    if (s->state == kEftScriptRunning) ++eft_commands_fuzz_alive;
  }
  // A binding record the sequence program made and kept is its own to free.
  if (context.records[1].r[kSequenceBinding] != 0) {
    EftBindingFree(reinterpret_cast<EftBinding*>(context.records[1].r[kSequenceBinding]));
  }
  SeqFree(&context, 0);
  // Kinds and instances with a survive flag outlast the kill-all; the stop message ends them.
  EftKillAll();
  TaskRunAll();
  TaskSendList(kList, kTaskStop, 0);
  TaskRunAll();
  TaskRunAll();
  HeapCheck(&MainHeap);
  uint32_t findings = 0;
  for (int p = 0; p < kEftPools; ++p) {
    if (free_records(GameEffects.pools[p]) != pool_free[p]) findings |= 2;
  }
  return findings;
}

void test_main(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(eft_commands_fuzz_setup),
                                 reinterpret_cast<const void*>(eft_commands_fuzz),
                                 reinterpret_cast<const void*>(&eft_commands_fuzz_alive)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
