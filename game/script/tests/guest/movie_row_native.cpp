// Row 61/14 as TalvokNative runs it: the game's files, pads and graphics started, the row's
// script run on the main thread, then the two system variables set before and behind the row
// as the results, and one line with what the test checks: the two variables again, the main
// heap's blocks against before, the sound-effect packs placed in the file bank and whether
// the "sndp thread" ran afterwards.
#include "assembled_scripts.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/fatal.h"
#include "sdk/string.h"
#include "sound/sound_player.h"

SEQ_SCRIPT(movie_row);

namespace {

constexpr uint32_t kHeapBytes = 12u << 20;
constexpr uint32_t kPackTag = 0x2000;
constexpr int32_t kUnset = -1;

alignas(16) uint8_t program[256];
SeqContext context;

}  // namespace

extern "C" void test_main(void) {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(700);
  SysGuInit(kSysGuStartColour);
  SysRenderInit(0);
  SysLoadBegin();
  SeqSysVars[0] = SeqSysVars[1] = kUnset;
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  SEQ_COPY(movie_row, program);
  SeqInit(&context, program, nullptr, 0, nullptr);
  SeqRunFrame(&context, 0);
  SeqFree(&context, 0);
  result_put(static_cast<uint32_t>(SeqSysVars[0]));
  result_put(static_cast<uint32_t>(SeqSysVars[1]));
  const int player_ran = SndPlayerIsRunning();
  // The sound player the movie turned on is stopped, so that its thread ends with the program.
  SndPlayerStop();
  sdk_game_line("movie-row vars %d %d heap %d packs %u sndp %d", static_cast<int>(SeqSysVars[0]),
                static_cast<int>(SeqSysVars[1]), static_cast<int>(HeapUsedBlocks(&MainHeap) - used),
                static_cast<unsigned>(FdbRelease(kPackTag, 0)), player_ran);
}
