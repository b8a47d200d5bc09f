#pragma once
#include <cstddef>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// Buffer states of an id.
enum AtracBufferState : kelprun::u8 {
  kAtracNoData = 1,
  kAtracAllDataLoaded = 2,
  kAtracHalfwayBuffer = 3,
  kAtracStreamedWithoutLoop = 4,
  kAtracStreamedLoopFromEnd = 5,
  kAtracStreamedLoopWithTrailer = 6,
  kAtracLowLevel = 8,
  kAtracForSceSas = 16,
};

inline constexpr kelprun::u32 kAtracInfoOffset = 128;
inline constexpr kelprun::u32 kAtracErrorOffset = 8;
inline constexpr kelprun::u32 kAtracFrameAddressOffset = 24;
inline constexpr kelprun::u32 kAtracOutputAddressOffset = 32;
inline constexpr kelprun::u32 kAtracInternalError = 523;

// An id's playback state as it lies in the guest's context memory (+128 to +199),
// little-endian like the host. Read into a host copy, worked on, written back whole.
struct AtracContextInfo {
  kelprun::i32 next_sample;
  kelprun::i32 end_sample;
  kelprun::i32 loop_start;
  kelprun::i32 loop_end;
  kelprun::i32 first_sample;
  kelprun::u8 frames_to_discard;
  kelprun::u8 state;
  kelprun::u8 second_phase;  // 0 not used, 1 reading the second buffer, 2 done
  kelprun::u8 channels;
  kelprun::u16 bytes_per_frame;
  kelprun::u16 codec;
  kelprun::i32 data_offset;
  kelprun::i32 current_offset;
  kelprun::i32 file_end;
  kelprun::i32 loop_count;
  kelprun::i32 buffered;
  kelprun::i32 read_offset;
  kelprun::i32 second_read_offset;
  kelprun::u32 buffer;
  kelprun::u32 second_buffer;
  kelprun::u32 buffer_size;
  kelprun::u32 second_buffer_size;
};

static_assert(sizeof(AtracContextInfo) == 72, "the info record is 72 bytes");
static_assert(offsetof(AtracContextInfo, frames_to_discard) == 20);
static_assert(offsetof(AtracContextInfo, bytes_per_frame) == 24);
static_assert(offsetof(AtracContextInfo, codec) == 26);
static_assert(offsetof(AtracContextInfo, data_offset) == 28);
static_assert(offsetof(AtracContextInfo, loop_count) == 40);
static_assert(offsetof(AtracContextInfo, buffer) == 56);
static_assert(offsetof(AtracContextInfo, second_buffer_size) == 68);

// The record of the id whose 256 bytes start at `context` (zeros where not in guest memory).
AtracContextInfo read_context_info(const kelprun::GuestMemory& memory, kelprun::u32 context);
void write_context_info(kelprun::GuestMemory& memory, kelprun::u32 context,
                        const AtracContextInfo& info);

const char* atrac_state_name(kelprun::u32 state);

}  // namespace talvok
