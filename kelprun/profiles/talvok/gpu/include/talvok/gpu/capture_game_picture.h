#pragma once

namespace talvok {

// A host screen is about to draw over the game's last picture: when that frame was shown
// straight from its render-scale surface (so the frame picture never received its pixels), the
// surface is brought back and converted into the frame picture, and the presenter stops showing
// the surface. Once a shown frame: a second call does nothing. Main thread.
void capture_game_picture();

}  // namespace talvok
