// The menus' frame load, for the benchmark: eight 2D program instances of one slot running
// twelve commands each a frame, and a model part whose 20 bones take their 20 bound parts'
// matrices every frame, all stepped by the task run. Input: the frames to run, the model's
// byte count and its GMO file; the first result word is the frames run.
#include "assembled_scripts.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "files/res_cache.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "ui2d/layout.h"
#include "ui2d/layout_model_task.h"
#include "ui2d/layout_part.h"
#include "ui2d/ui2d_script.h"

SEQ_SCRIPT(ui2d_item);
SEQ_LABEL(ui2d_item, item);

namespace {

constexpr int32_t kSlot = 0, kModelList = 3;
constexpr uint32_t kInstances = 8, kBones = 20;
constexpr uint32_t kModelBytes = 64u << 10;

alignas(64) uint8_t area[4u << 20];
alignas(16) uint8_t program[512];
alignas(16) uint8_t model_file[kModelBytes];
uint32_t entries[1];
ResEntry program_entry, model_entry;
ModelInstance instance;

void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* heap_alloc_aligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }

// The slot's plain task over the program, its resource entry naming the program's bytes.
bool start_instances() {
  if (seq_ui2d_item_size > sizeof program) return false;
  memcpy(program, seq_ui2d_item, seq_ui2d_item_size);
  void* task = SeqStartPlainSub(program, 0, kUi2dScriptTaskList, 0);
  if (task == nullptr) return false;
  program_entry.flags = 1;
  program_entry.data = program;
  program_entry.size = seq_ui2d_item_size;
  const auto resource = reinterpret_cast<uint32_t>(&program_entry);
  reinterpret_cast<SeqProgramHeader*>(program)->resource = resource;
  SeqHeaderOf(&static_cast<SeqPlainTask*>(task)->context)->w[kSeqResourceWord] = resource;
  entries[0] = seq_ui2d_item_at_item;
  Ui2dScriptSetScript(kSlot, task);
  Ui2dScriptSetEntries(kSlot, entries);
  for (uint32_t i = 0; i < kInstances; ++i) {
    if (Ui2dScriptCreate(kSlot, static_cast<int32_t>(i % kUi2dScriptLists), 0) == nullptr) return false;
  }
  return true;
}

// The model part over the input's model, every bone bound to a part of its own and taken
// every frame.
bool start_model_part(uint32_t size) {
  GmoSetAllocator(heap_alloc, heap_free);
  GmoSetListAllocator(heap_alloc_aligned, heap_free);
  GmoSetVideoAllocator(heap_alloc, heap_free);
  model_entry.file = model_file;
  model_entry.size = size;
  instance.entry = &model_entry;
  instance.model = GmoCreate(nullptr);
  if (GmoLoad(instance.model, model_file, size, 0) != 1 || instance.model->bone_count != kBones) return false;
  LytModelTask* task = LytModelTaskCreate(kModelList, &instance, 0);
  Layout* layout = LytCreate(kBones);
  if (task == nullptr || layout == nullptr) return false;
  for (uint32_t i = 0; i < kBones; ++i) {
    LayoutPart& part = layout->parts[i];
    part.matrix[0] = part.matrix[5] = part.matrix[10] = part.matrix[15] = 1.0f;
    part.matrix[12] = static_cast<float>(i);
    task->bone_parts[i] = &part;
  }
  task->flags |= kLytModelAllBonesDirty;
  return true;
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  TaskInit();
  SeqVmInit();
  Ui2dScriptInit();
  uint32_t frames = 0, size = 0;
  if (guest_input_read(&frames, 4) == 0 || guest_input_read(&size, 4) == 0 || size > kModelBytes ||
      guest_input_read(model_file, size) == 0 || !start_instances() || !start_model_part(size)) {
    result_put(0xFFFFFFFFu);
    return;
  }
  for (uint32_t frame = 0; frame < frames; ++frame) TaskRunAll();
  result_put(frames);
  result_put(TaskCount());
}
