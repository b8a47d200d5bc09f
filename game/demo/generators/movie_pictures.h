#pragma once
#include "talvok/movie_writer/movie_writer.h"

namespace talvok::demo {

inline constexpr int kIntroPictures = 36;

// Picture `n` of the intro movie's kIntroPictures, drawn in RGB and converted to studio-range
// YCbCr 4:2:0.
talvok::test::MoviePicture intro_picture(int n);

}  // namespace talvok::demo
