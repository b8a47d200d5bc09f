// Any bytes through the ghost reader, then played into a brain's queue at both tick rates:
// the reader never reads past the bytes and the queue never holds more than twice the words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "brain/ai_brain.h"
#include "ghosts/ghost_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<talvok::GhostFile> ghost = talvok::decode_ghost(std::span<const std::uint8_t>(data, size));
  if (!ghost) return 0;
  if (ghost->words.empty() || ghost->words.size() > talvok::kMostGhostWords) std::abort();
  if (ghost->rate != 30 && ghost->rate != 60) std::abort();
  talvok::AiBrain brain = talvok::init_ai_brain(1, 0x09000000);
  for (const int scale : {1, 2}) {
    brain.queue.clear();
    talvok::append_ghost_words(brain.queue, ghost->rate, ghost->words, scale);
    if (brain.queue.empty() || brain.queue.size() > 2 * talvok::kMostGhostWords) std::abort();
    while (!brain.queue.empty()) brain.queue.pop_front();
  }
  return 0;
}
