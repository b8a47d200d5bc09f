#pragma once
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "kelprun/types.h"

// The enlarged textures of the run: each picture is enlarged once per factor and kept in a
// least-recently-used cache of at most 256 MiB, keyed by a hash of its size, factor and pixels;
// a large picture is enlarged in bands of rows at once.
namespace talvok {

using kelprun::u32;
using kelprun::u64;

struct UpscaleStats {
  u64 upscales = 0;
  u64 cache_hits = 0;
  u64 upscale_time = 0;  // nanoseconds spent enlarging
  u64 cached_bytes = 0;
};

using UpscaledPicture = std::shared_ptr<const std::vector<u32>>;

inline constexpr u64 kUpscaleCacheBytes = 256ull << 20;

// The width x height pixels (red in the low byte, as the texture decoder makes them) enlarged
// factor times, same byte order; empty for no pixels, a factor below 2, a side of 1 or less, or
// an enlarged side above 2048. Thread-safe.
UpscaledPicture upscale_texture(const u32* pixels, int width, int height, int factor);
UpscaleStats upscale_stats();

// The bands a picture is enlarged in: one for fewer than 16,384 pixels, else one per hardware
// thread (1 to 8), each ceil(height / threads) rows and at least 16.
struct UpscaleBands {
  int count = 1;
  int rows = 0;
};
UpscaleBands upscale_bands(int width, int height, unsigned hardware_threads);

// Runs band(0) to band(count - 1), each once and possibly at the same time, and returns when all
// are done. Installed by the GPU layer with its render threads; used only on the thread that
// owns them (elsewhere the bands run one after another on the caller).
using UpscaleBandRunner = std::function<void(int count, const std::function<void(int)>& band)>;
void set_upscale_band_runner(UpscaleBandRunner runner, std::thread::id owner, unsigned hardware_threads);

// Empties the cache and zeroes the statistics (tests).
void reset_upscale_service_for_tests();

}  // namespace talvok
