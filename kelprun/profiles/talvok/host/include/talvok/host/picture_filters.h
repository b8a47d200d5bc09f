#pragma once
#include <vector>

#include "kelprun/types.h"
#include "talvok/settings/settings.h"

namespace talvok {

// The software picture filters of the window: with the graphics setting, sharpening, bloom
// and the colour grade; with the alternate art, its film look (grain moving with `frame`).
// Every graphics value is taken clamped to 0..100. Source and destination are width x height
// 0x00RRGGBB pictures and must not overlap.
void picture_filters(const kelprun::u32* source, kelprun::u32* destination, int width, int height,
                     const Settings& settings, bool alt_art, kelprun::u32 frame);

}  // namespace talvok
