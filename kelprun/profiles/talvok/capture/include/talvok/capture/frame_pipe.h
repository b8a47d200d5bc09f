#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// Frames from the game thread to the encoder's standard input through a bounded queue and a
// thread of its own: the game waits only while 12 frames are queued. An empty frame stands for
// a repeat of the last one written. Buffers are reused through a pool of up to 12.
class FramePipe {
 public:
  static constexpr std::size_t kMostQueued = 12;

  FramePipe() = default;
  FramePipe(const FramePipe&) = delete;
  FramePipe& operator=(const FramePipe&) = delete;
  ~FramePipe() { stop(false); }

  // Starts the thread writing to `fd` (which stays the caller's).
  void start(int fd);
  // After waiting for room in the queue: a buffer to fill for the next frame, from the pool
  // when `reuse` (a repeat needs none).
  std::vector<kelprun::u8> take_buffer(bool reuse = true);
  // Queues a frame (empty: the last one again).
  void push(std::vector<kelprun::u8> frame);
  // Ends the thread, writing what is queued first when `keep_queued`.
  void stop(bool keep_queued);

  bool broken() const { return broken_.load(); }
  double seconds_writing() const { return seconds_writing_; }  // read after stop
  double seconds_waited() const { return seconds_waited_; }

 private:
  void run();

  int fd_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<kelprun::u8>> queue_;
  std::vector<std::vector<kelprun::u8>> pool_;
  bool stop_requested_ = false;
  std::atomic<bool> broken_{false};
  double seconds_writing_ = 0;
  double seconds_waited_ = 0;
  std::thread thread_;
};

}  // namespace talvok
