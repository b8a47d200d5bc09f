#pragma once
#include <map>
#include <memory>
#include <optional>

#include "kelprun/types.h"
#include "talvok/atrac/decoder.h"
#include "talvok/mpeg/avc_decoder.h"
#include "talvok/mpeg/program_stream.h"

namespace talvok {

using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

inline constexpr u32 kMagicRing = 0x474E524D;     // "MRNG"
inline constexpr u32 kMagicContext = 0x4745504D;  // "MPEG"
inline constexpr u32 kMagicStream = 0x5254534D;   // "MSTR"
inline constexpr u32 kMagicPicture = 0x4349504D;  // "MPIC"

// The host side of one MPEG handle.
struct MpegDecoderSet {
  u32 context = 0;  // guest address of its MpegContext
  u32 ring = 0;
  ProgramStreamDemuxer demuxer;
  std::unique_ptr<AvcDecoder> avc;
  std::unique_ptr<Decoder> atrac;
  u32 atrac_frame_bytes = 0;
  std::optional<AccessUnit> avc_unit;  // taken by sceMpegGetAvcAu, not yet decoded
  u64 units_taken[2] = {};
  bool drained = false;
};

struct MpegCounters {
  u64 packets_put = 0;
  u64 read_errors = 0;
  u64 video_units = 0;
  u64 pictures = 0;
  u64 audio_units = 0;
  u64 strips = 0;
  u64 refused = 0;
};

struct MpegState {
  bool initialised = false;
  u32 next_id = 1;
  std::map<u32, MpegDecoderSet> sets;  // by host id
  MpegCounters counters;
};

MpegState& mpeg_state();

}  // namespace talvok
