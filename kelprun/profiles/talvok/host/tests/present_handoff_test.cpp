#include "talvok/host/present_handoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;

constexpr i64 kStartNs = 5'000'000'000;

// A clock both threads may read: it jumps to a sleep's end and moves 50 us a yield.
class SharedStepClock : public PaceClock {
 public:
  i64 now_ns() override { return now.load(); }
  void sleep_until_ns(i64 time_ns) override {
    i64 seen = now.load();
    while (seen < time_ns && !now.compare_exchange_weak(seen, time_ns)) {
    }
  }
  void yield() override { now += 50'000; }
  std::atomic<i64> now{kStartNs};
};

// Keeps every picture with the clock time it was shown at; each present takes 1.5 ms, and
// with `hold` set it waits until released.
class RecordingPresenter : public PicturePresenter {
 public:
  explicit RecordingPresenter(SharedStepClock& clock) : clock_(clock) {}
  struct Shown {
    const u32* pixels;
    int width;
    platform::WindowRect viewport;
    i64 at_ns;
  };
  void present(const u32* pixels, int width, int, const platform::WindowRect& viewport) override {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !hold_; });
    shown_.push_back({pixels, width, viewport, clock_.now_ns()});
    clock_.now += 1'500'000;
  }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
    entered_ = false;
  }
  void wait_entered() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = false;
    changed_.notify_all();
  }
  std::vector<Shown> shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }

 private:
  SharedStepClock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_ = false;
  bool entered_ = false;
  std::vector<Shown> shown_;
};

TEST(PresentHandoff, PicturesAreShownAtTheirTimesAndTheirCostIsTakenOnce) {
  SharedStepClock clock;
  RecordingPresenter presenter(clock);
  PresentHandoff handoff(presenter, clock);
  EXPECT_FALSE(handoff.thread_started());
  EXPECT_EQ(handoff.wait_last_present(), -1);  // nothing handed over: no wait

  const std::vector<u32> a(4, 1), b(4, 2);
  handoff.hand_over({kStartNs + 10'000'000, a.data(), 2, 2, {7, 0, 1913, 1080}});
  EXPECT_TRUE(handoff.thread_started());
  EXPECT_DOUBLE_EQ(handoff.wait_last_present(), 1.5);
  EXPECT_EQ(handoff.wait_last_present(), -1);  // taken
  // A picture already late is shown at once.
  handoff.hand_over({kStartNs, b.data(), 2, 2, {0, 0, 960, 544}});
  EXPECT_GT(handoff.wait_last_present(), 10.0);
  handoff.stop();
  EXPECT_FALSE(handoff.thread_started());

  const std::vector<RecordingPresenter::Shown> shown = presenter.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].pixels, a.data());
  EXPECT_EQ(shown[0].at_ns, kStartNs + 10'000'000);
  EXPECT_EQ(shown[0].viewport.left, 7);
  EXPECT_EQ(shown[1].pixels, b.data());
  EXPECT_EQ(shown[1].at_ns, kStartNs + 11'500'000);
}

TEST(PresentHandoff, AStopWhileAPictureIsPendingWaitsForItsPresent) {
  SharedStepClock clock;
  RecordingPresenter presenter(clock);
  PresentHandoff handoff(presenter, clock);
  const std::vector<u32> picture(4, 3);
  presenter.hold();
  handoff.hand_over({kStartNs, picture.data(), 2, 2, {}});
  presenter.wait_entered();
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    handoff.stop();
    stopped = true;
  });
  presenter.release();
  stopper.join();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(presenter.shown().size(), 1u);
  EXPECT_FALSE(handoff.thread_started());
  // The hand-off starts again after a stop.
  handoff.hand_over({kStartNs, picture.data(), 2, 2, {}});
  EXPECT_GE(handoff.wait_last_present(), 0);
  EXPECT_EQ(presenter.shown().size(), 2u);
}

TEST(PresentHandoff, ManyFramesEachWaitingForTheOneBefore) {
  SharedStepClock clock;
  RecordingPresenter presenter(clock);
  std::vector<std::vector<u32>> pictures(200, std::vector<u32>(4));
  {
    PresentHandoff handoff(presenter, clock);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      handoff.wait_last_present();
      handoff.hand_over({kStartNs + static_cast<i64>(i) * 16'683'000, pictures[i].data(), 2, 2, {}});
    }
  }  // the destructor waits for the last one
  const std::vector<RecordingPresenter::Shown> shown = presenter.shown();
  ASSERT_EQ(shown.size(), pictures.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].pixels, pictures[i].data());
    EXPECT_GE(shown[i].at_ns, kStartNs + static_cast<i64>(i) * 16'683'000);
  }
}

// Shows each picture by reading all its pixels, one present at a time as the Vulkan presenter
// does under its lock, from whichever thread calls: it keeps the pixel every picture was filled
// with, or ~0 for one that was not whole.
class ReadingPresenter : public PicturePresenter {
 public:
  void present(const u32* pixels, int width, int height, const platform::WindowRect&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    u32 seen = pixels[0];
    for (std::size_t i = 1; i < count; ++i) seen = pixels[i] == pixels[0] ? seen : ~u32{0};
    filled_.push_back(seen);
  }
  std::vector<u32> filled() {
    std::lock_guard<std::mutex> lock(mutex_);
    return filled_;
  }

 private:
  std::mutex mutex_;
  std::vector<u32> filled_;
};

// 600 frames at 60 fps as the host runs them (ThreadSanitizer runs this one): the main thread
// draws each frame into one of two pictures while the present thread still shows the other,
// shows the in-between picture itself and hands the frame over for half a frame later, waiting
// for the picture before first. Every picture comes whole and in order, two a frame, and the
// last frame's hand-off, still pending at the stop, is shown before the thread ends.
TEST(PresentHandoff, SixHundredFramesHandedOverWhileTheMainThreadDraws) {
  constexpr int kFrames = 600;
  constexpr i64 kFrameNs = 16'683'000;
  SharedStepClock clock;
  ReadingPresenter presenter;
  std::vector<u32> frames[2] = {std::vector<u32>(480 * 272), std::vector<u32>(480 * 272)};
  std::vector<u32> in_between(480 * 272);
  {
    PresentHandoff handoff(presenter, clock);
    for (int n = 0; n < kFrames; ++n) {
      std::vector<u32>& drawn = frames[n % 2];
      // The other picture may still be on the present thread: this one was shown a frame ago.
      std::fill(drawn.begin(), drawn.end(), static_cast<u32>(2 * n + 1));
      std::fill(in_between.begin(), in_between.end(), static_cast<u32>(2 * n));
      handoff.wait_last_present();
      presenter.present(in_between.data(), 480, 272, {});
      handoff.hand_over({kStartNs + n * kFrameNs + kFrameNs / 2, drawn.data(), 480, 272, {}});
    }
    handoff.stop();
    EXPECT_FALSE(handoff.thread_started());
  }
  const std::vector<u32> filled = presenter.filled();
  ASSERT_EQ(filled.size(), static_cast<std::size_t>(2 * kFrames));
  for (std::size_t i = 0; i < filled.size(); ++i) ASSERT_EQ(filled[i], static_cast<u32>(i)) << "picture " << i;
}

}  // namespace
}  // namespace talvok
