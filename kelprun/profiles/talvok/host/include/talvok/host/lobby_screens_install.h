#pragma once

namespace talvok {

// The lobby's and the post-match's pictures, the match-ended notice and the texture mods'
// faces and names, handed to the services that ask for them.
void install_lobby_screens();

}  // namespace talvok
