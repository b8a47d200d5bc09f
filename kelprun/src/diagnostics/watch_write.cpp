/*
 * Logs guest writes that overlap a range named in environment variables. The settings are parsed
 * on first use and cached, so later writes pay one atomic load to reach them; a reset makes the
 * next write parse them again.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "kelprun/dispatch.h"
#include "kelprun/env.h"
#include "kelprun/guest_memory.h"

namespace kelprun {
namespace {

struct WatchSettings {
  bool on = false;
  u32 address = 0;
  u64 length = 0;
};

std::mutex g_watch_mutex;
std::atomic<bool> g_watch_loaded{false};
WatchSettings g_watch;

WatchSettings read_watch_settings() {
  WatchSettings settings;
  const auto address = parse_c_unsigned(env_text("KELPRUN_WATCH_WRITE"));
  // A missing, malformed or over-32-bit address leaves the watch off.
  if (!address || *address > 0xFFFFFFFFu) return settings;
  settings.on = true;
  settings.address = static_cast<u32>(*address);
  settings.length = 4;
  if (const auto size = env_unsigned("KELPRUN_WATCH_WRITE_SIZE"); size && *size != 0) {
    settings.length = *size;
  }
  return settings;
}

// Read once per process (again only after reset_watch_settings), from any thread.
const WatchSettings& watch_settings() {
  if (!g_watch_loaded.load(std::memory_order_acquire)) {
    std::lock_guard lock(g_watch_mutex);
    // Another thread may have loaded the settings while this one waited for the lock. The release
    // store comes after g_watch is filled, so a thread that sees true without locking also sees
    // the values.
    if (!g_watch_loaded.load(std::memory_order_relaxed)) {
      g_watch = read_watch_settings();
      g_watch_loaded.store(true, std::memory_order_release);
    }
  }
  return g_watch;
}

}  // namespace

void reset_watch_settings() {
  std::lock_guard lock(g_watch_mutex);
  g_watch_loaded.store(false, std::memory_order_release);
}

void log_watched_write(u32 address, u64 length, const char* op, u64 old_value, u64 new_value) {
  const WatchSettings& watch = watch_settings();
  if (!watch.on || watch.length == 0) return;
  const u64 m = address & GuestMemory::kAddressMask;
  const u64 w = watch.address & GuestMemory::kAddressMask;
  // Both ranges exclude their end. With masked addresses, a watch on 0x10 to 0x14 catches a 4-byte
  // write at 0x0E but not one at 0x14.
  if (!(m < w + watch.length && w < m + length)) return;
  std::fprintf(stderr,
               "[watch-write] uid=%d name=%s pc=0x%08X op=%s address=0x%08X size=%llu old=0x%llx "
               "new=0x%llx\n",
               current_thread_uid(), current_thread_name(), last_dispatch_pc(), op, address,
               static_cast<unsigned long long>(length), static_cast<unsigned long long>(old_value),
               static_cast<unsigned long long>(new_value));
}

}  // namespace kelprun
