// The save menus as scripts run them on the booted kernel with the host's savedata utility
// and memory stick. The input's first byte picks the script: 0 a save of the record with a
// changed option, 1 a load of that save into a record in play (stamped),
// 2 three message dialogs and the power wait. Each frame runs the script, then the game's
// frame end, which steps the dialog; the results are the frames, the script's globals, then
// the option and the heap's blocks after it.
#include "assembled_scripts.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "network/save_record.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

SEQ_SCRIPT(menu_save);
SEQ_SCRIPT(menu_load);
SEQ_SCRIPT(menu_answers);

namespace {

alignas(64) uint8_t area[0x100000];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[2048];
SeqContext context;
constexpr uint32_t kFrameLimit = 3000;
constexpr uint32_t kChangedVolume = 77;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void run(const unsigned char* bytes, uint32_t size) {
  memcpy(program, bytes, size);
  SeqInit(&context, program, nullptr, 0, nullptr);
  context.records[1].r[2] = address_of(&GameSysWork.power_flags);
  uint32_t frames = 0;
  while (frames < kFrameLimit && SeqRunFrame(&context, 0) != 0) {
    SysFrameEnd();
    ++frames;
  }
  result_put(frames);
  result_put(context.global_words);
  for (uint32_t i = 0; i < context.global_words; ++i) result_put(context.globals[i]);
  SeqFree(&context, 0);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t which = 0;
  guest_input_read(&which, 1);
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  MathInitTables();
  TaskInit();
  SeqVmInit();
  SaveInit();
  SaveCommitStamp();
  SaveDialogInit();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  if (which == 0) {
    GameOptions.volumes[0] = kChangedVolume;
    run(seq_menu_save, seq_menu_save_size);
  } else if (which == 1) {
    // A record in play with a stamp of its own, which the save does not carry.
    GameSave.tick[0] = 1;
    GameSave.random = 0x5EED;
    SaveCommitStamp();
    run(seq_menu_load, seq_menu_load_size);
  } else {
    run(seq_menu_answers, seq_menu_answers_size);
  }
  result_put(GameOptions.volumes[0]);
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
}
