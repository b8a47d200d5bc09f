#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/atrac/decoder.h"

namespace talvok {

using kelprun::i16;
using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline constexpr u32 kAtracIds = 6;
inline constexpr u32 kAtracContextBytes = 256;
inline constexpr u32 kAtracSnapshotSlots = 12;
// Frames an ATRAC3 decoder is given again after a restore, before the frame asked for: the
// fewest for which its output comes out bit for bit as in the first run. (ATRAC3plus keeps no
// such short memory: its live decoder goes on from where it is.)
inline constexpr u32 kAtracReplayFrames = 2;

// What an id's decoder is, as values: made from its parameters and the frames it was given
// last, it can be made again after a rollback restore with the same inner state.
struct DecoderRecord {
  bool present = false;
  DecoderParams params;
  u64 serial = 0;       // which creation this is; a live decoder with another one is stale
  u64 frames_fed = 0;   // frames given to it since its creation
  std::array<std::vector<u8>, kAtracReplayFrames> recent{};  // ring by frames_fed
};

struct AtracId {
  bool in_use = false;
  u32 context = 0;
  i32 output_channels = 2;
  i32 frames_decoded_at_setup = 0;
  DecoderRecord decoder;
  std::vector<i16> samples;  // the last decoded frame
};

struct AtracCounters {
  u64 ids_allocated = 0;
  u64 data_sets = 0;
  u64 stream_adds = 0;
  u64 stream_bytes = 0;
  u64 decode_calls = 0;
  u64 frames_decoded = 0;
  u64 samples_decoded = 0;
  u64 frames_failed = 0;
  u64 decoders_created = 0;
  i32 peak_sample = 0;
};

// The ATRAC service, one value: snapshots copy it whole (no decoder object is in it).
struct AtracState {
  bool ids_initialised = true;
  std::array<AtracId, kAtracIds> ids{};
  std::array<i32, kAtracIds> codecs{{static_cast<i32>(kCodecAtrac3plus), static_cast<i32>(kCodecAtrac3plus),
                                     static_cast<i32>(kCodecAtrac3), static_cast<i32>(kCodecAtrac3), 0, 0}};
  u32 context_memory = 0;
  i32 id_count = 6;
  bool trace = false;
  AtracCounters counters;
};

AtracState& atrac_state();

// The decoder objects behind the ids, kept outside the state; the factory makes them.
void set_decoder_factory(DecoderFactory factory);
// The id's decoder in the state its record describes (made again and given its recent frames
// when the live one is stale); null when the record has none or it cannot be made.
Decoder* live_decoder(u32 id);
void release_live_decoders();
// The id has no decoder any more (released with the id).
void release_decoder(u32 id);

}  // namespace talvok
