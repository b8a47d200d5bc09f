#pragma once
#include <functional>
#include <memory>

#include "talvok/host/host_screens.h"
#include "talvok/host/sound_sink.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_table.h"
#include "talvok/platform/recording_audio_sink.h"
#include "window_host_test.h"

namespace talvok {

// The step clock of a screen: each 16 ms sleep ends one iteration; the test acts between them.
class IterationClock : public StepClock {
 public:
  void sleep_until_ns(kelprun::i64 time_ns) override {
    StepClock::sleep_until_ns(time_ns);
    ++iterations;
    if (between) between(iterations);
  }
  int iterations = 0;
  std::function<void(int done)> between;
};

// A sound device that counts its pauses and resumes.
class CountingSink : public RecordingAudioSink {
 public:
  explicit CountingSink(int& pauses, int& resumes) : pauses_(pauses), resumes_(resumes) {}
  void pause() override {
    ++pauses_;
    RecordingAudioSink::pause();
  }
  void resume() override {
    ++resumes_;
    RecordingAudioSink::resume();
  }

 private:
  int& pauses_;
  int& resumes_;
};

// A host window for the screens: the scripted keys to queue, the device counting the sound's
// pauses, and the opening the screens are given.
class ScreenTest : public WindowHostTest {
 protected:
  ScreenTest() {
    open();
    sound_state().device = std::make_unique<CountingSink>(pauses_, resumes_);
  }
  ~ScreenTest() override {
    sound_state().device.reset();
    sound_state().device_paused = false;
  }

  void queue(std::initializer_list<kelprun::i32> keys) {
    for (kelprun::i32 key : keys) menu_key_queue().push_back(key);
  }
  ScreenOpening opening() { return {runtime_, picture_.data(), 480, 272, clock_, log_}; }

  IterationClock clock_;
  int pauses_ = 0;
  int resumes_ = 0;
};

}  // namespace talvok
