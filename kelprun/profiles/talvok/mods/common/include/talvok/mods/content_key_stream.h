#pragma once
#include <cstddef>

#include "kelprun/types.h"

namespace talvok {

// The texture content key taken in pieces, the pixels handed over in row-major order: the
// same key as texture_content_key over all of them. A decoder feeds each run of pixels as it
// decodes it, so that the key's chain of multiplies runs beside the decode.
class ContentKeyStream {
 public:
  ContentKeyStream(kelprun::i32 width, kelprun::i32 height);
  // The next pixels; those past width x height in total are not part of the key.
  void add(const kelprun::u32* pixels, std::size_t count);
  kelprun::u64 finish();

 private:
  kelprun::u64 h_;
  std::size_t left_;  // pixels still taken
  bool holding_ = false;
  kelprun::u32 held_ = 0;  // the first pixel of a pair whose second has not come yet
};

}  // namespace talvok
