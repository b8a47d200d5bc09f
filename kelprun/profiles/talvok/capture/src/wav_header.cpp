/*
 * Builds the 44-byte header of a 16-bit stereo WAV file and writes sound blocks behind it, with
 * silence where the sound lags virtual time. The header goes in first with a count of zero and
 * again at the end with the real one. In between, the caller's frame count grows with each block.
 */
#include "talvok/capture/wav_header.h"

#include <algorithm>

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Lowest byte first, as WAV asks: 44100, or 0xAC44, in 4 bytes becomes 44 AC 00 00.
void put(std::array<u8, 44>& out, std::size_t at, u32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<u8>(value >> (8 * i));
}

void put_text(std::array<u8, 44>& out, std::size_t at, const char* text) {
  for (std::size_t i = 0; text[i] != '\0'; ++i) out[at + i] = static_cast<u8>(text[i]);
}

u32 saturated(u64 value) { return static_cast<u32>(std::min<u64>(value, 0xFFFFFFFFull)); }

}  // namespace

std::array<u8, 44> capture_wav_header(u64 sample_frames) {
  // Past 2^30 frames (about 6.8 hours) the sizes no longer fit: they stay at all ones.
  const u64 data_bytes = sample_frames > (~0ull >> 3) ? ~0ull : sample_frames * 4;
  std::array<u8, 44> header{};
  put_text(header, 0, "RIFF");
  // The size leaves out the first 8 bytes, so 36 of the 44 are added. The comparison catches a sum
  // that wraps around.
  put(header, 4, saturated(data_bytes + 36 < data_bytes ? ~0ull : data_bytes + 36), 4);
  put_text(header, 8, "WAVEfmt ");
  put(header, 16, 16, 4);
  put(header, 20, 1, 2);  // PCM
  put(header, 22, 2, 2);
  put(header, 24, kCaptureSampleRate, 4);
  put(header, 28, kCaptureSampleRate * 4, 4);
  put(header, 32, 4, 2);
  put(header, 34, 16, 2);
  put_text(header, 36, "data");
  put(header, 40, saturated(data_bytes), 4);
  return header;
}

// Returns to the end afterwards, so that later samples do not overwrite earlier ones.
bool write_capture_wav_header(std::FILE* file, u64 sample_frames) {
  const std::array<u8, 44> header = capture_wav_header(sample_frames);
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  // Flushed so that a run that stops early still leaves a readable file.
  return std::fseek(file, 0, SEEK_END) == 0 && std::fflush(file) == 0 && written;
}

void write_capture_silence(std::FILE* file, u64 frames) {
  static const kelprun::i16 zeros[2 * 1024] = {};
  for (u64 left = frames; left > 0;) {
    const u64 part = std::min<u64>(left, 1024);
    std::fwrite(zeros, 4, part, file);
    left -= part;
  }
}

// With 39000 frames written, a block of 1000 and one second elapsed, 44100 are expected. 40000
// plus the lead of 4096 falls short, so 4100 frames of silence are due. Smaller lags, up to about
// 93 ms, are left alone to keep gaps out of steady sound.
u64 capture_silence_before(u64 written, u32 block, u64 elapsed_us) {
  constexpr u64 kSilenceLead = 4096;
  const u64 expected = elapsed_us * kCaptureSampleRate / 1000000;
  return written + block + kSilenceLead < expected ? expected - written - block : 0;
}

void write_capture_block(std::FILE* file, u64& written, const kelprun::i16* samples, u32 frames, u64 elapsed_us) {
  const u64 silence = capture_silence_before(written, frames, elapsed_us);
  write_capture_silence(file, silence);
  std::fwrite(samples, 4, frames, file);
  written += silence + frames;
}

}  // namespace talvok
