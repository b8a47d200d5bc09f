/*
 * Splits a row range into chunks that the render pool's threads take from a shared counter, or
 * runs it whole on the caller.
 */
#include <atomic>

#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/render_pool.h"

namespace talvok {

namespace {

bool& mesh_threads_record() {
  static bool on = true;
  return on;
}

}  // namespace

bool mesh_threads_on() { return mesh_threads_record(); }
void set_mesh_threads(bool on) { mesh_threads_record() = on; }

void run_mesh_rows(u64 first, u64 end, u64 chunk, const std::function<void(u64, u64, u64)>& rows) {
  if (first >= end) return;
  // A range that fits in one chunk gains nothing from the pool, and a chunk of 0 could not be
  // counted through.
  if (chunk == 0 || !mesh_threads_on() || chunk >= end - first || render_pool().thread_count() < 2) {
    rows(0, first, end);
    return;
  }
  // One pointer captured, so that the hand-out's function object allocates nothing.
  struct Job {
    u64 first, end, chunk, chunks;
    const std::function<void(u64, u64, u64)>& rows;
    std::atomic<u64> next{0};
  } job{first, end, chunk, mesh_row_chunks(first, end, chunk), rows};
  render_pool().run([j = &job] {
    // Relaxed order is enough: fetch_add alone gives each chunk number out once.
    for (u64 c = j->next.fetch_add(1, std::memory_order_relaxed); c < j->chunks;
         c = j->next.fetch_add(1, std::memory_order_relaxed)) {
      // Rows 10 to 35 in chunks of 10: chunk 2 begins at 30 and is cut at 35.
      const u64 begin = j->first + c * j->chunk;
      j->rows(c, begin, std::min(begin + j->chunk, j->end));
    }
  });
}

}  // namespace talvok
