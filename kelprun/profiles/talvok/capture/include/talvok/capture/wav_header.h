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

// Writes `frames` frames of silence.
void write_capture_silence(std::FILE* file, kelprun::u64 frames);
// Silence to write before a block so the sound never falls 4096 frames behind virtual time.
kelprun::u64 capture_silence_before(kelprun::u64 written, kelprun::u32 block, kelprun::u64 elapsed_us);
// One mixed block after the silence it needs, `elapsed_us` after the capture began; `written`
// counts both.
void write_capture_block(std::FILE* file, kelprun::u64& written, const kelprun::i16* samples, kelprun::u32 frames,
                         kelprun::u64 elapsed_us);

}  // namespace talvok
