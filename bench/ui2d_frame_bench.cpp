// A menu frame of the 2D layer recompiled: three 16-part layouts with running tracks, a
// laid-out text of 400 glyphs and a text-manager box of 200 characters, each frame updated,
// drawn by the three passes into a display list and reset (one guest call a frame); beside it,
// when the build found qemu-mipsel, the same frame under qemu
// (game/ui2d/tests/guest/ui2d_bench_program.cpp). A frame's budget at 30 frames a second is
// 33.367 ms.
#include <benchmark/benchmark.h>

#include "kelprun/hle.h"
#include "ui2d_qemu_frames.h"
#include "ui2d_text_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kIoOpen = 0x109F50BC;

void BM_MenuFrameRecompiled(benchmark::State& state) {
  ui2d_test::TextGuest guest;
  // The font's pages are not on this disc: its glyphs bind an empty slot.
  kelprun::register_hle(guest.guest().runtime(), "IoFileMgrForUser", kIoOpen,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0x80010002;
                        });
  if (static_cast<int32_t>(guest.call(symbols::sym_ui2d_bench_setup, {})) < 0) state.SkipWithError("no text box");
  // A frame that drew nothing would time an empty pass.
  if (guest.call(symbols::sym_ui2d_bench_frame, {}) < 1000) state.SkipWithError("the frame drew too little");
  for (auto _ : state) benchmark::DoNotOptimize(guest.call(symbols::sym_ui2d_bench_frame, {}));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MenuFrameRecompiled)->Unit(benchmark::kMicrosecond);

#ifdef UI2D_LINUX_ELF
void BM_MenuFrameQemu(benchmark::State& state) { ui2d_bench::time_qemu_frames(state, ui2d_test::kMenuScene); }
BENCHMARK(BM_MenuFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
