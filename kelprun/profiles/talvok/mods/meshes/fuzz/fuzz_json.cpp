// Fuzzed JSON text: the reader ends on every input without reading past the text, and a value
// it accepts can be walked whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "talvok/mesh_pack/json_value.h"

namespace {

std::size_t walk(const talvok::JsonValue& value) {
  std::size_t count = 1 + value.text.size();
  for (const auto& item : value.items) count += walk(item);
  for (const auto& [name, member] : value.members) count += name.size() + walk(member);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  talvok::JsonReader reader(text);
  const talvok::JsonValue value = talvok::json_value(reader);
  if (reader.cursor < text.data() || reader.cursor > text.data() + text.size()) std::abort();
  if (reader.ok) (void)walk(value);
  return 0;
}
