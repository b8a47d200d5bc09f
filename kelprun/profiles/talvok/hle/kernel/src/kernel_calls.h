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
void sceKernelDelayThread(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetThreadCurrentPriority(kelprun::Runtime& runtime, AllegrexContext& ctx);
void change_thread_priority(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelChangeCurrentThreadAttr(kelprun::Runtime& runtime, AllegrexContext& ctx);
void sceKernelGetThreadId(kelprun::Runtime& runtime, AllegrexContext& ctx);

void sceKernelGetSystemTimeLow(kelprun::Runtime& runtime, AllegrexContext& ctx);
void guest_time_seconds(kelprun::Runtime& runtime, AllegrexContext& ctx);
void guest_time_of_day(kelprun::Runtime& runtime, AllegrexContext& ctx);

}  // namespace talvok
