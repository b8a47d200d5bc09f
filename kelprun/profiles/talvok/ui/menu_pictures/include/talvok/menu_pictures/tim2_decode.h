#pragma once
#include <cstddef>

#include "talvok/canvas/canvas.h"

namespace talvok {

// The first picture of a TIM2 image, 4-bit (low nibble first) or 8-bit indices into a
// palette of 24- or 32-bit entries, as straight-alpha 0xAARRGGBB. Refused (false) when it
// is shorter than 64 bytes, has no "TIM2" magic, a side of 0, a palette ending past the
// bytes, fewer index bytes than its pixels need, or another image type. Palette entries past
// what the palette holds are 0; a palette whose alphas never exceed 128 counts 128 as opaque;
// a 256-colour palette is stored with bits 3 and 4 of its index exchanged.
bool decode_tim2(const u8* data, std::size_t size, MenuPicture& out);

}  // namespace talvok
