/*
 * Connects guest system calls to their host handlers. Constant tables pair a module name and NID
 * with a function, and install passes each row to kelprun::register_hle. The tables are grouped by
 * feature and not strictly by module, so the calls of ThreadManForUser and Kernel_Library are
 * spread over several of them, and a group is registered only through its own install function.
 * Nothing here keeps state; the runtime passed in receives the registrations.
 */
#include <span>

#include "kelprun/hle.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/kernel_library.h"
#include "kernel_calls.h"

namespace talvok {

using kelprun::Runtime;

namespace {

using Handler = void (*)(Runtime&, AllegrexContext&);

// One row: module and NID together identify a guest call. The NID alone is not enough of a key in
// these tables, as 0x293B45B8 appears under two modules.
struct Registration {
  const char* module;
  u32 nid;
  Handler handler;
};

// Shared by all rows of a module, so that tables which split a module cannot differ in its
// spelling.
constexpr const char* kThreadMan = "ThreadManForUser";
constexpr const char* kKernelLibrary = "Kernel_Library";
constexpr const char* kUtils = "UtilsForUser";
constexpr const char* kSysMem = "SysMemUserForUser";
constexpr const char* kModuleMgr = "ModuleMgrForUser";
constexpr const char* kLoadExec = "LoadExecForUser";
constexpr const char* kStdio = "StdioForUser";
constexpr const char* kSuspend = "sceSuspendForUser";

// Two NIDs may share a handler, as the delay and semaphore waits do with their callback variants,
// since no callback has to run during the wait.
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
    {kThreadMan, 0xD6DA4BA1, sceKernelCreateSema},
    {kThreadMan, 0x28B6489C, sceKernelDeleteSema},
    {kThreadMan, 0x3F53E640, sceKernelSignalSema},
    {kThreadMan, 0x4E3A1105, sceKernelWaitSema},
    {kThreadMan, 0x6D212BAC, sceKernelWaitSema},  // the callback variant: no callback runs
    {kThreadMan, 0x55C20A00, sceKernelCreateEventFlag},
    {kThreadMan, 0xEF9E4C70, sceKernelDeleteEventFlag},
    {kThreadMan, 0x1FB15A32, sceKernelSetEventFlag},
    {kThreadMan, 0x812346E4, sceKernelClearEventFlag},
    {kThreadMan, 0x402FCF22, sceKernelWaitEventFlag},
    {kThreadMan, 0x30FD48F0, sceKernelPollEventFlag},
    {kThreadMan, 0xE81CAF8F, sceKernelCreateCallback},
    {kThreadMan, 0x349D6D6C, hle_return_0},  // the callback check: no callback ever runs
    {kThreadMan, 0x369ED59D, sceKernelGetSystemTimeLow},
    {kThreadMan, 0x293B45B8, sceKernelGetThreadId},
    {kThreadMan, 0x616403BA, sceKernelTerminateThread},
    {kThreadMan, 0x383F7BCC, sceKernelTerminateDeleteThread},
    {kThreadMan, 0xD13BDE95, sceKernelGetThreadStackFreeSize},
    {kThreadMan, 0x9944F31F, sceKernelSuspendThread},
    {kThreadMan, 0x75156E8F, sceKernelResumeThread},
};

// suspend_interrupts and resume_interrupts come from interrupts.cpp and work as a pair: the flag
// answered by the first is the argument of the second.
constexpr Registration kKernelLibraryCalls[] = {
    {kKernelLibrary, 0x293B45B8, sceKernelGetThreadId},
    {kKernelLibrary, 0x092968F4, suspend_interrupts},
    {kKernelLibrary, 0x5F10D406, resume_interrupts},
    {kKernelLibrary, 0x1839852A, guest_memcpy},
    {kKernelLibrary, 0xA089ECA4, guest_memset},
};

// The two version calls only store their argument in the kernel state and answer 0.
constexpr Registration kSystemMemory[] = {
    {kSysMem, 0x35669D4C, record_sdk_version},
    {kSysMem, 0xF77D77CB, sceKernelSetCompilerVersion},
    {kSysMem, 0x237DBD4F, sceKernelAllocPartitionMemory},
    {kSysMem, 0xB6D61D02, sceKernelFreePartitionMemory},
    {kSysMem, 0x9D9A5BA1, sceKernelGetBlockHeadAddr},
    {kSysMem, 0x13A5ABEF, sceKernelPrintf},
};

// Rows with hle_return_0, hle_return_1 or hle_return_2 give a fixed answer in v0 and change
// nothing else, so the guest sees a constant without any host work behind it.
constexpr Registration kMisc[] = {
    {kLoadExec, 0x4AC57943, hle_return_0},  // the exit callback is never run
    {kModuleMgr, 0xD8B73127, sceKernelGetModuleIdByAddress},
    {kModuleMgr, 0xF0A26395, main_module_id},
    {kModuleMgr, 0x977DE386, sceKernelLoadModule},
    {kModuleMgr, 0x50F0C1EC, start_module},
    {kModuleMgr, 0xD1FF982A, stop_module},
    {kModuleMgr, 0x2E0911AA, sceKernelUnloadModule},
    {kLoadExec, 0x05572A5F, sceKernelExitGame},
    {kUtils, 0x34B9FA9E, hle_return_0},
    {kUtils, 0x3EE30821, hle_return_0},
    {kUtils, 0x79D1C3FA, hle_return_0},
    {kUtils, 0xB435DEC5, hle_return_0},
    {kUtils, 0x37FB5C42, hle_return_0},
    {kUtils, 0x91E4F6A7, sceKernelGetSystemTimeLow},
    {kUtils, 0x27CC57F0, guest_time_seconds},
    {kUtils, 0x71EC4271, guest_time_of_day},
    {kStdio, 0x172D316E, hle_return_0},  // the stream ids: in 0, out 1, error 2
    {kStdio, 0xA6BAB2E9, hle_return_1},
    {kStdio, 0xF78BA90A, hle_return_2},
    {kSuspend, 0x090CCB3F, hle_return_0},
    {kSuspend, 0xEADB1BD7, hle_return_0},
    {kSuspend, 0x3AEE7261, hle_return_0},
};

// These rows belong to ThreadManForUser too, but install_thread_manager does not register them.
constexpr Registration kPools[] = {
    {kThreadMan, 0xC07BB470, sceKernelCreateFpl},
    {kThreadMan, 0xE7282CB6, allocate_fpl_block},
    {kThreadMan, 0x56C039B5, sceKernelCreateVpl},
    {kThreadMan, 0x89B3D48C, delete_vpl},
    {kThreadMan, 0xBED27435, allocate_vpl},
    {kThreadMan, 0xB736E9FF, free_vpl},
};

// Create and delete sit in ThreadManForUser, lock and unlock in Kernel_Library. The tables of
// those two modules hold neither half, so the mutex calls depend on install_lw_mutexes.
constexpr Registration kLwMutexes[] = {
    {kThreadMan, 0x19CFF145, sceKernelCreateLwMutex},
    {kThreadMan, 0x60107536, delete_lw_mutex},
    {kKernelLibrary, 0xBEA46419, lock_lw_mutex},
    {kKernelLibrary, 0x15B6446B, unlock_lw_mutex},
};

// The span lets one loop serve tables of different lengths. Rows are registered in table order.
void install(Runtime& runtime, std::span<const Registration> table) {
  for (const Registration& entry : table) {
    kelprun::register_hle(runtime, entry.module, entry.nid, entry.handler);
  }
}

}  // namespace

void install_thread_manager(Runtime& runtime) { install(runtime, kThreadManager); }
void install_kernel_library(Runtime& runtime) { install(runtime, kKernelLibraryCalls); }
void install_system_memory(Runtime& runtime) { install(runtime, kSystemMemory); }
void install_misc(Runtime& runtime) { install(runtime, kMisc); }
void install_pools(Runtime& runtime) { install(runtime, kPools); }
void install_lw_mutexes(Runtime& runtime) { install(runtime, kLwMutexes); }

}  // namespace talvok
