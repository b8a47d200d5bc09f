#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/merge/merge_patches.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The Replays card's pictures appended to the title set, made from the game's own pictures
// after the card's look: a background with its palette turned, the character art cut into the
// first card's frame, and the mode label. Each maker writes one whole picture-set entry into
// `out`, or returns false with the message.
std::vector<AppendedPicture> replay_card_pictures(kelprun::Runtime& runtime);

bool replay_card_background(const std::vector<kelprun::u8>& set, std::vector<kelprun::u8>& out, std::string& message);
bool replay_card_art(kelprun::Runtime& runtime, const std::vector<kelprun::u8>& set, std::vector<kelprun::u8>& out,
                     std::string& message);

// The content key of a made picture, by which the GE's texture decoder knows it on screen;
// zero until that picture has been made.
struct ReplayCardKey {
  kelprun::u64 key = 0;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
};
inline constexpr std::size_t kReplayCardPictures = 3;
std::array<ReplayCardKey, kReplayCardPictures>& replay_card_keys();

// Keeps the key of picture `index` (0 to 2) as the texture decoder will see it.
void replay_card_logged(std::size_t index, std::span<const kelprun::u8> entry);

// Whether a decoded texture (0xAABBGGRR words, rows `width` apart) is one of the card's pictures,
// alone or as the top-left part of a texture up to twice its size.
bool is_replay_card_picture(std::span<const kelprun::u32> pixels, kelprun::i32 width, kelprun::i32 height);

}  // namespace talvok
