#pragma once
#include <string_view>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

namespace talvok {

// The kind of a HID collection, none for what this library leaves alone: collections that
// are not joysticks or game pads, XInput devices ("IG_" in the path), and the vendors whose
// pads other drivers present.
PadKind classify(kelprun::u32 vendor, kelprun::u32 product, kelprun::u32 usage_page,
                 kelprun::u32 usage, std::string_view path);

}  // namespace talvok
