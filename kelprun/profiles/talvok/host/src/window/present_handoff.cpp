/*
 * Shows pictures on a thread of its own, each at its set time. There is one slot, guarded by the
 * mutex: hand_over fills it, and pending_ stays true until the picture is shown. Call
 * wait_last_present before handing over the next one.
 */
#include "talvok/host/present_handoff.h"

namespace talvok {

PresentHandoff::PresentHandoff(PicturePresenter& presenter, PaceClock& clock) : presenter_(presenter), clock_(clock) {}

PresentHandoff::~PresentHandoff() { stop(); }

void PresentHandoff::hand_over(const HandedPicture& picture) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      stop_ = false;
      thread_ = std::thread([this] { present_thread(); });
    }
    picture_ = picture;
    pending_ = true;
  }
  picture_ready_.notify_one();
}

double PresentHandoff::wait_last_present() {
  std::unique_lock<std::mutex> lock(mutex_);
  picture_shown_.wait(lock, [this] { return !pending_; });
  const double cost = cost_ms_;
  // Taking the cost resets it, so it is counted once.
  cost_ms_ = -1;
  return cost;
}

void PresentHandoff::stop() {
  if (!thread_.joinable()) return;
  // The thread checks stop_ before pending_, so stopping without this wait could drop the last
  // picture.
  wait_last_present();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  picture_ready_.notify_one();
  thread_.join();
}

void PresentHandoff::present_thread() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stop_) {
      pending_ = false;
      picture_shown_.notify_all();
      return;
    }
    if (!pending_) {
      picture_ready_.wait(lock);
      continue;
    }
    const HandedPicture picture = picture_;
    // Waiting and presenting are slow, so they run on a copy with the mutex free.
    lock.unlock();
    wait_until_ns(clock_, picture.show_at_ns);
    presenter_.present(picture.pixels, picture.width, picture.height, picture.viewport);
    const kelprun::i64 shown = clock_.now_ns();
    lock.lock();
    cost_ms_ = static_cast<double>(shown - picture.show_at_ns) / 1e6;
    pending_ = false;
    picture_shown_.notify_all();
  }
}

}  // namespace talvok
