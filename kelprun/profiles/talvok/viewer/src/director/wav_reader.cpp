/*
 * Decodes 8 or 16-bit PCM from a WAV file into 16-bit stereo samples at 44100 Hz. read_wav_sound
 * loads the file, decode_wav_sound walks its chunks, and decode_frames sizes the output and picks
 * the resample loop for the shape. The format chunk has to come before the data chunk, because the
 * data is decoded as soon as it is met. A failure returns false with a short fixed text for the
 * cue's report.
 */
#include <algorithm>
#include <cstring>
#include <fstream>

#include "talvok/viewer/director.h"

namespace talvok {

namespace {

constexpr std::uint64_t kOutputRate = 44100;
constexpr std::uint32_t kLowestRate = 1000, kHighestRate = 384000;
// Ten minutes at the output rate: a longer sound is refused rather than decoded.
constexpr double kMostOutputFrames = 600.0 * kOutputRate;

const char* const kNotWav = "not a WAV file";
const char* const kNotPlain = "not plain PCM";
const char* const kNotShape = "not 8 or 16-bit mono or stereo PCM";

// Built byte by byte from little-endian data, so neither the machine's byte order nor alignment
// matters. The caller must have checked that four bytes are there.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::uint64_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t u16_at(std::span<const std::uint8_t> bytes, std::uint64_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool tag_at(std::span<const std::uint8_t> bytes, std::uint64_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
  bool seen = false;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  // `seen` refuses data that comes before any format chunk. The other limits also keep the later
  // divisions by the rate and the frame size away from zero.
  bool usable() const {
    return seen && (channels == 1 || channels == 2) && rate >= kLowestRate && rate <= kHighestRate &&
           (bits == 8 || bits == 16);
  }
};

template <int Bits>
kelprun::i16 sample_at(const std::uint8_t* p) {
  if constexpr (Bits == 8) {
    // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    return static_cast<kelprun::i16>(p[0] * 256 - 32768);
  } else {
    return static_cast<kelprun::i16>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
  }
}

// Output frame j takes source frame j * rate / 44100: the nearest earlier one, no
// interpolation. The shape is fixed per loop so that the compiler keeps it tight.
template <int Bits, int Channels>
void resample(const std::uint8_t* data, std::uint64_t frames, std::uint64_t rate, kelprun::i16* out) {
  constexpr std::uint64_t kFrameBytes = Bits / 8 * Channels;
  // For mono the offset is 0, so the one sample goes to both sides.
  constexpr std::uint64_t kSecond = Channels == 2 ? Bits / 8 : 0;
  // j * rate = source * 44100 + remainder, kept exactly from frame to frame.
  const std::uint64_t whole = rate / kOutputRate, part = rate % kOutputRate;
  // At 48000 Hz `whole` is 1 and `part` 3900: the twelfth step brings the remainder to 46800,
  // which leaves 2700 and skips one more source frame. At 22050 Hz `whole` is 0 and each source
  // frame is used twice.
  std::uint64_t source = 0, remainder = 0;
  for (std::uint64_t j = 0; j < frames; ++j) {
    const std::uint8_t* frame = data + source * kFrameBytes;
    out[2 * j] = sample_at<Bits>(frame);
    out[2 * j + 1] = sample_at<Bits>(frame + kSecond);
    source += whole;
    remainder += part;
    // Both the remainder and `part` are below 44100 before the sum, so one subtraction is enough.
    if (remainder >= kOutputRate) {
      remainder -= kOutputRate;
      ++source;
    }
  }
}

// The data chunk's whole frames as 16-bit stereo at 44100 Hz.
bool decode_frames(const std::uint8_t* data, std::uint64_t source_frames, const Format& format,
                   std::vector<kelprun::i16>& samples, std::string& error) {
  // Half a second at 22050 Hz, 11025 frames, gives 22050 output frames. The length is checked
  // before memory is taken for it.
  const double output = static_cast<double>(source_frames) * kOutputRate / format.rate;
  if (output > kMostOutputFrames) {
    error = kNotShape;
    return false;
  }
  // Cut to a whole number; never past the last source frame (j * rate / 44100 < source_frames).
  std::uint64_t frames = static_cast<std::uint64_t>(output);
  while (frames > 0 && (frames - 1) * format.rate / kOutputRate >= source_frames) --frames;
  // Data shorter than one frame leaves this empty and still counts as success.
  samples.resize(frames * 2);
  const std::uint64_t rate = format.rate;
  kelprun::i16* out = samples.data();
  if (format.bits == 8) {
    format.channels == 1 ? resample<8, 1>(data, frames, rate, out) : resample<8, 2>(data, frames, rate, out);
  } else {
    format.channels == 1 ? resample<16, 1>(data, frames, rate, out) : resample<16, 2>(data, frames, rate, out);
  }
  return true;
}

}  // namespace

bool decode_wav_sound(std::span<const std::uint8_t> bytes, std::vector<kelprun::i16>& samples, std::string& error) {
  // 44 bytes hold the 12-byte RIFF header, a 24-byte format chunk and the 8-byte header of the
  // data chunk.
  if (bytes.size() < 44 || !tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVE")) {
    error = kNotWav;
    return false;
  }
  Format format;
  // 64-bit offsets: a chunk size near 2^32 moves the walk past the end instead of wrapping.
  for (std::uint64_t at = 12; at + 8 <= bytes.size();) {
    const std::uint64_t size = u32_at(bytes, at + 4);
    // The 24 bytes are the chunk's header and the 16 bytes of fields read below. A format chunk
    // cut short by the file's end is passed over like an unknown one.
    if (tag_at(bytes, at, "fmt ") && at + 24 <= bytes.size()) {
      if (u16_at(bytes, at + 8) != 1) {
        error = kNotPlain;
        return false;
      }
      format = {true, u16_at(bytes, at + 10), u32_at(bytes, at + 12), u16_at(bytes, at + 22)};
    } else if (tag_at(bytes, at, "data")) {
      if (!format.usable()) {
        error = kNotShape;
        return false;
      }
      // A size larger than the file is cut to the bytes that are there. The loop's condition keeps
      // the subtraction from going below zero.
      const std::uint64_t available = std::min<std::uint64_t>(size, bytes.size() - at - 8);
      const std::uint64_t frame_bytes = format.bits / 8u * format.channels;
      samples.clear();
      return decode_frames(bytes.data() + at + 8, available / frame_bytes, format, samples, error);
    }
    // Chunks are padded to an even length: a size of 5 takes 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  error = kNotShape;
  return false;
}

bool read_wav_sound(const std::filesystem::path& path, std::vector<kelprun::i16>& samples, std::string& error) {
  std::vector<std::uint8_t> bytes;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at its end so that tellg gives the size. A file that is missing, empty or fails during
  // the read leaves `bytes` empty, which the decoder answers with "not a WAV file".
  if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
  }
  return decode_wav_sound(bytes, samples, error);
}

}  // namespace talvok
