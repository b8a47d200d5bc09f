#pragma once
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A .ghost file: "TKGHOST1", the rate, the count, the start distance and the words, little-endian.
struct GhostFile {
  kelprun::i32 rate = 30;  // 60 or 30
  float start_distance = 0;
  std::vector<kelprun::u32> words;
};

inline constexpr std::size_t kGhostHeaderBytes = 20;
inline constexpr kelprun::u32 kMostGhostWords = 1200;

std::string encode_ghost(kelprun::i32 rate, float start_distance, std::span<const kelprun::u32> words);

// Nothing for a wrong magic, a count outside 1..1200 or words cut short; bytes after the
// words are ignored, a rate other than 60 reads as 30, a non-finite distance as 0.
std::optional<GhostFile> decode_ghost(std::span<const kelprun::u8> bytes);

}  // namespace talvok

namespace talvok {

// Appends a ghost's words at the game's tick scale: as they are when the rates agree, each
// twice for a 30 ghost at 60, neighbours OR-ed in pairs for a 60 ghost at 30 (so a one-tick
// press survives).
void append_ghost_words(std::deque<kelprun::u32>& queue, kelprun::i32 rate, std::span<const kelprun::u32> words,
                        kelprun::i32 scale);

}  // namespace talvok
