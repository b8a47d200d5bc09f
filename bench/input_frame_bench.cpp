// One frame of the host's input as the game sees it: the keyboard and host-controller polls
// and a peek of five samples, each built from them.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "allocation_counter.h"
#include "kelprun/runtime.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/key_table.h"
#include "talvok/input/keyboard.h"
#include "talvok/pads/pad_library.h"

namespace {

// An XInput pad held at full right with A down.
class HeldPad : public talvok::XInputSource {
 public:
  kelprun::u32 get_state(kelprun::u32 index, talvok::XInputState& out) override {
    if (index != 0) return talvok::kPadNotConnected;
    out.gamepad = {talvok::kA, 0, 0, 32767, 0, 0, 0};
    return talvok::kPadSuccess;
  }
  bool present(kelprun::u32 index) const override { return index == 0; }
};

void BM_OneFrameOfInput(benchmark::State& state) {
  kelprun::Runtime runtime(0x2000000);
  talvok::install_input(runtime);
  talvok::reset_host_input();
  talvok::connect_host_input();
  talvok::host_input_hooks().window_open = [] { return true; };
  talvok::host_input_hooks().window_foreground = [] { return true; };
  talvok::input_hooks().host_window_open = [] { return true; };
  HeldPad pad;
  setenv("TALVOK_NATIVE_PADS", "0", 1);
  talvok::start_pads(talvok::PadBackends{nullptr, &pad, {}});
  talvok::configure_host_controller(nullptr);
  talvok::key_table().set('W', true);
  talvok::poll_host_controller();  // connects
  AllocationCounter allocations;
  for (auto _ : state) {
    talvok::poll_keyboard();
    talvok::copy_keyboard_only();
    talvok::poll_host_controller();
    benchmark::DoNotOptimize(talvok::write_pad_samples(runtime.memory, 0x08BB5DD4, 5));
  }
  allocations.report(state);
  talvok::stop_pads();
  talvok::reset_input_hooks();
  talvok::reset_host_input();
}
BENCHMARK(BM_OneFrameOfInput);

}  // namespace
