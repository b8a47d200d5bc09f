/*
 * Opens a track file as a stream and hands out its stereo frames one at a time, looped and
 * resampled to the output rate. open_track_stream must succeed first; next_resampled_frame then
 * draws on next_track_frame, which empties a buffer that refill loads from the decoder. The
 * position, buffer and resampling state live in the TrackStream, so a stream is for one user at a
 * time. Once `ended` is set, further source frames are silent.
 */
#include "talvok/bgm/track_stream.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "kelprun/limited_file.h"
#include "vorbis_file.h"

namespace talvok {

namespace {

using kelprun::i16;
using kelprun::i64;

// Refills the buffer from the decoder, jumping to the loop start at most twice; false when
// nothing more can be decoded (the stream has then ended).
bool refill(TrackStream& s) {
  if (!s.decoder || s.ended) return false;
  int jumps = 0;
  for (;;) {
    i64 wanted = kStreamBufferFrames;
    // Cuts the read at the loop end so that no frame beyond it is heard. With 100 frames left it
    // asks for 100, and at the loop end for none, which leads to the jump. A loop_end of 0 means
    // the length is unknown, and the decoder's own end triggers the jump.
    if (s.looping && s.loop_end > 0) wanted = std::min(wanted, s.loop_end - s.position);
    long got = 0;
    if (wanted > 0) got = s.decoder->read_stereo(s.buffer.data(), static_cast<long>(wanted));
    if (got > 0) {
      s.position += got;
      s.buffered = got;
      s.read = 0;
      return true;
    }
    // The limit on jumps keeps a loop that decodes to nothing from spinning here for ever.
    if (jumps == 2 || !s.looping || !s.decoder->seek(static_cast<kelprun::u32>(s.loop_start))) break;
    s.position = s.loop_start;
    ++jumps;
  }
  s.ended = true;
  s.buffered = 0;
  s.read = 0;
  return false;
}

// The caller makes sure that `read` is below `buffered`.
StereoFrame take_buffered(TrackStream& s) {
  const auto at = static_cast<std::size_t>(2 * s.read++);
  return {s.buffer[at], s.buffer[at + 1]};
}

// The difference is computed as int, so samples of opposite sign do not overflow. From 0 to 100 at
// 0.25 gives 25.
i16 interpolate(i16 previous, i16 next, double fraction) {
  return static_cast<i16>(std::lround((next - previous) * fraction + previous));
}

}  // namespace

TrackStream::TrackStream() = default;
TrackStream::~TrackStream() = default;

std::unique_ptr<TrackStream> new_track_stream() { return std::make_unique<TrackStream>(); }

// `readable` separates a file that could not be read from an empty one. Only a file above the size
// limit is logged.
std::vector<kelprun::u8> read_track_file(const std::filesystem::path& path, bool& readable) {
  kelprun::LimitedFile file = kelprun::read_file_limited(path, kLargestTrackFile);
  readable = file.outcome == kelprun::FileRead::kRead;
  if (file.outcome == kelprun::FileRead::kTooLarge) {
    std::cout << "[bgm] " << utf8_text(path) << ": larger than " << kLargestTrackFile
              << " bytes, not read" << std::endl;
  }
  return std::move(file.bytes);
}

// Prepares `s` from the start and can be used again on an open stream. The track's own loop comes
// first; `loop_whole` applies only when that is missing or empty.
bool open_track_stream(TrackStream& s, const PackTrack& track, bool loop_whole) {
  // The old decoder goes before the bytes it was opened on.
  s.decoder.reset();
  s.file_bytes.clear();
  bool readable = false;
  s.file_bytes = read_track_file(track.path, readable);
  if (!readable) return false;
  auto decoder = std::make_unique<VorbisFile>();
  const std::string path = utf8_text(track.path);
  if (const int error = decoder->open(s.file_bytes); error != 0) {
    std::cout << "[bgm] " << path << ": not an Ogg Vorbis file (libvorbisfile error " << error << ")" << std::endl;
    s.file_bytes.clear();
    return false;
  }
  const i64 rate = decoder->rate();
  if (rate < 0 || rate > kLargestTrackRate) {
    std::cout << "[bgm] " << path << ": not a playable Ogg Vorbis file (sample rate " << rate << " Hz)" << std::endl;
    s.file_bytes.clear();
    return false;
  }
  s.decoder = std::move(decoder);
  s.rate = rate == 0 ? kBgmOutputRate : static_cast<kelprun::i32>(rate);
  // A negative length, meaning unknown, becomes 0.
  s.length = static_cast<kelprun::u32>(std::clamp<i64>(s.decoder->length(), 0, 0xFFFFFFFF));
  s.looping = false;
  s.loop_start = 0;
  s.loop_end = 0;
  if (track.loop_start >= 0 && track.loop_start < track.loop_end) {
    s.looping = true;
    s.loop_start = track.loop_start;
    // A loop end past a known length is pulled back: 600000 in a file of 500000 frames becomes
    // 500000.
    s.loop_end = s.length != 0 && s.length < track.loop_end ? s.length : track.loop_end;
  } else if (loop_whole) {
    s.looping = true;
    s.loop_end = s.length;
  }
  s.buffer.assign(2 * kStreamBufferFrames, 0);
  s.position = s.buffered = s.read = 0;
  s.ended = s.primed = false;
  s.fraction = 0;
  s.previous = s.next = {};
  return true;
}

StereoFrame next_track_frame(TrackStream& s) {
  if (s.read < s.buffered) return take_buffered(s);
  if (refill(s)) return take_buffered(s);
  return {};
}

// Makes one output frame by linear interpolation between two source frames; `fraction` is the
// place between them and stays below 1 between calls.
StereoFrame next_resampled_frame(TrackStream& s) {
  if (s.rate == kBgmOutputRate) return next_track_frame(s);
  // The first call has to load both neighbours; later calls only move them along.
  if (!s.primed) {
    s.previous = next_track_frame(s);
    s.next = next_track_frame(s);
    s.primed = true;
  }
  const StereoFrame result{interpolate(s.previous.left, s.next.left, s.fraction),
                           interpolate(s.previous.right, s.next.right, s.fraction)};
  s.fraction += static_cast<double>(s.rate) / kBgmOutputRate;
  // At half the output rate the step is 0.5, so the source advances on every second call; at three
  // times the rate it advances three frames per call.
  while (s.fraction >= 1) {
    s.fraction -= 1;
    s.previous = s.next;
    s.next = next_track_frame(s);
  }
  return result;
}

}  // namespace talvok
