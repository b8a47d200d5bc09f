#pragma once
#include "kelprun/types.h"

namespace talvok {

// The replays' and the viewer's overlay, composed on a transparent 480 x 272 canvas, scaled to
// the layer and blended into it: the replay player's banner, the save hint and the timed message
// (the viewer's display is not drawn here yet). With pixels (premultiplied,
// width x height) it blends and says whether it drew; without, whether it has anything to draw.
// The scaled picture is kept while what it shows and the size stay the same.
bool replay_player_overlay(kelprun::u32* pixels, int width, int height);
// Drops the kept picture.
void reset_replay_player_overlay();

}  // namespace talvok
