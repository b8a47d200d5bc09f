#pragma once
#include <vector>

#include "kelprun/types.h"

// Report descriptors of the made-up devices, byte for byte.
namespace talvok::testing {

// A generic game pad without report ids: 12 buttons and 4 bits of padding, a 4-bit hat
// (0-7) and 4 bits of padding, then X, Y, Z, Rz of 8 bits (0-255). Input reports are
// 7 bytes (8 with the id byte).
std::vector<kelprun::u8> generic_gamepad_descriptor();

// A pad with report id 1: 8 buttons, then X and Y of 16 bits (-32768..32767); an output
// report 2 of 8 bytes.
std::vector<kelprun::u8> numbered_signed_descriptor();

// A Sony-like descriptor: input report 1 of 63 bytes, output report 5 of 31 bytes, feature
// report 2 of 36 bytes.
std::vector<kelprun::u8> sony_descriptor();

// A Switch-like descriptor: input reports 0x30 and 0x3F, output reports 0x01 and 0x80 of
// 48 and 63 bytes.
std::vector<kelprun::u8> switch_descriptor();

}  // namespace talvok::testing
