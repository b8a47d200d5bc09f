#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// ffmpeg reading raw frames of this format and size from its standard input at `frame_rate`,
// through `filter`, encoded with `codec` (the encoder's name and options) into `video`.
std::vector<std::string> raw_video_arguments(const std::string& ffmpeg, kelprun::u32 format, kelprun::i32 width,
                                             kelprun::i32 height, kelprun::u32 frame_rate, const std::string& filter,
                                             const std::vector<std::string>& codec, const std::string& video);

}  // namespace talvok
