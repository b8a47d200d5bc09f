#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/types.h"

// What the running host shows, recorded while it runs into an MP4 file with sound: the frame
// and sound taps feed a thread of its own that starts the encoder at the first frame and, after
// the stop, puts the sound in. The game never waits for it: a frame that finds half a second
// queued is left out and counted.
namespace talvok {

struct LiveRecordingReport {
  bool recording = false;
  bool stopping = false;  // the last recording is still being saved
  kelprun::u64 frames = 0;
  kelprun::u64 left_out = 0;
  int frame_rate = 60;
  std::string saved_path;
  std::string message;  // the recording's first failure
};

// Game thread only; false with `error` when the recording cannot start.
bool start_live_recording(const std::filesystem::path& target, std::string& error);
void stop_live_recording();
LiveRecordingReport live_recording_status();

// The frame and sound taps while recording.
void live_frame_sink(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 format, kelprun::i32 width,
                     kelprun::i32 height);
void live_sound_sink(const kelprun::i16* samples, kelprun::u32 frames);

// A short test encode through NVENC; true only when ffmpeg ended with 0 within 20 s.
bool probe_nvenc(const std::string& ffmpeg);
// The encoder's arguments: raw frames at `frame_rate`, TALVOK_RECORD_FILTER or the 1920 by
// 1080 filter, NVENC or x264.
std::vector<std::string> live_encoder_arguments(const std::string& ffmpeg, kelprun::u32 format, kelprun::i32 width,
                                                kelprun::i32 height, kelprun::u32 frame_rate, bool nvenc,
                                                const std::string& video);
// Waits for the saving of the last recording to end (tests, the program's end).
void wait_live_recording_saved();

}  // namespace talvok
