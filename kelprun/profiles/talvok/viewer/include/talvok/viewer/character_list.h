#pragma once

namespace kelprun {
class Runtime;
}

namespace talvok {

// The game's code table less duplicates, codes without a display name and the left-out
// codes, into the viewer's character list; the selection on the current character.
void build_character_list(const kelprun::Runtime& runtime);

}  // namespace talvok
