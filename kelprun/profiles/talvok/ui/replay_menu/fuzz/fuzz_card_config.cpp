// Any bytes as the card file: the parser never fails, and always ends with entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "talvok/replay_menu/card_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool translation : {false, true}) {
    const talvok::CardConfig config = talvok::parse_card_config(text, translation);
    if (config.entries.empty()) std::abort();
  }
  return 0;
}
