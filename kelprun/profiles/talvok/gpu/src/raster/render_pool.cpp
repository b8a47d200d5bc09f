/*
 * Runs one piece of work on the calling thread and on the pool's threads together. hand_out
 * publishes it under the mutex with a new generation number, by which a sleeping thread knows it
 * from the last one. Hand-outs must come one at a time, since they share work_, pending_ and
 * open_.
 */
#include "talvok/gpu/render_pool.h"

#include <algorithm>

#include "kelprun/saturating_numbers.h"

namespace talvok {

RenderPool::~RenderPool() { stop(); }

void RenderPool::start(int count) {
  stop();
  thread_count_ = std::clamp(count, 1, 32);
  // No hand-out runs now, so every new thread starts from this generation, however late it
  // first takes the lock.
  const kelprun::u64 start_generation = generation();
  // Starts at 1 because the caller is the first worker: a count of 4 creates three threads.
  for (int index = 1; index < thread_count_; ++index) {
    threads_.emplace_back([this, index, start_generation] { soft_render_thread(index, start_generation); });
  }
}

void RenderPool::run(const std::function<void()>& work) { hand_out(work, false); }

void RenderPool::share(const std::function<void()>& work) { hand_out(work, true); }

void RenderPool::hand_out(const std::function<void()>& work, bool shared) {
  if (threads_.empty()) {
    work();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    ++generation_;
    shared_ = shared;
    open_ = true;
    // run waits for every thread, so all are counted beforehand; with share, a thread counts
    // itself when it joins.
    pending_ = shared ? 0 : static_cast<int>(threads_.size());
  }
  work_ready_.notify_all();
  work();
  std::unique_lock lock(mutex_);
  open_ = false;
  // work_ points at the caller's function, so returning earlier would leave threads calling a dead
  // object.
  work_done_.wait(lock, [this] { return pending_ == 0; });
  work_ = nullptr;
}

void RenderPool::stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  std::lock_guard lock(mutex_);
  // Lowered after the joins, so that start can be used again.
  stop_ = false;
}

kelprun::u64 RenderPool::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

// The index is only a name for the thread; every thread does the same work.
void RenderPool::soft_render_thread(int /*index*/, kelprun::u64 last_seen) {
  std::unique_lock lock(mutex_);
  while (true) {
    work_ready_.wait(lock, [&] { return stop_ || generation_ != last_seen; });
    if (stop_) return;
    last_seen = generation_;
    if (shared_) {
      if (!open_) continue;  // woke after the caller finished the share
      ++pending_;
    }
    const std::function<void()>* work = work_;
    lock.unlock();
    (*work)();
    lock.lock();
    --pending_;
    if (pending_ == 0) work_done_.notify_one();
  }
}

RenderPool& render_pool() {
  static RenderPool pool;
  return pool;
}

void stop_render_threads() { render_pool().stop(); }

int render_thread_count(unsigned hardware_threads, const char* render_threads_switch) {
  // An unknown hardware count of 0 becomes one thread.
  int count = std::clamp(static_cast<int>(std::min(hardware_threads, 8u)), 1, 8);
  if (render_threads_switch != nullptr && render_threads_switch[0] != '\0') {
    count = std::clamp(kelprun::read_decimal(render_threads_switch), 1, 32);
  }
  return count;
}

}  // namespace talvok
