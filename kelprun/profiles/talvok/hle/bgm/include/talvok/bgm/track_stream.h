#pragma once
#include <array>
#include <memory>
#include <vector>

#include "kelprun/types.h"
#include "talvok/bgm/music_pack.h"

namespace talvok {

class VorbisFile;

inline constexpr kelprun::i32 kBgmOutputRate = 44100;
inline constexpr kelprun::i64 kStreamBufferFrames = 2048;
// Track files above this many bytes are not read.
inline constexpr kelprun::u64 kLargestTrackFile = 0x10000000;
// Rates above this are refused: resampling would step through frames rate / 44100 at a time.
inline constexpr kelprun::i64 kLargestTrackRate = 384000;

struct StereoFrame {
  kelprun::i16 left = 0, right = 0;
  bool operator==(const StereoFrame&) const = default;
};

// One pack track playing: the whole file in memory, decoded 2048 frames at a time with its
// loop points, handed out a frame at a time at its own rate or at 44100 Hz.
struct TrackStream {
  TrackStream();
  ~TrackStream();
  TrackStream(const TrackStream&) = delete;
  TrackStream& operator=(const TrackStream&) = delete;

  std::vector<kelprun::u8> file_bytes;
  std::unique_ptr<VorbisFile> decoder;
  kelprun::i32 rate = kBgmOutputRate;
  kelprun::u32 length = 0;
  bool looping = false;
  kelprun::i64 loop_start = 0;
  kelprun::i64 loop_end = 0;
  kelprun::i64 position = 0;
  bool ended = false;
  std::vector<kelprun::i16> buffer;  // kStreamBufferFrames stereo frames, made once
  kelprun::i64 buffered = 0;
  kelprun::i64 read = 0;
  double fraction = 0;
  bool primed = false;
  StereoFrame previous, next;
};

std::unique_ptr<TrackStream> new_track_stream();
// False for a missing, unreadable or oversized file, or one that is not Ogg Vorbis (with a line).
bool open_track_stream(TrackStream& stream, const PackTrack& track, bool loop_whole);
StereoFrame next_track_frame(TrackStream& stream);
StereoFrame next_resampled_frame(TrackStream& stream);

// The whole track file, or nothing (with one line when it is too large).
std::vector<kelprun::u8> read_track_file(const std::filesystem::path& path, bool& readable);

}  // namespace talvok
