/*
 * Sets up memory before anything else and loads one pack last, once the disc source and the
 * resource cache have been initialised.
 */
#include "script_boot.h"

#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "script/seq_vm.h"

namespace {

// 4 shifted left by 20 bits gives 4,194,304 bytes.
constexpr uint32_t kHeapBytes = 4u << 20;
constexpr int32_t kCacheEntries = 64;

}  // namespace

void ScriptBootStart(void) {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(kCacheEntries);
  GameLoadPackSync("fpack/cmn/0000.fpk");
}
