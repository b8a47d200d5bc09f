#pragma once
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace test_support {

// VAG ADPCM data for SAS tests: 28 samples a 16-byte block, each block with the filter
// and shift that reproduce its samples best (ties to the lower filter, then the lower
// shift). `flags` gives each block's flag byte; blocks past its end get 0.
std::vector<kelprun::u8> encode_vag(std::span<const kelprun::i16> samples,
                                    std::span<const kelprun::u8> flags = {});

// The samples a VAG decoder gives for `data` (every block, flags ignored).
std::vector<kelprun::i16> decode_vag(std::span<const kelprun::u8> data);

}  // namespace test_support
