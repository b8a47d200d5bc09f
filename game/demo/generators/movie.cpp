#include "movie.h"

#include <stdexcept>

#include "movie_pictures.h"
#include "movie_sound.h"

namespace talvok::demo {

namespace {

// 90 kHz stamps: a picture every 1/29.97 s, a sound unit every 2048 samples at 44.1 kHz.
constexpr kelprun::i64 kStart = 90000, kPictureStep = 3003, kSoundStep = 4179;
// The sound units cover the pictures; the rush begins with the flash.
constexpr int kSoundUnits = (kIntroPictures * kPictureStep + kSoundStep - 1) / kSoundStep;
constexpr int kRushFirst = 2, kRushLast = 8;

}  // namespace

std::vector<kelprun::u8> intro_movie() {
  talvok::test::MovieContent content;
  for (int n = 0; n < kIntroPictures; ++n) {
    content.pictures.push_back(intro_picture(n));
    content.picture_pts.push_back(kStart + kPictureStep * n);
  }
  const auto units = intro_sound_units(kSoundUnits, kRushFirst, kRushLast);
  for (std::size_t k = 0; k < units.size(); ++k) {
    content.audio.push_back({units[k], kStart + kSoundStep * static_cast<kelprun::i64>(k)});
  }
  std::vector<kelprun::u8> file = talvok::test::write_movie(content);
  if (file.empty()) throw std::runtime_error("the movie's pictures could not be encoded");
  return file;
}

}  // namespace talvok::demo
