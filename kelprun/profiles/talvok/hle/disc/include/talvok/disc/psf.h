#pragma once
#include <span>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// The text value of `key` in a PSF file (PARAM.SFO). Empty when the bytes are no PSF, the key
// is missing or holds an integer, or its value lies outside the bytes.
std::string read_psf_string(std::span<const kelprun::u8> bytes, std::string_view key);

}  // namespace talvok
