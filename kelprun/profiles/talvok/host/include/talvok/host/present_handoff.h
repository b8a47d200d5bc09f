#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/platform/host_window.h"

namespace talvok {

// What shows a handed-over picture at its time: the Vulkan presenter in a run (it serialises
// its own calls), a recording presenter in tests.
class PicturePresenter {
 public:
  virtual ~PicturePresenter() = default;
  virtual void present(const kelprun::u32* pixels, int width, int height, const platform::WindowRect& viewport) = 0;
};

// A picture for the present thread: shown at `show_at_ns`; the pixels stay valid until the
// next hand-off (the caller waits for wait_last_present before it reuses them).
struct HandedPicture {
  kelprun::i64 show_at_ns = 0;
  const kelprun::u32* pixels = nullptr;
  int width = 0;
  int height = 0;
  platform::WindowRect viewport;
};

// The main thread hands a picture over and goes on with the next frame while the present
// thread waits for the picture's time and shows it. One picture at most is pending: the main
// thread waits for the last one before it hands over the next.
class PresentHandoff {
 public:
  PresentHandoff(PicturePresenter& presenter, PaceClock& clock);
  ~PresentHandoff();
  PresentHandoff(const PresentHandoff&) = delete;
  PresentHandoff& operator=(const PresentHandoff&) = delete;

  // Starts the present thread on its first use.
  void hand_over(const HandedPicture& picture);
  // Blocks until no picture is pending; the milliseconds from the last picture's time to the
  // end of its present, once (then -1; -1 too when none was shown since).
  double wait_last_present();
  // Waits for the pending picture, then ends the thread. A picture still pending when the
  // thread sees the stop is dropped, and its waiters are let go.
  void stop();
  bool thread_started() const { return thread_.joinable(); }

 private:
  void present_thread();

  PicturePresenter& presenter_;
  PaceClock& clock_;
  std::mutex mutex_;
  std::condition_variable picture_ready_;
  std::condition_variable picture_shown_;
  bool pending_ = false;
  bool stop_ = false;
  HandedPicture picture_;
  double cost_ms_ = -1;
  std::thread thread_;
};

}  // namespace talvok
