#pragma once

namespace talvok {

// Fills the texture decoder's texture-mods hooks and the draws' replacement sampling with the
// replacement list: the program calls it once at start-up.
void install_texture_mods();

}  // namespace talvok
