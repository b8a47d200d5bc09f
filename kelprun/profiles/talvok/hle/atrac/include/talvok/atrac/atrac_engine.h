#pragma once
#include <array>

#include "kelprun/types.h"
#include "talvok/atrac/atrac_context.h"

namespace kelprun {
class GuestMemory;
class Runtime;
}  // namespace kelprun

namespace talvok {

using kelprun::i32;
using kelprun::i64;
using kelprun::u32;

inline constexpr u32 kAtracErrorFrame = 0x80630002;
inline constexpr u32 kAtracErrorNoId = 0x80630003;
inline constexpr u32 kAtracErrorCodec = 0x80630004;
inline constexpr u32 kAtracErrorBadId = 0x80630005;
inline constexpr u32 kAtracErrorUnknownFormat = 0x80630006;
inline constexpr u32 kAtracErrorWrongCodec = 0x80630007;
inline constexpr u32 kAtracErrorBadData = 0x80630008;
inline constexpr u32 kAtracErrorAllLoaded = 0x80630009;
inline constexpr u32 kAtracErrorNoData = 0x80630010;
inline constexpr u32 kAtracErrorSizeTooSmall = 0x80630011;
inline constexpr u32 kAtracErrorSecondBufferNeeded = 0x80630012;
inline constexpr u32 kAtracErrorOddAddress = 0x80630014;
inline constexpr u32 kAtracErrorBadSample = 0x80630015;
inline constexpr u32 kAtracErrorBadFirstReset = 0x80630016;
inline constexpr u32 kAtracErrorBadSecondReset = 0x80630017;
inline constexpr u32 kAtracErrorAddTooMuch = 0x80630018;
inline constexpr u32 kAtracErrorNoLoop = 0x80630021;
inline constexpr u32 kAtracErrorNoSecondBuffer = 0x80630022;
inline constexpr u32 kAtracErrorNeedData = 0x80630023;
inline constexpr u32 kAtracErrorAllDecoded = 0x80630024;
inline constexpr u32 kAtracErrorLowLevel = 0x80630031;
inline constexpr u32 kAtracErrorForSceSas = 0x80630040;

// Samples per frame, its log2 and the encoder delay of a codec.
struct AtracCodecConstants {
  i32 spf, shift, delay;
};
AtracCodecConstants atrac_constants(u32 codec);

// What the set-up's analysis finds in a WAVE file.
struct AtracFileInfo {
  u32 codec = 0;
  kelprun::u16 channels = 0;
  kelprun::u16 bytes_per_frame = 0;
  kelprun::u8 params[2] = {};
  i32 data_offset = 0;
  i32 fact_samples = 0;
  i32 data_size = 0;
  i32 first_sample_offset = 0;
  i32 loop_start = -1;
  i32 loop_end = -1;
  bool extended_fact = false;
};

// The 32 bytes of the reset query: for the buffer, then the second buffer.
struct AtracResetInfo {
  u32 write_address, writable, minimum, file_offset;
  u32 second_write_address, second_writable, second_minimum, second_file_offset;
};

// The analysis of the `readable` bytes at `buffer`: the codec found, or an error code.
u32 atrac_analyse_file(const kelprun::GuestMemory& memory, u32 buffer, u32 readable, AtracFileInfo& file);
// The info record from the analysis; 0 or an error.
u32 atrac_init_context(kelprun::GuestMemory& memory, u32 context, AtracContextInfo& info,
                       const AtracFileInfo& file, u32 buffer, u32 readable, u32 declared);
// The longest prefix of [address, address + size) in guest memory.
u32 readable_length(const kelprun::GuestMemory& memory, u32 address, u32 size);

i64 atrac_frame_offset(const AtracContextInfo& info, i64 sample);
// The samples the next frame yields (0 when not positive).
i32 atrac_next_frame_samples(const AtracContextInfo& info);

// The whole set-up of an id over a WAVE file: analysis, info record, decoder, the frames to
// discard, the stream start. 0 or an error.
u32 atrac_setup(kelprun::Runtime& runtime, u32 id, u32 buffer, u32 readable, u32 declared,
                i32 output_channels);
// One frame: 0 or an error; `samples` and `finish` are set as far as the step got.
u32 atrac_decode_step(kelprun::Runtime& runtime, u32 id, AtracContextInfo& info, u32 output,
                      i32& samples, u32& finish);
void atrac_stream_start(kelprun::GuestMemory& memory, const AtracContextInfo& info);

i32 atrac_remain_frames(const AtracContextInfo& info);
i32 atrac_loop_remain_frames(const AtracContextInfo& info);
void atrac_stream_info(const AtracContextInfo& info, u32& write_address, u32& writable, u32& file_offset);
AtracResetInfo atrac_reset_info(const AtracContextInfo& info, i64 sample);
u32 atrac_reset(kelprun::GuestMemory& memory, u32 context, AtracContextInfo& info, i64 sample,
                u32 first_bytes, u32 second_bytes);

}  // namespace talvok
