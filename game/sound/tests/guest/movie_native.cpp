// The movie player as TalvokNative runs it from a test disc: the game's files, pads and graphics
// started, a movie played as the disc's "play" file says, then one line with what the test checks:
// the frames the game drew, the main heap's blocks against before, the sound-effect packs placed in
// the file bank, the vertical blanks it took, how many blanks each shown frame buffer stayed, and
// what a sound request answered before and after the movie with whether the "sndp thread" ran.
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
#include "sdk/thread.h"
#include "sound/movie_player.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"

namespace {

constexpr uint32_t kHeapBytes = 12u << 20;
constexpr uint32_t kPackTag = 0x2000;

// The disc's "play" file: flags, movie number, mode and the music mix level in percent, separated
// by spaces.
struct Play {
  uint32_t values[4];
};

Play disc_play() {
  Play play = {{0, 1, 0, 100}};
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/play", SCE_O_RDONLY, 0);
  if (file < 0) return play;
  char text[32] = {};
  sceIoRead(file, text, sizeof text - 1);
  sceIoClose(file);
  const char* at = text;
  for (uint32_t& value : play.values) {
    value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) value = value * 10 + static_cast<uint32_t>(*at - '0');
    if (*at == ' ') ++at;
  }
  return play;
}

// Watches the shown frame buffer at every vertical blank while the movie plays: for each buffer
// shown, the blanks it stayed.
struct Watch {
  volatile int32_t running;
  uint32_t count;
  uint8_t stays[96];
};

Watch watch;

int watch_thread(SceSize, void*) {
  void* shown = nullptr;
  uint32_t since = 0;
  while (watch.running != 0) {
    sceDisplayWaitVblankStartCB();
    void* address = nullptr;
    int width = 0, format = 0;
    sceDisplayGetFrameBuf(&address, &width, &format, DISPLAY_SET_NOW);
    ++since;
    if (address == shown) continue;
    if (shown != nullptr && watch.count < sizeof watch.stays) {
      watch.stays[watch.count++] = static_cast<uint8_t>(since < 255 ? since : 255);
    }
    shown = address;
    since = 0;
  }
  return 0;
}

// The stays as one word of digits (9 for nine or more).
void stays_text(char* text) {
  for (uint32_t n = 0; n < watch.count; ++n)
    text[n] = static_cast<char>('0' + (watch.stays[n] < 9 ? watch.stays[n] : 9));
  text[watch.count] = 0;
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
  const Play play = disc_play();
  SndSetMixLevel(static_cast<float>(play.values[3]) / 100.0f, 0);
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t vcount = static_cast<uint32_t>(sceDisplayGetVcount());
  watch.running = 1;
  const SceUID watcher = sceKernelCreateThread("watch", watch_thread, 20, 0x1000, 0, nullptr);
  sceKernelStartThread(watcher, 0, nullptr);
  const int requested_before = SndReqCreate(1, 0x100, 1, 0, 0, 1.0f, 0.0f);
  MoviePlay(static_cast<int>(play.values[1]), static_cast<int>(play.values[2]), play.values[0]);
  const int requested_after = SndReqCreate(1, 0x100, 1, 0, 0, 1.0f, 0.0f);
  const int player_ran = SndPlayerIsRunning();
  // The sound player the movie turned on is stopped, so that its thread ends with the program.
  SndPlayerStop();
  watch.running = 0;
  sceKernelWaitThreadEnd(watcher, nullptr);
  sceKernelDeleteThread(watcher);
  const uint32_t blanks = static_cast<uint32_t>(sceDisplayGetVcount()) - vcount;
  char stays[sizeof watch.stays + 1];
  stays_text(stays);
  sdk_game_line("movie-native frames %u heap %d packs %u blanks %u requests %d %d sndp %d stays %s",
                static_cast<unsigned>(GameSysWork.frame_counter),
                static_cast<int>(HeapUsedBlocks(&MainHeap) - used),
                static_cast<unsigned>(FdbRelease(kPackTag, 0)), static_cast<unsigned>(blanks),
                requested_before, requested_after, player_ran, stays);
}
