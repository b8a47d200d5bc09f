// The movie player as TalvokNative runs it from a test disc: the game's files, pads and
// graphics started, movie 1 played in mode 0 with the flags the disc's "flags" file holds,
// then one line with what the test checks: the frames the game drew, the main heap's blocks
// against before, the sound-effect packs placed in the file bank and how long it took.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "sdk/ctrl.h"
#include "sdk/fatal.h"
#include "sdk/io.h"
#include "sdk/system.h"
#include "sound/movie_player.h"

namespace {

constexpr uint32_t kHeapBytes = 12u << 20;
constexpr uint32_t kPackTag = 0x2000;

uint32_t disc_flags() {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/flags", SCE_O_RDONLY, 0);
  if (file < 0) return 0;
  char digits[8] = {};
  sceIoRead(file, digits, sizeof digits - 1);
  sceIoClose(file);
  uint32_t flags = 0;
  for (const char* at = digits; *at >= '0' && *at <= '9'; ++at) flags = flags * 10 + static_cast<uint32_t>(*at - '0');
  return flags;
}

}  // namespace

extern "C" void test_main(void) {
  SysMemInit(kHeapBytes);
  PadInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(700);
  SysGuInit(kSysGuStartColour);
  SysRenderInit(0);
  SysLoadBegin();
  const uint32_t flags = disc_flags();
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t vcount = static_cast<uint32_t>(sceDisplayGetVcount());
  MoviePlay(1, 0, flags);
  const uint32_t blanks = static_cast<uint32_t>(sceDisplayGetVcount()) - vcount;
  sdk_game_line("movie-native frames %u heap %d packs %u blanks %u", static_cast<unsigned>(GameSysWork.frame_counter),
                static_cast<int>(HeapUsedBlocks(&MainHeap) - used), static_cast<unsigned>(FdbRelease(kPackTag, 0)),
                static_cast<unsigned>(blanks));
}
