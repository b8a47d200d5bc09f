#pragma once
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// The movie file: its first 2048 bytes are "PSMF", four version characters and, as big-endian
// words at +8 and +12, the byte offset and byte size of the stream. The stream is 2048-byte
// MPEG-2 program-stream packs: video in PES 0xE0 (H.264 in Annex B form), sound in private
// stream 1 (0xBD) whose payload is the sub-stream byte 0 and one ATRAC3plus frame (stereo),
// padding in 0xBE. A PES whose data-alignment bit is set begins an access unit (its PTS, if
// any, is the unit's, else the unit has none); the other PES of a stream continue it. The
// program end code 0x000001B9 ends the last video unit.
struct MovieHeader {
  kelprun::u32 stream_offset = 0;
  kelprun::u32 stream_size = 0;
};
// Nullopt when the bytes are not a movie header: no "PSMF", a size that is not whole packets
// or zero, or an offset that is not whole packets or lies inside the header.
std::optional<MovieHeader> read_movie_header(std::span<const kelprun::u8> bytes);

enum class ElementaryStream : kelprun::u8 { video = 0, audio = 1 };
inline constexpr kelprun::i64 kNoTimeStamp = -1;
// A video unit larger than this is dropped (the packets it took are counted as bad).
inline constexpr std::size_t kMaxVideoUnitBytes = 4u << 20;
inline constexpr std::size_t kMaxAudioUnitBytes = 0x840;

struct AccessUnit {
  std::vector<kelprun::u8> bytes;
  kelprun::i64 pts = kNoTimeStamp;
  kelprun::u64 first_packet = 0;  // the number of the packet the unit began in
};

// Packs in, whole access units out, in stream order; the packets whose data some unit still
// holds are "held" (the ring buffer counts them as used).
class ProgramStreamDemuxer {
 public:
  // One packet; false when it is not a well-formed pack (its data is dropped).
  bool add_packet(std::span<const kelprun::u8> packet);
  std::optional<AccessUnit> take(ElementaryStream stream);
  bool has_unit(ElementaryStream stream) const;
  // Packets added so far, and how many of the newest of them units still hold.
  kelprun::u64 packets_added() const { return packets_added_; }
  kelprun::u64 packets_held() const;
  bool ended() const { return ended_; }
  void clear();

  kelprun::u64 bad_packets() const { return bad_packets_; }

 private:
  void add_payload(ElementaryStream stream, bool unit_start, kelprun::i64 pts, std::span<const kelprun::u8> payload);
  void finish_video_unit();

  std::deque<AccessUnit> units_[2];
  std::optional<AccessUnit> open_video_;
  kelprun::u64 packets_added_ = 0;
  kelprun::u64 bad_packets_ = 0;
  bool ended_ = false;
};

}  // namespace talvok
