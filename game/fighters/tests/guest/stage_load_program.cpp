// A stage loaded on the booted kernel from a pack on a test disc: its script started as the
// stage object, the stage record written, a missing script leaving it, the stage's ".col"
// built and the ground under three points asked for.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "fighters/stage_col_ray.h"
#include "fighters/stage_collision.h"
#include "fighters/stage_object.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"

namespace {

constexpr uint32_t kHeapBytes = 4u << 20;
constexpr int32_t kStageList = 10, kStage = 7;

uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }

void start_up() {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(64);
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

void put_float(float f) {
  uint32_t w;
  __builtin_memcpy(&w, &f, 4);
  result_put(w);
}

}  // namespace

extern "C" void test_main(void) {
  start_up();
  GameBattle.stage = 99;
  GameBattle.stage_object = 0x1234;
  result_put(address(StgLoad("stage/missing", kStageList, kStage)));
  result_put(static_cast<uint32_t>(GameBattle.stage));
  result_put(GameBattle.stage_object);
  StageObject* stage = StgLoad("stage/stage", kStageList, kStage);
  result_put(stage != nullptr ? 1 : 0);
  if (stage == nullptr) return;
  result_put(static_cast<uint32_t>(GameBattle.stage));
  result_put(GameBattle.stage_object == address(stage) ? 1 : 0);
  result_put(static_cast<uint32_t>(GameSysWork.script_id));
  result_put(TaskIsLive(reinterpret_cast<void*>(stage->task)) ? 1 : 0);
  result_put(static_cast<uint32_t>(stage->stage_id));
  result_put(static_cast<uint32_t>(stage->last_key));
  TaskRunAll();  // the stage script holds; its object stays
  result_put(static_cast<uint32_t>(stage->pending_kind));
  // The stage's collision: the group's start, then its mesh from the pack.
  StgColInit();
  StageCollisionObject* col = StgColCreate("stage/stage", kStgColEnabled, 0);
  result_put(col != nullptr ? 1 : 0);
  const SdkVec3 points[3] = {{1.0f, 5.0f, 1.0f}, {-1.0f, 5.0f, -1.0f}, {30.0f, 5.0f, 0.0f}};
  for (const SdkVec3& p : points) put_float(StgColGroundHeight(&p));
  StgColFree(col);
  StgColTerm();
}
