#pragma once
#include <cstdarg>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

inline constexpr kelprun::u32 kCodecAtrac3plus = 0x1000;
inline constexpr kelprun::u32 kCodecAtrac3 = 0x1001;
inline constexpr kelprun::u32 kAtracSampleValues = 4096;

// What a decoder is made with; the same values make the same decoder again.
struct DecoderParams {
  kelprun::u32 codec = 0;            // kCodecAtrac3plus or kCodecAtrac3
  kelprun::i32 channels = 0;         // channels the decoder decodes
  kelprun::u32 bytes_per_frame = 0;  // the block size
  kelprun::u32 joint_stereo = 0;     // ATRAC3 only
  bool operator==(const DecoderParams&) const = default;
};

// One frame at a time into planes of float samples, one per channel.
class Decoder {
 public:
  virtual ~Decoder() = default;
  // Samples per channel (at most 4096), or -1 when the frame was refused.
  virtual int decode(std::span<const kelprun::u8> frame) = 0;
  // The last frame's samples of a channel (0 or 1 < channels()), until the next decode.
  virtual const float* plane(int channel) const = 0;
  virtual kelprun::i32 channels() const = 0;
};

using DecoderFactory = std::function<std::unique_ptr<Decoder>(const DecoderParams&)>;

// libavcodec's ATRAC3 or ATRAC3plus decoder; null when it cannot be made.
std::unique_ptr<Decoder> create_libav_decoder(const DecoderParams& params);
// An ATRAC3 decoder set up by a file's own set-up bytes (the fmt chunk's extra bytes) in place
// of the ones made from the parameter word; none given: as above.
std::unique_ptr<Decoder> create_libav_atrac3_decoder(const DecoderParams& params,
                                                     std::span<const kelprun::u8> extra_bytes);

// Decodes one frame into interleaved 16-bit samples (`output_channels` of them a sample):
// the samples per channel, or -1.
int decode_atrac_frame(Decoder& decoder, std::span<const kelprun::u8> frame,
                       kelprun::i32 output_channels, std::vector<kelprun::i16>& samples);

// The library's log callback: warnings and errors to the error stream as
// "[at3] Atrac3/3+: " lines; information, verbose, debug and trace dropped.
void atrac_log_hook(void* context, int level, const char* format, std::va_list arguments);

}  // namespace talvok
