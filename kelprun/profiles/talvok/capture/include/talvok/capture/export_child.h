#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The export child at work: the replay armed and launched from the main menu, every frame from
// the first played tick on through a pipe into ffmpeg, the mixed sound into a WAV file, then
// the two put together. Every outcome ends the run with one line in the progress file.
namespace talvok {

// At start-up, after the file calls are in place; nothing unless the export child mode is on.
void setup_export_child(kelprun::Runtime& runtime);
// Once a frame from the replay module's frame step.
void export_child_frame();
void export_frame_sink(const kelprun::u8* pixels, kelprun::u32 stride, kelprun::u32 format, kelprun::i32 width,
                       kelprun::i32 height);
void export_sound_sink(const kelprun::i16* samples, kelprun::u32 frames);
// Back to the start record (tests).
void reset_export_child();

// ffmpeg's two runs: raw frames to an H.264 video, then the video and the sound to the output.
std::vector<std::string> export_encoder_arguments(const std::string& ffmpeg, kelprun::u32 format, kelprun::i32 width,
                                                  kelprun::i32 height, kelprun::u32 frame_rate, bool nvenc,
                                                  const std::string& video);
std::vector<std::string> export_mux_arguments(const std::string& ffmpeg, const std::string& video,
                                              const std::string& sound, const std::string& output);

}  // namespace talvok
