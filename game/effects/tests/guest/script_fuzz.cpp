// The effect-script fuzz run. Set-up: heaps with counted model and image slots, maths tables,
// matrix stacks, a file bank holding a pack of one model and its keyframe animation, the task
// and effect systems, the model made with its animation and two sub-models cloned from it. A run: the program's words inside a resource
// image (program base at the image's start), an instance started bound to the model or to
// reserved sub-models, 60 frames with the draw passes and signals the input chose, then a
// kill-all and a stop for those that outlast it. Every script pool must be full again, the
// animator pool whole and the heap as it was. A run starts from the state the set-up left (the
// fuzzer goes back to a copy of it before every input), so the image is zeros around the words.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "counted_slots.h"
#include "effects/script/eft_animators.h"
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
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kBankBytes = 64u << 10;
constexpr int kStackCounts[GUM_MODES] = {4, 4, 8, 0};
constexpr int kList = 18;
constexpr uint32_t kFrames = 60;
constexpr uint32_t kSubModels = 2;
constexpr uint32_t kAnimators = 300;
// Words of the image before the program: what a resource holds ahead of its script.
constexpr uint32_t kImageLead = 16, kImageWords = 4096;
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80, 0x100};

struct PoolCount {
  int pool;
  uint32_t count;
};
constexpr PoolCount kScriptPools[] = {{kEftPoolScripts, 100},       {kEftPoolScriptThreads, 120},
                                      {kEftPoolScriptBindings, 768}, {kEftPoolScriptParts, 512},
                                      {kEftPoolScriptChannels, 512}, {kEftPoolScriptMatrices, 120}};

FIXED_ADDRESS uint32_t image[kImageWords];
alignas(64) uint8_t arena[2u << 20];
alignas(64) uint8_t sys_area[128u << 10];
SdkMat4 matrix_stack[16];
ModelInstance* model;

uint32_t free_records(const ItemPool* pool) {
  if (pool == nullptr) return 0;
  uint32_t n = 0;
  for (const uint32_t* link = pool->free_head; link != nullptr; link = reinterpret_cast<const uint32_t*>(*link)) ++n;
  return n;
}

// The animator pool has no count of its own: all 300 taken, a 301st refused, all given back.
bool animators_whole() {
  ListLink taken;
  ListInitHead(&taken);
  uint32_t n = 0;
  for (EftAnimator* a = nullptr; n <= kAnimators && (a = EftAnimNew(0, 1)) != nullptr; ++n) EftAnimLink(&taken, a);
  EftAnimFreeAll(&taken);
  return n == kAnimators;
}

void signal(int32_t code) {
  GameSysWork.kill_target = 0;
  GameSysWork.kill_code = static_cast<uint32_t>(code);
  GameSysWork.msg_owner = nullptr;
  TaskSendList(kList, kTaskMsgKill, 0);
}

}  // namespace

extern "C" {

// Frames in which an instance of a run was still alive, over every run (the host's check that
// the runs do something).
uint32_t eft_script_fuzz_alive;

// 1 when the model was made with its sub-models; else 0.
int32_t eft_script_fuzz_setup(const void* pack, uint32_t size) {
  counted_heap_init(arena, sizeof arena);
  count_model_slots<0>();
  count_image_slots<3>();
  SysVramReset();
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  gum_init(matrix_stack, kStackCounts);
  GameSysWork.projection = &GameDefaultProjection;
  GameSysWork.view_matrix = &GameDefaultView;
  FpackTableInit(kFpackSlots);
  FdbInit(8);
  FdbSetMemory(nullptr, kBankBytes);
  FileSetSource(kFileSourceDisc);
  TexSlotInit(kTexSlots);
  ResInit(16);
  if (FdbAdd("fpack/m.fpk", pack, size, 1) == nullptr || FpackOpen("fpack/m.fpk", 0) <= 0) return 0;
  MdlSystemInit();
  TaskInit();
  EftSystemInit();
  model = MdlCreate("m", 0, 1);
  if (model == nullptr) return 0;
  // The sub-models take the model's keyframe animation over when cloned.
  model->keyframes = find_resource("m", kResBam);
  return model->keyframes != nullptr && MdlClone(model, kSubModels, 0) == static_cast<int32_t>(kSubModels) ? 1 : 0;
}

// `shape`: bits 0-1 extra threads, bits 2-3 sub-models (0: the model itself), bits 4-7 the
// integers (1-16). `signals`: one code a frame (0 none) for the 60 frames. 0 when everything
// ended cleanly; else bit 0 an instance that did not start, bit 1 a script pool not full, bit 2
// the animator pool not whole, bit 3 a heap block kept.
uint32_t eft_script_fuzz(const uint32_t* words, uint32_t count, uint32_t shape, const int8_t* signals) {
  if (count > kImageWords - kImageLead) return 1;
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t tasks = TaskCount();
  memcpy(image + kImageLead, words, count * 4);
  const int32_t subs = static_cast<int32_t>((shape >> 2) & 3) % static_cast<int32_t>(kSubModels + 1);
  EftScript* s = EftScriptStartBound(model, static_cast<int32_t>(shape & 3), subs,
                                     1 + static_cast<int32_t>((shape >> 4) & 0xF), kList);
  if (s == nullptr) return 1;
  s->program_base = reinterpret_cast<uint8_t*>(image);
  s->threads[0]->r[kEftPc] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(image + kImageLead));
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    TaskSendList(kList, kTaskStep, 0);
    for (uint32_t pass : kPasses) TaskSendList(kList, pass, 0);
    if (signals[frame] != 0) signal(signals[frame]);
    if (TaskCount() > tasks) ++eft_script_fuzz_alive;
  }
  EftKillAll();
  TaskSendList(kList, kTaskStep, 0);
  TaskSendList(kList, kTaskStop, 0);
  TaskSendList(kList, kTaskStep, 0);
  HeapCheck(&MainHeap);
  uint32_t findings = 0;
  for (const PoolCount& p : kScriptPools) {
    if (free_records(GameEffects.pools[p.pool]) != p.count) findings |= 2;
  }
  if (!animators_whole()) findings |= 4;
  if (HeapUsedBlocks(&MainHeap) != used) findings |= 8;
  return findings;
}

void test_main(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(eft_script_fuzz_setup),
                                 reinterpret_cast<const void*>(eft_script_fuzz),
                                 reinterpret_cast<const void*>(&eft_script_fuzz_alive)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
