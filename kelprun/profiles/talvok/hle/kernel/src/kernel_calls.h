/*
 * Declares the guest-facing calls for threads, synchronisation objects, memory, modules and time,
 * in one signature so that the tables of kernel_install.cpp can hold them as plain function
 * pointers. Arguments come from the guest registers in ctx and results go back the same way, so
 * the C++ return type is void. A name here need not match one guest call: several handlers are
 * registered under two NIDs or two modules.
 */
#pragma once
#include "talvok/kernel/kernel_state.h"

namespace talvok {

// The kernel's host handlers, registered by the install functions under their module
// names and NIDs. Each reads a0-a3, t0, t1 and answers in v0.

void sceKernelCreateThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelStartThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void exit_thread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelExitDeleteThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void thread_exit_status(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelDeleteThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelWaitThreadEnd(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Also registered under the NID of the callback variant, so both calls behave alike.
void sceKernelDelayThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetThreadCurrentPriority(kelprun::Runtime& runtime, AllegrexContext& ctx);
void change_thread_priority(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelChangeCurrentThreadAttr(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Registered in both ThreadManForUser and Kernel_Library, under the same NID.
void sceKernelGetThreadId(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelTerminateThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelTerminateDeleteThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetThreadStackFreeSize(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelSuspendThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelResumeThread(kelprun::Runtime& runtime, AllegrexContext& ctx);

void sceKernelCreateSema(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelDeleteSema(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelSignalSema(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelWaitSema(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelCreateEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelDeleteEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelSetEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelClearEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelWaitEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelPollEventFlag(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Stores name, function and argument under a new uid and answers with that uid.
void sceKernelCreateCallback(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Takes the work area in a0, the name in a1, the attributes in a2 and the first count in a3; the
// work area must cover 32 bytes of guest memory.
void sceKernelCreateLwMutex(kelprun::Runtime& runtime, AllegrexContext& ctx);
void delete_lw_mutex(kelprun::Runtime& runtime, AllegrexContext& ctx);
// a1 is the lock count and a2 the timeout address, which matters only when the caller has to wait.
void lock_lw_mutex(kelprun::Runtime& runtime, AllegrexContext& ctx);
void unlock_lw_mutex(kelprun::Runtime& runtime, AllegrexContext& ctx);

void sceKernelCreateFpl(kelprun::Runtime& runtime, AllegrexContext& ctx);
void allocate_fpl_block(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelCreateVpl(kelprun::Runtime& runtime, AllegrexContext& ctx);
void delete_vpl(kelprun::Runtime& runtime, AllegrexContext& ctx);
void allocate_vpl(kelprun::Runtime& runtime, AllegrexContext& ctx);
void free_vpl(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelAllocPartitionMemory(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelFreePartitionMemory(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetBlockHeadAddr(kelprun::Runtime& runtime, AllegrexContext& ctx);

void sceKernelLoadModule(kelprun::Runtime& runtime, AllegrexContext& ctx);
void start_module(kelprun::Runtime& runtime, AllegrexContext& ctx);  // start_or_stop_module
void stop_module(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelUnloadModule(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetModuleIdByAddress(kelprun::Runtime& runtime, AllegrexContext& ctx);
void main_module_id(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Overlapping ranges copy correctly because the bytes pass through a host buffer. A zero length
// touches no memory, and v0 is the destination either way.
void guest_memcpy(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Only the low byte of a1 is used: 0x1FF fills with 0xFF.
void guest_memset(kelprun::Runtime& runtime, AllegrexContext& ctx);
void record_sdk_version(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelSetCompilerVersion(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Prints the format string as it stands, without expanding its conversions, reading it with a
// limit of 512.
void sceKernelPrintf(kelprun::Runtime& runtime, AllegrexContext& ctx);
// Ends in a recorded runtime error and leaves v0 as it was.
void sceKernelExitGame(kelprun::Runtime& runtime, AllegrexContext& ctx);

void sceKernelGetSystemTimeLow(kelprun::Runtime& runtime, AllegrexContext& ctx);
void guest_time_seconds(kelprun::Runtime& runtime, AllegrexContext& ctx);
void guest_time_of_day(kelprun::Runtime& runtime, AllegrexContext& ctx);

}  // namespace talvok
