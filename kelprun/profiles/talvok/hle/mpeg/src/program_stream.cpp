// The program-stream packs of a movie taken apart into the access units of its video and sound.
#include <algorithm>

#include "talvok/mpeg/program_stream.h"

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

constexpr u32 kPacketBytes = 2048;
constexpr u8 kPackStart = 0xBA;
constexpr u8 kSystemHeader = 0xBB;
constexpr u8 kProgramEnd = 0xB9;
constexpr u8 kVideoStream = 0xE0;
constexpr u8 kPrivateStream1 = 0xBD;
constexpr u8 kAtracSubStream = 0x00;

// Checks for four bytes although it compares three, so that a caller may read the id at p[at + 3]
// once this returns true.
bool start_code_at(std::span<const u8> p, std::size_t at) {
  return at + 4 <= p.size() && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 1;
}

u32 be16(std::span<const u8> p, std::size_t at) { return static_cast<u32>(p[at]) << 8 | p[at + 1]; }

// The 33-bit stamp of the five bytes at `at`, or none when its marker bits are wrong.
i64 read_pts(std::span<const u8> p, std::size_t at) {
  if ((p[at] & 1) == 0 || (p[at + 2] & 1) == 0 || (p[at + 4] & 1) == 0) return kNoTimeStamp;
  // Three, fifteen and fifteen bits, with a marker bit shifted out after each group. The bytes 21
  // 00 05 BF 21 give 0, 2 and 24464, so 2 * 32768 + 24464 = 90000.
  return static_cast<i64>((p[at] >> 1) & 7) << 30 | static_cast<i64>(be16(p, at + 1) >> 1) << 15 |
         static_cast<i64>(be16(p, at + 3) >> 1);
}

}  // namespace

std::optional<MovieHeader> read_movie_header(std::span<const u8> bytes) {
  if (bytes.size() < 16 || !std::equal(bytes.begin(), bytes.begin() + 4, "PSMF")) return std::nullopt;
  const auto word = [&](std::size_t at) {
    return static_cast<u32>(bytes[at]) << 24 | static_cast<u32>(bytes[at + 1]) << 16 |
           static_cast<u32>(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  MovieHeader header{word(8), word(12)};
  // The stream must be a whole, nonzero number of packets, and the test below wants it to begin on
  // a packet boundary after at least one packet's length. A size of 4096 passes, 3000 does not.
  if (header.stream_size == 0 || header.stream_size % kPacketBytes != 0) return std::nullopt;
  if (header.stream_offset < kPacketBytes || header.stream_offset % kPacketBytes != 0) return std::nullopt;
  return header;
}

bool ProgramStreamDemuxer::add_packet(std::span<const u8> p) {
  // Counted before any check, so a rejected packet still uses up a number and packets_held keeps
  // counting in packets delivered.
  ++packets_added_;
  if (p.size() != kPacketBytes || !start_code_at(p, 0) || p[3] != kPackStart || (p[4] >> 6) != 1) {
    ++bad_packets_;
    return false;
  }
  // A pack header is 14 bytes, followed by as many stuffing bytes as the low three bits of its
  // last byte say.
  std::size_t at = 14 + (p[13] & 7);
  while (at + 4 <= p.size()) {
    if (!start_code_at(p, at)) break;
    const u8 id = p[at + 3];
    if (id == kProgramEnd) {
      // A video unit is otherwise closed by the start of the next one, so the last picture would
      // stay open without this.
      finish_video_unit();
      ended_ = true;
      return true;
    }
    if (at + 6 > p.size()) break;
    // The length field counts what follows it, hence the 6 for the start code, the id and the
    // field itself.
    const std::size_t end = at + 6 + be16(p, at + 4);
    if (end > p.size()) {
      ++bad_packets_;
      return false;
    }
    if (id == kVideoStream || id == kPrivateStream1) {
      // The first test guards the read of p[at + 8] in the second. With a length of 20, end is at
      // + 26; 5 bytes of header data then put the payload at at + 14, 12 bytes long.
      if (end < at + 9 || at + 9 + p[at + 8] > end) {
        ++bad_packets_;
        return false;
      }
      const bool unit_start = (p[at + 6] & 0x04) != 0;
      // The flag alone is not enough: the optional header data must also have room for the five
      // bytes of the stamp.
      const bool has_pts = (p[at + 7] & 0x80) != 0 && p[at + 8] >= 5;
      const i64 pts = has_pts ? read_pts(p, at + 9) : kNoTimeStamp;
      std::span<const u8> payload = p.subspan(at + 9 + p[at + 8], end - (at + 9 + p[at + 8]));
      if (id == kVideoStream) {
        add_payload(ElementaryStream::video, unit_start, pts, payload);
      } else if (!payload.empty() && payload[0] == kAtracSubStream) {
        add_payload(ElementaryStream::audio, true, pts, payload.subspan(1));
      }
    } else if (id == kPackStart || id < kSystemHeader) {
      break;  // a second pack or not a stream id: the rest of the packet is not ours
    }
    at = end;
  }
  return true;
}

void ProgramStreamDemuxer::add_payload(ElementaryStream stream, bool unit_start, i64 pts,
                                       std::span<const u8> payload) {
  // add_packet has already counted the current packet, so its number is one less than the total.
  const u64 packet = packets_added_ - 1;
  if (stream == ElementaryStream::audio) {
    // A sound payload is taken as one complete unit, so unit_start plays no part here. An empty or
    // oversized one is dropped without counting as a bad packet.
    if (payload.empty() || payload.size() > kMaxAudioUnitBytes) return;
    units_[1].push_back(AccessUnit{{payload.begin(), payload.end()}, pts, packet});
    return;
  }
  if (unit_start) {
    finish_video_unit();
    open_video_ = AccessUnit{{}, pts, packet};
  }
  if (!open_video_) return;  // continuation data of a unit whose start was never seen
  if (open_video_->bytes.size() + payload.size() > kMaxVideoUnitBytes) {
    // The whole unit is given up, not just the excess. Later continuation data then finds no open
    // unit and is skipped until the next start.
    open_video_.reset();
    ++bad_packets_;
    return;
  }
  open_video_->bytes.insert(open_video_->bytes.end(), payload.begin(), payload.end());
}

void ProgramStreamDemuxer::finish_video_unit() {
  if (open_video_ && !open_video_->bytes.empty()) units_[0].push_back(std::move(*open_video_));
  // Needed after the move as well, since a moved-from optional still holds a value and would look
  // like an open unit.
  open_video_.reset();
}

std::optional<AccessUnit> ProgramStreamDemuxer::take(ElementaryStream stream) {
  // The enum value is the index, so it must agree with add_payload and finish_video_unit, which
  // use 0 for video and 1 for audio directly.
  std::deque<AccessUnit>& units = units_[static_cast<int>(stream)];
  if (units.empty()) return std::nullopt;
  AccessUnit unit = std::move(units.front());
  units.pop_front();
  return unit;
}

bool ProgramStreamDemuxer::has_unit(ElementaryStream stream) const {
  return !units_[static_cast<int>(stream)].empty();
}

// Counts back to the oldest packet that a queued or open unit began in. With five packets of one
// sound unit each and four units taken, the front unit began in packet 4, so 5 - 4 = 1 is held.
// Looking at each queue's front suffices because units are queued in packet order.
u64 ProgramStreamDemuxer::packets_held() const {
  u64 oldest = packets_added_;
  for (const std::deque<AccessUnit>& units : units_) {
    if (!units.empty()) oldest = std::min(oldest, units.front().first_packet);
  }
  if (open_video_) oldest = std::min(oldest, open_video_->first_packet);
  return packets_added_ - oldest;
}

// Replacing the whole object also restarts the packet numbering, so packets_held is 0 afterwards.
void ProgramStreamDemuxer::clear() { *this = ProgramStreamDemuxer{}; }

}  // namespace talvok
