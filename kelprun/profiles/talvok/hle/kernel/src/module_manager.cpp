/*
 * Loads, starts, stops and unloads modules that the host answers by HLE, so a start has no module
 * code to run. A load reads the file, checks its header and name, reserves memory and files a
 * ModuleRecord under a new uid in the kernel state; start, stop and unload look that record up
 * again by uid. A finished load or unload goes through finish_after_delay, so the calling thread
 * gets its result after a virtual delay. Cases the host does not support are reported through
 * record_error instead of an error code.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "kernel_calls.h"
#include "kernel_records.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/kernel/module_header.h"
#include "talvok/kernel/partition.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::format_hex32;
using kelprun::Runtime;

namespace {

constexpr u32 kPathLimit = 256;
constexpr u32 kOptionSize = 20;
// Offset 16 is read in two ways: a load takes one byte there as the position, a start or stop
// takes the whole word as attributes.
constexpr u32 kOptionPosition = 16;
constexpr u32 kOptionAttributes = 16;
constexpr u32 kStatusSize = 4;
constexpr u64 kRefusalDelay = 500;
constexpr u64 kUnloadDelay = 400;
constexpr u64 kUnknownUnloadDelay = 150;

constexpr u32 kErrorEmptyFile = 0x80020130;
constexpr u32 kErrorPosition2OrNoMemory = 0x800200D9;
constexpr u32 kErrorPosition3Or4 = 0x800200E4;
constexpr u32 kErrorPositionAbove4 = 0x800200D8;
constexpr u32 kErrorOptionSize = 0x800201BC;
constexpr u32 kErrorOptionAttributes = 0x80020001;
constexpr u32 kErrorUnknownModule = 0x8002012E;

// One sceKernelLoadModule: its "[module]" line grows with each step and is written once.
struct LoadCall {
  Runtime& runtime;
  AllegrexContext& ctx;
  std::string path;
  std::string line;

  // Answers the guest with an error code after kRefusalDelay. The caller must return right after,
  // since the wait has already been entered and another thread may be loaded into ctx.
  void refuse(const char* outcome, u32 result) {
    line += outcome;
    line += "\n";
    std::fputs(line.c_str(), stdout);
    finish_after_delay(runtime, ctx, result, kRefusalDelay);
  }
  // Ends a load the host cannot carry out: no result is put in v0, only the reason is recorded.
  void stop(const std::string& reason) {
    line += " -> not implemented\n";
    std::fputs(line.c_str(), stdout);
    runtime.record_error("sceKernelLoadModule \"" + path + "\": " + reason);
  }
};

// Called only for positions from 2 up: 2 has its own code, 3 and 4 share one, and 5 and above get
// the last.
u32 position_error(u32 position) {
  if (position == 2) return kErrorPosition2OrNoMemory;
  return position <= 4 ? kErrorPosition3Or4 : kErrorPositionAbove4;
}

// F / 34 + max(100, F / 100) + 5000 µs for a file of F bytes.
u64 load_time(u64 file_size) { return file_size / 34 + std::max<u64>(100, file_size / 100) + 5000; }

void load_module_file(LoadCall& call, const std::vector<u8>& file, u32 position) {
  const auto header = read_module_header(file);
  if (!header) {
    call.stop("not an encrypted (~PSP) module; real module loading is not implemented");
    return;
  }
  call.line += " name=\"" + header->name + "\"";
  // The name decides before anything is allocated, so a module that is turned away here leaves no
  // block or uid behind.
  if (!module_is_served(header->name)) {
    call.stop("module \"" + header->name +
              "\" is not one this host serves by HLE; real module loading is not implemented");
    return;
  }
  if (header->kernel_mode) {
    call.stop("kernel-mode module");
    return;
  }
  // A size past 32 bits, or one that passes it once rounded, is refused like any size that
  // does not fit, never wrapped to a small one.
  u32 address = 0;
  // A size of 0 skips the allocation, because allocate_partition_block returns 0 for it and that
  // would read as out of memory; the record then keeps address 0.
  if (header->memory_size != 0) {
    address = allocate_partition_block(header->memory_size, position == 1);
    if (address == 0) {
      call.refuse(" -> out of memory", kErrorPosition2OrNoMemory);
      return;
    }
  }
  KernelState& k = kernel();
  const i32 uid = take_uid(k);
  // The cast loses nothing: a size past 32 bits has already failed in the allocation above.
  const u32 size = static_cast<u32>(header->memory_size);
  k.modules.emplace(uid, ModuleRecord{call.path, header->name, address, size, 0, 0});
  call.line += " -> HLE module, uid " + std::to_string(uid) + ", " + format_hex32(size) +
               " bytes at " + format_hex32(address) + "\n";
  std::fputs(call.line.c_str(), stdout);
  finish_after_delay(call.runtime, call.ctx, static_cast<u32>(uid), load_time(file.size()));
}

void start_or_stop_module(Runtime& runtime, AllegrexContext& ctx, bool start) {
  const char* verb = start ? "start" : "stop";
  const std::string call_name = std::string("sceKernel") + (start ? "Start" : "Stop") + "Module";
  const u32 option = ctx.arg(4);
  if (option != 0 && runtime.memory.in_range(option, kOptionSize)) {
    // The size word is checked only for SDK versions from 0x02080000 up. The low half is masked
    // off, so 0x0207FFFF becomes 0x02070000 and skips the check.
    if ((sdk_version() & 0xFFFF0000u) > 0x0207FFFFu && runtime.memory.load32(option) != 20) {
      ctx.v0() = kErrorOptionSize;
      return;
    }
    // Any bit outside 0x00F06000, the complement of this mask, refuses the call.
    if ((runtime.memory.load32(option + kOptionAttributes) & 0xFF0F9FFFu) != 0) {
      ctx.v0() = kErrorOptionAttributes;
      return;
    }
  }
  KernelState& k = kernel();
  const u32 uid = ctx.arg(0);
  ModuleRecord* module = find_record(k.modules, uid);
  if (module != nullptr) {
    const u32 status = ctx.arg(3);
    if (status != 0) {
      if (!runtime.memory.in_range(status, kStatusSize)) {
        runtime.record_error(call_name + " with a bad status pointer");
        return;
      }
      runtime.memory.store32(status, 0);
    }
    ++(start ? module->start_count : module->stop_count);
    const std::string line = std::string("[module] ") + verb + " uid " + std::to_string(uid) +
                             " '" + module->name + "' -> HLE module, nothing to run\n";
    std::fputs(line.c_str(), stdout);
    // A start answers with the module's uid, a stop with 0.
    ctx.v0() = start ? uid : 0;
    return;
  }
  if (static_cast<i32>(uid) == k.main_module_uid) {
    runtime.record_error(call_name + " on the main module is not implemented");
    return;
  }
  const std::string line =
      std::string("[module] ") + verb + " uid " + std::to_string(uid) + " -> unknown module\n";
  std::fputs(line.c_str(), stdout);
  ctx.v0() = kErrorUnknownModule;
}

}  // namespace

void sceKernelLoadModule(Runtime& runtime, AllegrexContext& ctx) {
  const u32 path_address = ctx.arg(0);
  if (path_address == 0 || !runtime.memory.in_range(path_address, 1)) {
    ctx.v0() = kErrorIllegalAddress;
    return;
  }
  LoadCall call{runtime, ctx, runtime.memory.read_string(path_address, kPathLimit), {}};
  const u32 option = ctx.arg(2);
  call.line = "[module] load \"" + call.path + "\" flags=" + format_hex32(ctx.arg(1)) +
              " option=" + format_hex32(option);

  std::string error;
  const auto file = read_through_disc_reader(runtime, call.path, error);
  if (!file) {
    // An empty error is answered as a missing file; otherwise its text becomes the recorded
    // reason.
    if (error.empty()) {
      call.refuse(" -> not found", kErrorNoSuchFile);
    } else {
      call.stop(error);
    }
    return;
  }
  if (file->empty()) {
    call.refuse(" -> empty file", kErrorEmptyFile);
    return;
  }
  // Without an option block the position stays 0, which allocates from the low end; 1 allocates
  // from the top, and higher values are refused below.
  u32 position = 0;
  if (option != 0) {
    if (!runtime.memory.in_range(option, kOptionSize)) {
      call.stop("bad option pointer");
      return;
    }
    position = runtime.memory.load8(option + kOptionPosition);
    call.line += " position=" + std::to_string(position);
    if (position >= 2) {
      call.refuse(" -> invalid position", position_error(position));
      return;
    }
  }
  load_module_file(call, *file, position);
}

void start_module(Runtime& runtime, AllegrexContext& ctx) {
  start_or_stop_module(runtime, ctx, true);
}

void stop_module(Runtime& runtime, AllegrexContext& ctx) {
  start_or_stop_module(runtime, ctx, false);
}

void sceKernelUnloadModule(Runtime& runtime, AllegrexContext& ctx) {
  KernelState& k = kernel();
  const u32 uid = ctx.arg(0);
  const std::string head = "[module] unload uid " + std::to_string(uid);
  if (const ModuleRecord* module = find_record(k.modules, uid)) {
    std::fputs((head + " '" + module->name + "'\n").c_str(), stdout);
    // The record lives in the map, so its address is used before the erase. Address 0 marks a
    // module of size 0 that holds no block.
    if (module->address != 0) k.partition.free_block(module->address);
    k.modules.erase(static_cast<i32>(uid));
    finish_after_delay(runtime, ctx, uid, kUnloadDelay);
    return;
  }
  if (static_cast<i32>(uid) == k.main_module_uid) {
    runtime.record_error("sceKernelUnloadModule on the main module is not implemented");
    return;
  }
  std::fputs((head + " -> unknown module\n").c_str(), stdout);
  finish_after_delay(runtime, ctx, kErrorUnknownModule, kUnknownUnloadDelay);
}

void sceKernelGetModuleIdByAddress(Runtime& runtime, AllegrexContext& ctx) {
  const KernelState& k = kernel();
  const u32 address = ctx.arg(0);
  if (address >= k.main_module_start && address < k.main_module_end) {
    ctx.v0() = static_cast<u32>(k.main_module_uid);
    return;
  }
  runtime.record_error("sceKernelGetModuleIdByAddress outside the main module: " +
                       format_hex32(address));
}

void main_module_id(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(kernel().main_module_uid);
}

}  // namespace talvok
