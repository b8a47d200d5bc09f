/*
 * Runs the asynchronous read calls: the data is copied when the read is issued, and only its
 * result is held back until a ready time. The descriptor carries the state: pending, then done
 * until a wait or a poll collects it, then idle. descriptor() makes the step out of pending, so
 * both calls look the descriptor up before they test its flags. A thread that waits while the read
 * is pending gets the result stored at once and sleeps, and the done state is skipped.
 */
#include "io_calls.h"
#include "kelprun/runtime.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::i32;

namespace {

// Writes the result as two little-endian words, low first, when the address is aligned and
// its 8 bytes are guest memory; otherwise nothing.
void store_async_result(Runtime& runtime, u32 address, const FileDescriptor& d) {
  if (address % 4 != 0 || !runtime.memory.in_range(address, 8)) return;
  // Widening from a signed value keeps an error negative: 0x800200D3 is stored as low word
  // 0x800200D3 and high word 0xFFFFFFFF.
  const u64 result = static_cast<u64>(d.async_result);
  runtime.memory.store32(address, static_cast<u32>(result));
  runtime.memory.store32(address + 4, static_cast<u32>(result >> 32));
}

// Hands a complete, uncollected result to the caller: the descriptor becomes idle.
void collect(Runtime& runtime, AllegrexContext& ctx, FileDescriptor& d, const char* call) {
  store_async_result(runtime, ctx.a1(), d);
  d.async_done = false;
  io_trace(std::string("[io] ") + call + " async fd " + std::to_string(ctx.a0()) + " -> result " +
           std::to_string(d.async_result));
  ctx.v0() = 0;
}

}  // namespace

void sceIoReadAsync(Runtime& runtime, AllegrexContext& ctx) {
  const u32 number = ctx.a0();
  FileDescriptor* d = idle_descriptor(runtime, ctx, "sceIoReadAsync");
  if (d == nullptr) return;
  const i32 count = static_cast<i32>(ctx.a2());
  const DescriptorRead read = read_descriptor(runtime, number, *d, ctx.a1(), count);
  if (!read.carried_on) return;
  ++disc_state().counters.async_reads;
  d->async_pending = true;
  d->async_waiter = false;
  // The delay follows the count asked for, not the bytes read: a count of 50000 issued at time
  // 1000 is ready at 1500.
  d->async_ready_time = static_cast<i64>(virtual_time() + read_delay(count));
  d->async_result = static_cast<i32>(read.result);
  io_trace("[io] read async fd " + std::to_string(number) + " result " +
           std::to_string(d->async_result) + " ready at " + std::to_string(d->async_ready_time) +
           " us");
  ctx.v0() = 0;
}

void io_wait_async(Runtime& runtime, AllegrexContext& ctx) {
  FileDescriptor* d = descriptor(ctx.a0());
  if (d == nullptr) {
    ctx.v0() = kErrorBadDescriptor;
    return;
  }
  if (in_interrupt()) {
    ctx.v0() = kErrorInInterrupt;
    return;
  }
  ++disc_state().counters.async_waits;
  if (d->async_pending) {
    if (d->async_waiter) {
      runtime.record_error("a second thread waiting on one async operation is not implemented");
      return;
    }
    // With this flag descriptor() goes straight to idle at the ready time, since the result is
    // stored here and nothing is left to collect.
    d->async_waiter = true;
    store_async_result(runtime, ctx.a1(), *d);
    io_trace("[io] wait async fd " + std::to_string(ctx.a0()) + " -> waiting until " +
             std::to_string(d->async_ready_time) + " us");
    delay_thread_until(runtime, ctx, static_cast<u64>(d->async_ready_time), 0);
    return;
  }
  if (d->async_done) {
    collect(runtime, ctx, *d, "wait");
    return;
  }
  ctx.v0() = kErrorNoAsync;
}

void io_poll_async(Runtime& runtime, AllegrexContext& ctx) {
  FileDescriptor* d = descriptor(ctx.a0());
  if (d == nullptr) {
    ctx.v0() = kErrorBadDescriptor;
    return;
  }
  ++disc_state().counters.async_polls;
  if (d->async_pending) {
    // Still running: the result address in a1 is left unwritten.
    ctx.v0() = 1;
    return;
  }
  if (d->async_done) {
    collect(runtime, ctx, *d, "poll");
    return;
  }
  ctx.v0() = kErrorNoAsync;
}

}  // namespace talvok
