#pragma once
#include <vector>

#include "kelprun/types.h"

namespace talvok::test {

// A 4:2:0 picture: Y width x height, Cb and Cr (width/2) x (height/2).
struct MoviePicture {
  std::vector<kelprun::u8> y, cb, cr;
};

struct StampedUnit {
  std::vector<kelprun::u8> bytes;
  kelprun::i64 pts = -1;  // 90 kHz; -1 writes no stamp
};

struct MovieContent {
  kelprun::i32 width = 480, height = 272;
  std::vector<MoviePicture> pictures;
  std::vector<kelprun::i64> picture_pts;
  std::vector<StampedUnit> audio;  // one ATRAC3plus frame (stereo) a unit
  int quantiser = 0;               // 0 is lossless
};

// The pictures as H.264 units from libavcodec's libx264 encoder at the content's quantiser,
// on one thread and without B pictures (each unit decodes to its own picture at once).
// Empty when the encoder cannot be opened.
std::vector<std::vector<kelprun::u8>> encode_h264(const MovieContent& content);

// Program-stream packs of 2048 bytes: the units of both streams in stamp order (sound first
// at equal stamps), a unit's first PES with the data-alignment bit, then the end code.
std::vector<kelprun::u8> pack_stream(const std::vector<StampedUnit>& video, const std::vector<StampedUnit>& audio);

// The movie file: the 2048-byte header ("PSMF0015", stream offset 2048 and stream size as
// big-endian words at +8 and +12) and the packs.
std::vector<kelprun::u8> movie_file(const std::vector<kelprun::u8>& packs);

// encode_h264, pack_stream and movie_file of the content; empty when encoding failed.
std::vector<kelprun::u8> write_movie(const MovieContent& content);

}  // namespace talvok::test
