#pragma once

namespace talvok {

// Fills the texture decoder's texture-mods hooks, the draws' replacement sampling and the
// settings file's texture-mods keys: the program calls it once at start-up, before the
// settings file is read.
void install_texture_mods();

}  // namespace talvok
