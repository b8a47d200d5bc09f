/*
 * Hands frames from a producer to a thread that writes them to a descriptor, so that a slow reader
 * holds the producer back only once the queue is full. The producer alternates taking a buffer and
 * pushing it filled; written buffers return through a pool. One mutex guards queue, pool and stop
 * request, and one condition variable wakes both sides.
 */
#include "talvok/capture/frame_pipe.h"

#include "talvok/capture/process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace talvok {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

void FramePipe::start(int fd) {
  fd_ = fd;
  stop_requested_ = false;
  broken_ = false;
  thread_ = std::thread([this] { run(); });
}

std::vector<kelprun::u8> FramePipe::take_buffer(bool reuse) {
  std::unique_lock lock(mutex_);
  const auto before = Clock::now();
  // The wait reserves no place in the queue, so the limit holds for a single producer. A broken
  // pipe ends the wait too.
  changed_.wait(lock, [this] { return queue_.size() < kMostQueued || broken_.load(); });
  seconds_waited_ += seconds(Clock::now() - before);
  if (!reuse || pool_.empty()) return {};
  std::vector<kelprun::u8> buffer = std::move(pool_.back());
  pool_.pop_back();
  return buffer;
}

void FramePipe::push(std::vector<kelprun::u8> frame) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(frame));
  }
  changed_.notify_all();
}

// Returns after the thread has ended, so the caller can then close the descriptor. With
// keep_queued the waiting frames are written first.
void FramePipe::stop(bool keep_queued) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_requested_ = true;
    if (!keep_queued) queue_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void FramePipe::run() {
  // Above the game's priority where allowed; a refused raise changes nothing.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);
  std::vector<kelprun::u8> last;
  for (;;) {
    std::vector<kelprun::u8> taken;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || stop_requested_; });
      if (queue_.empty()) return;
      taken = std::move(queue_.front());
      queue_.pop_front();
      // An empty frame leaves the last one in place, and it is written again.
      if (!taken.empty()) {
        if (pool_.size() < kMostQueued && !last.empty()) pool_.push_back(std::move(last));
        last = std::move(taken);
      }
    }
    changed_.notify_all();
    // After a failed write the loop keeps emptying the queue without writing.
    if (broken_ || last.empty()) continue;
    const auto before = Clock::now();
    if (!write_all(fd_, last)) broken_ = true;
    seconds_writing_ += seconds(Clock::now() - before);
  }
}

}  // namespace talvok
