#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/atrac/atrac_context.h"

namespace kelprun {
class Runtime;
class GuestMemory;
}  // namespace kelprun

namespace talvok {

// Resets the ATRAC state, reads TALVOK_ATRAC_TRACE and installs the calls.
void start_atrac_service(kelprun::Runtime& runtime);
// Registers the nineteen sceAtrac3plus handlers.
void install_atrac_calls(kelprun::Runtime& runtime);
// The memory the module loader gave the ATRAC module: six contexts of 256 bytes.
void atrac_set_context_memory(kelprun::Runtime& runtime, kelprun::u32 address);

// What the file check of the set-data calls finds in a WAVE file.
struct AtracWaveSummary {
  kelprun::u32 codec = 0;
  kelprun::u64 file_size = 0;
  kelprun::u64 data_offset = 0;
  kelprun::u32 channels = 0;
  kelprun::u32 bytes_per_frame = 0;
  kelprun::i64 end_sample = 0;
  kelprun::i64 loop_start = -1;
  kelprun::i64 loop_end = -1;
  std::string error;
};
// 0 or the error code; `summary.error` holds the reason's text when there is one.
kelprun::u32 parse_atrac_wave(const kelprun::GuestMemory& memory, kelprun::u32 buffer, kelprun::u32 size,
                              AtracWaveSummary& summary);

// Makes the id a decoder for its file (replacing the one it had).
void create_decoder(kelprun::u32 id, const AtracContextInfo& info, kelprun::u32 joint_stereo);
// Keeps a frame given to the id's decoder, so that it can be given again after a restore.
void record_decoded_frame(kelprun::u32 id, std::vector<kelprun::u8> frame);

// Time costs in virtual µs at 222 MHz.
kelprun::u64 atrac_frame_cost(kelprun::u32 codec, kelprun::u32 channels, kelprun::u32 bytes_per_frame);
kelprun::u64 atrac_setup_base(kelprun::u32 codec, kelprun::u32 channels);

// save: slot <- the live state; else the live state <- the slot. The ATRAC3plus decoders
// among the ids.
kelprun::u32 atrac_snapshot(kelprun::u32 slot, bool save);
void reset_atrac_snapshots();

std::string atrac_statistics_text(const kelprun::GuestMemory& memory);
void atrac_stats(kelprun::Runtime& runtime);

}  // namespace talvok
