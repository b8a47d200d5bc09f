#pragma once
#include <vector>

#include "kelprun/types.h"
#include "talvok/atrac/decoder.h"

namespace talvok::test {

// libavcodec called directly, as a check on the decoder layer and on what plays its output:
// each frame's samples, interleaved stereo (a one-channel stream on both sides), converted to
// 16 bits as the layer converts them. A frame the library refuses gives no samples; an empty
// result means the decoder could not be opened.
std::vector<std::vector<kelprun::i16>> direct_decode(const DecoderParams& params,
                                                     const std::vector<std::vector<kelprun::u8>>& frames);

}  // namespace talvok::test
