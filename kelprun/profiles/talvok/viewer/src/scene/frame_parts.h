#pragma once
#include <vector>

#include "talvok/viewer/viewer_links.h"

namespace kelprun {
class Runtime;
}

// The frame step's parts in their own files.
namespace talvok {

// Step 12.6: actor 1's pad and the other actors' input words.
void feed_actor_input();
// Step 12.7: the texture census and dumps (TALVOK_VIEWER_FACES, TALVOK_VIEWER_DUMP_DIR).
void texture_census(const kelprun::Runtime& runtime, const std::vector<ViewerTexture>& textures);
// Step 12.8: the per-frame trace (TALVOK_VIEWER_TRACE).
void viewer_trace(const kelprun::Runtime& runtime);
// The census, the dumped addresses and the switches looked up again at the next use.
void reset_frame_diagnostics();

}  // namespace talvok
