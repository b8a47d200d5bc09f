#pragma once
#include <filesystem>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Asks for a pass shot at the next rendered frame; the outcome text is emptied.
void request_pass_shot(const std::filesystem::path& prefix, kelprun::u64 width, kelprun::u64 height,
                       bool scene_range);
// Hands out the outcome text ("saved ..." / "failed: ..."); returns the requests handled so far.
kelprun::u64 pass_shot_result(std::string& text);

// Writes prefix_beauty.png, prefix_depth.png and prefix_normal.png of the displayed frame,
// rebuilt from the depth buffer and the last fighter view. Empty on success, else the reason.
std::string screenshot_passes(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride,
                              kelprun::u32 format);

// The frame end's handling of a pending request: runs it, prints and stores the outcome.
void handle_pass_shot_request(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride,
                              kelprun::u32 format);

}  // namespace talvok
