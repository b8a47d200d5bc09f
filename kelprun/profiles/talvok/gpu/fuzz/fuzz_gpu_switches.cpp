// The frame end's switch parsers on any text: pokes, memory dumps, frame schedules and numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/soft_raster_state.h"

// Runs each switch parser over the same raw text and traps when a result breaks its bounds: a poke
// offset of 8192 or more, a zero schedule step, a number outside the limits passed in. Dump and
// render-frame results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const talvok::FighterPoke& poke : talvok::parse_fighter_pokes(text)) {
    if (poke.offset >= 8192) __builtin_trap();
  }
  talvok::parse_memory_dumps(text);
  if (const auto schedule = talvok::parse_frame_schedule(text)) {
    if (schedule->step == 0) __builtin_trap();
    schedule->contains(schedule->first);
  }
  talvok::parse_render_frames(text);
  const float f = talvok::switch_float(text, -6, 6, 1.4f);
  // Negated so that NaN, which fails both comparisons, traps too.
  if (!(f >= -6 && f <= 6)) __builtin_trap();
  const int i = talvok::switch_integer(text, 1, 300, 3);
  if (i < 1 || i > 300) __builtin_trap();
  return 0;
}
