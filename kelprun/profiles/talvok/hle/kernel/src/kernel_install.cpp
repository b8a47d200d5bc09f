#include <span>

#include "kelprun/hle.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/interrupts.h"
#include "kernel_calls.h"

namespace talvok {

using kelprun::Runtime;

namespace {

using Handler = void (*)(Runtime&, AllegrexContext&);

struct Registration {
  const char* module;
  u32 nid;
  Handler handler;
};

constexpr const char* kThreadMan = "ThreadManForUser";
constexpr const char* kKernelLibrary = "Kernel_Library";
constexpr const char* kUtils = "UtilsForUser";

constexpr Registration kThreadManager[] = {
    {kThreadMan, 0x446D8DE6, sceKernelCreateThread},
    {kThreadMan, 0xF475845D, sceKernelStartThread},
    {kThreadMan, 0xAA73C935, exit_thread},
    {kThreadMan, 0x809CE29B, sceKernelExitDeleteThread},
    {kThreadMan, 0x3B183E26, thread_exit_status},
    {kThreadMan, 0x9FA03CD3, sceKernelDeleteThread},
    {kThreadMan, 0x278C0DF5, sceKernelWaitThreadEnd},
    {kThreadMan, 0xCEADEB47, sceKernelDelayThread},
    {kThreadMan, 0x68DA9E36, sceKernelDelayThread},  // the callback variant: no callback runs
    {kThreadMan, 0x94AA61EE, sceKernelGetThreadCurrentPriority},
    {kThreadMan, 0x71BC9871, change_thread_priority},
    {kThreadMan, 0xEA748E31, sceKernelChangeCurrentThreadAttr},
    {kThreadMan, 0x369ED59D, sceKernelGetSystemTimeLow},
};

constexpr Registration kKernelLibraryCalls[] = {
    {kKernelLibrary, 0x293B45B8, sceKernelGetThreadId},
    {kKernelLibrary, 0x092968F4, suspend_interrupts},
    {kKernelLibrary, 0x5F10D406, resume_interrupts},
};

constexpr Registration kMisc[] = {
    {kUtils, 0x91E4F6A7, sceKernelGetSystemTimeLow},
    {kUtils, 0x27CC57F0, guest_time_seconds},
    {kUtils, 0x71EC4271, guest_time_of_day},
};

void install(Runtime& runtime, std::span<const Registration> table) {
  for (const Registration& entry : table) {
    kelprun::register_hle(runtime, entry.module, entry.nid, entry.handler);
  }
}

}  // namespace

void install_thread_manager(Runtime& runtime) { install(runtime, kThreadManager); }
void install_kernel_library(Runtime& runtime) { install(runtime, kKernelLibraryCalls); }
void install_misc(Runtime& runtime) { install(runtime, kMisc); }

}  // namespace talvok
