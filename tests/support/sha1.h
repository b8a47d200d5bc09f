#pragma once
#include <string_view>

#include "kelprun/types.h"

namespace test_support {

// The NID of a PSP function name: the first four bytes of its SHA-1, little-endian.
kelprun::u32 nid_of_name(std::string_view name);

}  // namespace test_support
