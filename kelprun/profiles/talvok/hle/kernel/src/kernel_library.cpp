#include "talvok/kernel/kernel_library.h"

#include <cstdio>
#include <vector>

#include "kelprun/runtime.h"
#include "kernel_calls.h"

namespace talvok {

using kelprun::Runtime;

namespace {

constexpr u32 kPrintfLimit = 512;

// Ends the call with the memory's own error for a range outside guest memory before a
// buffer of the guest's length is made (the bounds test throws before anything is written).
void require_range(Runtime& runtime, u32 address, u32 length) {
  if (!runtime.memory.in_range(address, length)) runtime.memory.zero(address, length);
}

}  // namespace

void hle_return_0(Runtime&, AllegrexContext& ctx) { ctx.v0() = 0; }
void hle_return_1(Runtime&, AllegrexContext& ctx) { ctx.v0() = 1; }
void hle_return_2(Runtime&, AllegrexContext& ctx) { ctx.v0() = 2; }

void guest_memcpy(Runtime& runtime, AllegrexContext& ctx) {
  const u32 destination = ctx.arg(0);
  const u32 source = ctx.arg(1);
  const u32 length = ctx.arg(2);
  if (length != 0) {
    require_range(runtime, source, length);
    require_range(runtime, destination, length);
    // Through a buffer, so that overlapping ranges copy as from a temporary.
    std::vector<u8> bytes(length);
    runtime.memory.copy_out(source, bytes);
    runtime.memory.copy_in(destination, bytes);
  }
  ctx.v0() = destination;
}

void guest_memset(Runtime& runtime, AllegrexContext& ctx) {
  const u32 destination = ctx.arg(0);
  const u32 length = ctx.arg(2);
  const u8 value = static_cast<u8>(ctx.arg(1));
  if (length != 0) {
    require_range(runtime, destination, length);
    runtime.memory.copy_in(destination, std::vector<u8>(length, value));
  }
  ctx.v0() = destination;
}

void record_sdk_version(Runtime&, AllegrexContext& ctx) {
  kernel().sdk_version = ctx.arg(0);
  ctx.v0() = 0;
}

void sceKernelSetCompilerVersion(Runtime&, AllegrexContext& ctx) {
  kernel().compiler_version = ctx.arg(0);
  ctx.v0() = 0;
}

void sceKernelPrintf(Runtime& runtime, AllegrexContext& ctx) {
  const std::string text = runtime.memory.read_string(ctx.arg(0), kPrintfLimit);
  std::fputs(("[guest printf] " + text).c_str(), stderr);
  ctx.v0() = 0;
}

void sceKernelExitGame(Runtime& runtime, AllegrexContext&) {
  runtime.record_error("Guest called sceKernelExitGame");
}

}  // namespace talvok
