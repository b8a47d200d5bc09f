#pragma once
#include <array>
#include <cstdio>

#include "kelprun/types.h"

namespace talvok {

inline constexpr kelprun::u32 kCaptureSampleRate = 44100;

// The 44-byte header of a 44100 Hz 16-bit stereo WAV file of `sample_frames` frames. Sizes
// that do not fit 32 bits are all ones, which readers take as "to the end of the file".
std::array<kelprun::u8, 44> capture_wav_header(kelprun::u64 sample_frames);

// Writes the header at the start of the file, flushes it and leaves the position at the end.
bool write_capture_wav_header(std::FILE* file, kelprun::u64 sample_frames);

}  // namespace talvok
