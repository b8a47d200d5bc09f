/*
 * Starts small helper threads and keeps them asleep in a way that lets the kernel run their
 * callbacks.
 */
#include "core/platform/platform.h"
#include "sdk/thread.h"

namespace {

constexpr int kHelperStack = 0x800;
constexpr SceUInt kHelperAttributes = 0x200000;
constexpr SceUInt kCallbackSleep = 32000;

}  // namespace

extern "C" {

void StartHelperThread(const char* name, int (*entry)(SceSize args, void* argp)) {
  // One less is more urgent, so the helper can interrupt its busy creator.
  const SceUID thread = sceKernelCreateThread(name, entry, sceKernelGetThreadCurrentPriority() - 1,
                                              kHelperStack, kHelperAttributes, nullptr);
  if (thread > 0) sceKernelStartThread(thread, 0, nullptr);
}

void SleepForCallbacks(void) {
  // A plain delay, without CB, would not let callbacks run.
  for (;;) sceKernelDelayThreadCB(kCallbackSleep);
}

}  // extern "C"
