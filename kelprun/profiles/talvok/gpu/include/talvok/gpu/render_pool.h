#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The software rasterizer's render threads: count - 1 threads that wait for a hand-out, and the
// calling (emulation) thread, which draws too. A hand-out (run) publishes a new generation under
// the mutex; every thread runs the work once for it and the caller waits until all have
// finished. The work itself hands out bands (through an atomic counter of its own), so no lock
// is held while drawing.
class RenderPool {
 public:
  RenderPool() = default;
  ~RenderPool();
  RenderPool(const RenderPool&) = delete;
  RenderPool& operator=(const RenderPool&) = delete;

  // Starts count - 1 threads, count clamped to 1 to 32, after stopping any running ones.
  void start(int count);
  // Runs work on every render thread and on this thread; returns when all have finished it.
  // Only one thread (the emulation thread) calls run, share, start and stop.
  void run(const std::function<void()>& work);
  // For work that hands out its own pieces, any thread taking any number of them: runs it on
  // this thread and on the render threads that wake while this thread is still at it, and
  // returns when this thread's call and every joined thread's have returned. A thread that wakes
  // later skips the hand-out, so a busy machine's slow wake-ups never hold the caller.
  void share(const std::function<void()>& work);
  // Stops and joins every thread; the pool is empty and may be started again.
  void stop();

  // The render thread count including the calling thread, as last started (1 before any start).
  int thread_count() const { return thread_count_; }
  std::size_t running_threads() const { return threads_.size(); }
  kelprun::u64 generation() const;

 private:
  void soft_render_thread(int index, kelprun::u64 last_seen);
  void hand_out(const std::function<void()>& work, bool shared);

  std::vector<std::thread> threads_;
  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  kelprun::u64 generation_ = 0;  // hand-outs published; never reset
  int pending_ = 0;              // render threads that have not finished the current generation
  bool shared_ = false;          // the current generation is a share: threads join while open_
  bool open_ = false;
  bool stop_ = false;
  int thread_count_ = 1;
  const std::function<void()>* work_ = nullptr;
};

// The process's one pool (emulation thread only).
RenderPool& render_pool();
void stop_render_threads();

// The start-up count: the hardware threads, 1 when below 2, at most 8; a non-empty
// TALVOK_RENDER_THREADS value replaces it, read as a saturating decimal and clamped to 1 to 32.
int render_thread_count(unsigned hardware_threads, const char* render_threads_switch);

}  // namespace talvok
