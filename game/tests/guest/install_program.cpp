// The data install flow of MainState 9 on the booted kernel with the host's utilities and
// memory stick: the flow runs once from its state; the results are MainState after it, the
// installed flag, the virtual time the flow took and the heap blocks it left.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "core/spine/install_flow.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "sdk/thread.h"

namespace {

alignas(64) uint8_t area[0x400000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

extern "C" void test_main(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
  HeapInit(&MainHeap, area, sizeof area);
  SaveDialogInit();
  GameSysWork.sys_flags |= kSysFlagPacedFrames;
  GameSysWork.main_state = kMainStateInstall;
  const uint32_t heap = HeapUsedBlocks(&MainHeap);
  const uint32_t start = sceKernelGetSystemTimeLow();
  InstallFlow();
  result_put(static_cast<uint32_t>(GameSysWork.main_state));
  result_put(GameOptions.installed);
  result_put(sceKernelGetSystemTimeLow() - start);
  result_put(HeapUsedBlocks(&MainHeap) - heap);
}
