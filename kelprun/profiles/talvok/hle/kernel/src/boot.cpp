/*
 * Replaces the live kernel with a fresh one and brings it to the point where the guest's first
 * thread is running. The order matters: the partition bounds and the interrupt stack come before
 * anything else that allocates, the handlers are installed next, and the main thread is created,
 * started and loaded last. A step that finds no room throws, leaving the new kernel partly built.
 */
#include "talvok/kernel/boot.h"

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::Error;
using kelprun::Runtime;

namespace {

constexpr u32 kPartitionHigh = 0x0A000000;
constexpr u32 kMainPriority = 32;
constexpr u32 kMainStackSize = 0x40000;

void register_return_stubs(Runtime& runtime) {
  runtime.register_function(kThreadReturnAddress, return_from_thread, "psp_thread_return");
  runtime.register_function(kInterruptReturnAddress, return_from_interrupt,
                            "psp_interrupt_return");
  runtime.register_function(kGuestCallReturnAddress, return_from_guest_call,
                            "psp_guest_call_return");
}

}  // namespace

void boot_kernel(Runtime& runtime, u32 image_end, u32 gp, u32 entry, const std::string& argument) {
  kernel() = KernelState{};
  KernelState& k = kernel();
  // Rounds up to 256 in 64 bits, so an address near the top cannot wrap: 0x08912345 gives
  // 0x08912400.
  k.partition.low = static_cast<u32>((static_cast<u64>(image_end) + 255) & ~u64{255});
  k.partition.high = kPartitionHigh;
  k.gp = gp;
  k.main_module_uid = take_uid(k);
  k.main_module_start = 0x08804000;
  k.main_module_end = image_end;
  k.clock_base_100ns = boot_clock_base_100ns();
  register_return_stubs(runtime);

  const u32 interrupt_stack = k.partition.allocate_high(kInterruptStackSize, 256);
  if (interrupt_stack == 0) throw Error("Cannot allocate the interrupt stack");
  k.interrupt_stack_top = interrupt_stack + kInterruptStackSize;

  install_thread_manager(runtime);
  install_kernel_library(runtime);
  install_system_memory(runtime);
  install_misc(runtime);
  install_pools(runtime);
  install_lw_mutexes(runtime);
  kelprun::set_slice_callback(slice_tick, kSliceDispatches);

  const u32 uid = create_thread(runtime, "user_main", entry, kMainPriority, kMainStackSize, 0);
  // create_thread returns either a uid or an error code; error codes have the top bit set.
  if ((uid & 0x80000000u) != 0) throw Error("Cannot allocate the main thread stack");
  GuestThread& main_thread = k.threads.at(static_cast<i32>(uid));

  const u64 length = argument.size();
  // Rounds length + 1, the text with its NUL, up to 256: 255 characters take 256 bytes, 256 take
  // 512.
  const u64 block_size = (length + 256) & ~u64{255};
  const u32 block = block_size <= 0xFFFFFFFFu
                        ? k.partition.allocate_low(static_cast<u32>(block_size), 256)
                        : 0;
  if (block == 0) throw Error("Cannot allocate the main thread argument");
  runtime.memory.copy_in(block, {reinterpret_cast<const u8*>(argument.c_str()), length + 1});

  const u32 started = start_thread(runtime, main_thread, static_cast<u32>(length + 1), block);
  // The block only carries the argument into start_thread, which builds the thread's own copy, so
  // it goes back to the partition on success and failure alike.
  k.partition.free_block(block);
  if (started != 0) throw Error("Cannot allocate the main thread argument");
  load_thread(runtime, runtime.context, main_thread);
}

}  // namespace talvok
