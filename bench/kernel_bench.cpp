// The guest kernel's scheduling paths: a thread switch, a delay/wake cycle and an idle
// time slice, each beside extra threads that the scheduler's choice must not walk.
#include <benchmark/benchmark.h>

#include "kelprun/runtime.h"
#include "support/booted_kernel.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/threads.h"

namespace {

using talvok::i32;
using talvok::u32;

constexpr u32 kEntry = test_support::kBootLoadBase;

// A booted kernel (user_main running at priority 32) with `ready` extra threads of low
// urgency in the ready queue and `waiting` extra threads that wait without a deadline.
class BenchKernel {
 public:
  BenchKernel(i32 ready, i32 waiting) : rt(0x2000000) {
    test_support::boot_test_kernel(rt);
    for (i32 i = 0; i < ready; ++i) {
      talvok::start_thread(rt, thread(new_thread(100)), 0, 0);
    }
    for (i32 i = 0; i < waiting; ++i) park(thread(new_thread(100)), 1000 + static_cast<u32>(i));
  }
  ~BenchKernel() { test_support::end_test_kernel(); }

  i32 new_thread(i32 priority) {
    return static_cast<i32>(talvok::create_thread(rt, "t", kEntry, priority, 0x1000, 0));
  }
  talvok::GuestThread& thread(i32 uid) { return talvok::kernel().threads.at(uid); }
  // A dormant thread made to wait on an hle id, as if it had run and blocked.
  static void park(talvok::GuestThread& thread, u32 id) {
    thread.state = talvok::ThreadState::waiting;
    thread.wait.type = talvok::WaitType::hle;
    thread.wait.id = id;
  }

  kelprun::Runtime rt;
};

// A wake of a more urgent thread and the switch to it, then its wait and the switch
// back: two switches (save, choice, load) per iteration.
void BM_ThreadSwitch(benchmark::State& state) {
  BenchKernel k(static_cast<i32>(state.range(0)), 0);
  const i32 urgent = k.new_thread(20);
  BenchKernel::park(k.thread(urgent), 1);
  for (auto _ : state) {
    talvok::wake_hle_waiter(k.rt, urgent, 1, 0);
    talvok::yield_thread(k.rt, k.rt.context);
    talvok::wait_hle(k.rt, k.rt.context, 1);
  }
  if (talvok::current_thread_id() != 257 || k.rt.stopped()) state.SkipWithError("wrong thread");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ThreadSwitch)->Arg(0)->Arg(16)->Arg(256);

// The only runnable thread delays 100 µs: the clock jumps to its deadline and it wakes.
void BM_DelayWakeCycle(benchmark::State& state) {
  BenchKernel k(0, static_cast<i32>(state.range(0)));
  for (auto _ : state) {
    talvok::delay_thread_until(k.rt, k.rt.context, talvok::kernel().virtual_time_us + 100, 0);
  }
  if (talvok::current_thread_id() != 257 || k.rt.stopped()) state.SkipWithError("wrong thread");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DelayWakeCycle)->Arg(0)->Arg(16)->Arg(256);

// The time slice when the running thread keeps the processor.
void BM_SliceTick(benchmark::State& state) {
  BenchKernel k(static_cast<i32>(state.range(0)), 0);
  for (auto _ : state) talvok::slice_tick(k.rt, k.rt.context);
  if (talvok::current_thread_id() != 257) state.SkipWithError("wrong thread");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SliceTick)->Arg(0)->Arg(16)->Arg(256);

}  // namespace
