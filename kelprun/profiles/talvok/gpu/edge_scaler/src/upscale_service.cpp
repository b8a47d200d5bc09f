/*
 * Enlarges textures with edge_scale and keeps the results in one process-wide cache bounded by
 * bytes. upscale_texture hashes the picture, returns a cached result if there is one, and
 * otherwise enlarges band by band, stores the result and evicts from the old end. The mutex guards
 * the cache, its statistics and the runner settings, but is not held while pixels are enlarged, so
 * two threads may work on the same picture at once. The installed runner serves only calls made on
 * its owner thread.
 */
#include "talvok/edge_scaler/upscale_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "kelprun/env.h"
#include "talvok/edge_scaler/edge_scale.h"

namespace talvok {

namespace {

constexpr u64 kPrime = 0x100000001B3;

struct CacheEntry {
  u64 key;
  UpscaledPicture picture;
};

// by_key holds iterators into recent, so an entry must enter and leave both together.
// stats.cached_bytes is the sum of the pixel bytes of the entries in recent.
struct UpscaleCache {
  std::mutex mutex;
  std::list<CacheEntry> recent;  // most recently used first
  std::unordered_map<u64, std::list<CacheEntry>::iterator> by_key;
  UpscaleStats stats;
  UpscaleBandRunner runner;
  std::thread::id owner;
  unsigned hardware_threads = std::thread::hardware_concurrency();
  std::optional<bool> log;
};

UpscaleCache& cache() {
  static UpscaleCache c;
  return c;
}

// Width, height and factor take separate bit ranges of the starting value, so equal pixels read as
// 16 x 32 and as 32 x 16 start from different values. Each pixel is then mixed in by xor and
// multiply, which makes their order count.
u64 picture_key(const u32* pixels, int width, int height, int factor) {
  u64 key = (static_cast<u64>(width) | (static_cast<u64>(height) | static_cast<u64>(factor) << 20) << 20) ^
            0x14650FB0739D0383ull;
  key *= kPrime;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) key = (key ^ pixels[i]) * kPrime;
  return key;
}

// Its own inverse: 0x11223344 becomes 0x11443322 and back again, so one function serves before and
// after edge_scale.
u32 swap_red_blue(u32 p) { return (p & 0xFF00FF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); }

// Enlarges one picture, its bands on the render threads when this thread owns them.
std::vector<u32> upscale_rows_parallel(const u32* pixels, int width, int height, int factor) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<u32> source(count);
  std::transform(pixels, pixels + count, source.begin(), swap_red_blue);
  std::vector<u32> out(count * static_cast<std::size_t>(factor * factor));
  UpscaleCache& c = cache();
  UpscaleBandRunner runner;
  unsigned threads = 1;
  {
    const std::lock_guard lock(c.mutex);
    // The runner is copied out so that it runs without the lock; holding it would block other
    // threads' lookups for the whole enlargement.
    if (c.runner && std::this_thread::get_id() == c.owner) runner = c.runner;
    threads = c.hardware_threads;
  }
  const UpscaleBands bands = upscale_bands(width, height, threads);
  const auto band = [&](int index) {
    const int first = index * bands.rows;
    edge_scale(factor, source.data(), out.data(), width, height, EdgeFormat::argb, EdgeConfig{}, first,
               std::min(first + bands.rows, height));
  };
  if (runner && bands.count > 1) {
    // The runner must return only after its last band is done: band refers to locals of this call,
    // and out is read straight afterwards.
    runner(bands.count, band);
  } else {
    for (int i = 0; i < bands.count; ++i) band(i);
  }
  std::transform(out.begin(), out.end(), out.begin(), swap_red_blue);
  return out;
}

bool log_on(UpscaleCache& c) {
  const std::lock_guard lock(c.mutex);
  if (!c.log) c.log = kelprun::env_text("TALVOK_UPSCALE_LOG").starts_with('1');
  return *c.log;
}

}  // namespace

UpscaleBands upscale_bands(int width, int height, unsigned hardware_threads) {
  const int threads = static_cast<long long>(width) * height < 16384
                          ? 1
                          : std::clamp(static_cast<int>(hardware_threads), 1, 8);
  // Both divisions round up, so the bands reach the last row. 40 rows on 8 threads would give 5
  // rows a band; the minimum raises that to 16, and (40 + 15) / 16 makes 3 bands, the last of 8
  // rows.
  const int rows = std::max((height + threads - 1) / threads, 16);
  return {(height + rows - 1) / rows, rows};
}

UpscaledPicture upscale_texture(const u32* pixels, int width, int height, int factor) {
  if (pixels == nullptr || factor <= 1 || width <= 1 || height <= 1 || width * factor > 2048 ||
      height * factor > 2048) {
    return {};
  }
  UpscaleCache& c = cache();
  const u64 key = picture_key(pixels, width, height, factor);
  {
    const std::lock_guard lock(c.mutex);
    if (const auto found = c.by_key.find(key); found != c.by_key.end()) {
      // splice moves the node without copying it, so the iterator in by_key stays valid.
      c.recent.splice(c.recent.begin(), c.recent, found->second);
      ++c.stats.cache_hits;
      return found->second->picture;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  auto picture = std::make_shared<const std::vector<u32>>(upscale_rows_parallel(pixels, width, height, factor));
  const u64 spent = static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  // log_on locks the same non-recursive mutex, so this must come before the lock below.
  if (log_on(c)) {
    std::printf("[upscale] %dx%d at %dx: %.2f ms\n", width, height, factor, static_cast<double>(spent) / 1e6);
  }
  const std::lock_guard lock(c.mutex);
  ++c.stats.upscales;
  c.stats.upscale_time += spent;
  const u64 bytes = picture->size() * sizeof(u32);
  // Looked up again because another thread may have stored this key while the lock was free; a
  // second entry would count its bytes twice.
  if (bytes <= kUpscaleCacheBytes && !c.by_key.contains(key)) {
    c.recent.push_front({key, picture});
    c.by_key[key] = c.recent.begin();
    c.stats.cached_bytes += bytes;
    while (c.stats.cached_bytes > kUpscaleCacheBytes && !c.recent.empty()) {
      const CacheEntry& last = c.recent.back();
      c.stats.cached_bytes -= last.picture->size() * sizeof(u32);
      // The key is read from the list node, so the map entry has to go before pop_back destroys
      // it.
      c.by_key.erase(last.key);
      c.recent.pop_back();
    }
  }
  return picture;
}

UpscaleStats upscale_stats() {
  UpscaleCache& c = cache();
  const std::lock_guard lock(c.mutex);
  return c.stats;
}

void set_upscale_band_runner(UpscaleBandRunner runner, std::thread::id owner, unsigned hardware_threads) {
  UpscaleCache& c = cache();
  const std::lock_guard lock(c.mutex);
  c.runner = std::move(runner);
  c.owner = owner;
  c.hardware_threads = hardware_threads;
}

void reset_upscale_service_for_tests() {
  UpscaleCache& c = cache();
  const std::lock_guard lock(c.mutex);
  c.recent.clear();
  c.by_key.clear();
  c.stats = UpscaleStats{};
  c.runner = nullptr;
  c.owner = std::thread::id{};
  c.hardware_threads = std::thread::hardware_concurrency();
  c.log.reset();
}

}  // namespace talvok
