// Groups 80 and 81 on the booted kernel: a driver script from a pack on the disc loads the
// stage and a ".col" floor through the commands; after every frame the ground under the
// floor's middle is asked for; then what the stage record and the driver's results hold.
#include "battle/battle_state.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "fighters/stage_col_ray.h"
#include "fighters/stage_object.h"
#include "guest_test.h"
#include "script_boot.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kFrameLimit = 40;
constexpr uint32_t kFrameMicroseconds = 16683;
constexpr uint32_t kDoneVar = 9;
constexpr SdkVec3 kAboveTheFloor = {0.0f, 10.0f, 0.0f};

uint32_t address(const void* p) { return reinterpret_cast<uint32_t>(p); }

void put_float(float f) {
  uint32_t w;
  __builtin_memcpy(&w, &f, 4);
  result_put(w);
}


}  // namespace

void test_main(void) {
  ScriptBootStart();
  result_put(SeqStartPlain("stage/driver", 3, 0) != nullptr);
  uint32_t frames = 0;
  StageObject* stage = nullptr;
  do {
    PadUpdate();
    TaskRunAll();
    if (stage == nullptr) stage = reinterpret_cast<StageObject*>(GameBattle.stage_object);
    if (SeqSysVars[kDoneVar] == 0) put_float(StgColGroundHeight(&kAboveTheFloor));
    sceKernelDelayThreadCB(kFrameMicroseconds);
  } while (++frames < kFrameLimit && SeqSysVars[kDoneVar] == 0);
  result_put(frames < kFrameLimit);
  for (uint32_t i = 0; i < 4; ++i) result_put(static_cast<uint32_t>(SeqSysVars[i]));
  result_put(address(stage));
  result_put(stage != nullptr ? static_cast<uint32_t>(stage->stage_id) : 0);
  result_put(stage != nullptr && TaskIsLive(reinterpret_cast<void*>(stage->task)) ? 1 : 0);
  result_put(static_cast<uint32_t>(GameBattle.stage));
  result_put(GameBattle.stage_object);
}
