#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The one live recording. The mutex guards the queue, the pool, the stop, saving, the first
// frame's size and format and time, the counts, the saved path and the message; the sound file
// and its count belong to the game thread.
struct LiveRecordingState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<kelprun::u8>> queue;
  std::vector<std::vector<kelprun::u8>> pool;
  kelprun::u32 format = 3;
  bool recording = false;
  bool stop_requested = false;
  bool saving = false;
  std::thread encoder;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  kelprun::u32 frame_rate = 60;
  std::filesystem::path target;
  std::filesystem::path temporary;
  std::filesystem::path video;
  std::filesystem::path sound_path;
  std::FILE* sound = nullptr;
  kelprun::u64 frames = 0;
  kelprun::u64 left_out = 0;
  kelprun::u64 sound_frames = 0;
  kelprun::u64 first_frame_time = 0;  // virtual microseconds
  bool first_frame_pending = false;
  std::string saved_path;
  std::string message;
  std::chrono::steady_clock::time_point start_time{};
  std::string ffmpeg;
  int nvenc_result = -1;  // -1 not tested, 0 failed, 1 passed; kept for the program's run
};

LiveRecordingState& live_state();
// Keeps the first failure of the recording.
void set_live_recording_message(const std::string& message);
// The encoder thread's whole work for one recording.
void live_encoder_thread();

}  // namespace talvok
