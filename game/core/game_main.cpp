#include "core/game_main.h"

#include "sdk/thread.h"

namespace {

constexpr int kMainThreadPriority = 17;
constexpr int kMainThreadStackSize = 0x40000;
constexpr SceUInt kMainThreadAttributes = 0x4000;  // the thread may use the vector unit

// What the Main thread receives: GameMain's own arguments.
struct MainArguments {
  SceSize argc;
  void* argv;
};
static_assert(sizeof(MainArguments) == 8);

}  // namespace

extern "C" int GameMain(SceSize argc, void* argv) {
  MainArguments arguments{argc, argv};
  SceUID thread = sceKernelCreateThread("Main", MainThread, kMainThreadPriority,
                                        kMainThreadStackSize, kMainThreadAttributes, nullptr);
  if (thread <= 0) return 0;
  sceKernelStartThread(thread, sizeof arguments, &arguments);
  sceKernelWaitThreadEnd(thread, nullptr);
  return 0;
}

// The game's start-up and state loop come here; until then the thread ends at once.
extern "C" int MainThread(SceSize, void*) { return 0; }
