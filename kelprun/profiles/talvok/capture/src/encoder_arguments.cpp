/*
 * Turns a frame format, size, rate, filter and codec into the ffmpeg argument list that encodes
 * raw frames from standard input into one video file.
 */
#include "encoder_arguments.h"

#include "talvok/capture/frame_packing.h"

namespace talvok {

std::vector<std::string> raw_video_arguments(const std::string& ffmpeg, kelprun::u32 format, kelprun::i32 width,
                                             kelprun::i32 height, kelprun::u32 frame_rate, const std::string& filter,
                                             const std::vector<std::string>& codec, const std::string& video) {
  const CapturePixelFormat* pixel = capture_pixel_format(format);
  // Raw frames carry no header, so format, size and rate stand before "-i", where ffmpeg applies
  // them to the input; an unknown format falls back to rgb0.
  std::vector<std::string> arguments = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                        "-pixel_format", pixel != nullptr ? pixel->ffmpeg_name : "rgb0",
                                        "-video_size", std::to_string(width) + "x" + std::to_string(height),
                                        "-framerate", std::to_string(frame_rate), "-i", "-", "-vf", filter, "-c:v"};
  arguments.insert(arguments.end(), codec.begin(), codec.end());
  arguments.insert(arguments.end(), {"-movflags", "+faststart", video});
  return arguments;
}

}  // namespace talvok
