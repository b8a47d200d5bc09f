#include "kernel_calls.h"
#include "talvok/kernel/threads.h"

namespace talvok {

// The record is only looked up (the drive-callback registration checks a uid with it):
// this kernel never runs a callback.
void sceKernelCreateCallback(kelprun::Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  KernelCallback callback;
  callback.name = guest_name(runtime, ctx.arg(0));
  callback.function = ctx.arg(1);
  callback.argument = ctx.arg(2);
  const i32 uid = take_uid(k);
  k.callbacks.emplace(uid, std::move(callback));
  ctx.v0() = static_cast<u32>(uid);
}

}  // namespace talvok
