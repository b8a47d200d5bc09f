/*
 * Splits a binary glTF file into parsed JSON and a view of its binary data, and looks up array
 * elements by JSON numbers. Chunks are walked in file order; the first JSON chunk and the first
 * non-empty BIN chunk are kept, and other chunks are stepped over.
 */
#include <cmath>
#include <cstring>

#include "glb/glb_document.h"

namespace talvok {

namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u32 kJsonChunk = 0x4E4F534A;
constexpr u32 kBinChunk = 0x004E4942;

// Assembles the little-endian value byte by byte, whatever the host's byte order. The caller must
// have checked that four bytes remain.
u32 read_u32(std::string_view bytes, std::size_t at) {
  u32 value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<GlbDocument> read_glb_chunks(std::string_view bytes, std::string& error) {
  // 20 bytes are the 12-byte header and one 8-byte chunk header. The size is tested first, so the
  // reads after it stay in range.
  if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF" || read_u32(bytes, 4) != 2) {
    error = "is not a binary glTF 2.0 file";
    return std::nullopt;
  }
  GlbDocument document;
  bool have_json = false;
  u64 offset = 12;
  while (offset + 8 <= bytes.size()) {
    const u64 length = read_u32(bytes, offset);
    const u32 type = read_u32(bytes, offset + 4);
    // The sum is 64-bit, so a length near 2^32 cannot wrap past this test.
    if (offset + 8 + length > bytes.size()) {
      error = "has a chunk past its end";
      return std::nullopt;
    }
    const std::string_view data = bytes.substr(offset + 8, length);
    if (type == kJsonChunk && !have_json) {
      have_json = true;
      JsonReader reader(data);
      document.root = json_value(reader);
      if (!reader.ok || document.root.kind != JsonValue::object) {
        error = "has JSON that could not be read";
        return std::nullopt;
      }
    } else if (type == kBinChunk && document.bin.empty()) {
      document.bin = data;
    }
    // Chunks start on multiples of 4: one at 12 with 5 bytes of data ends at 25, and the next is
    // sought at 28.
    offset = (offset + 8 + length + 3) & ~u64{3};
  }
  if (!have_json) {
    error = "has no JSON chunk";
    return std::nullopt;
  }
  return document;
}

std::optional<u64> json_index(const JsonValue* value, std::size_t size) {
  if (value == nullptr) return std::nullopt;
  const double n = std::trunc(value->number);
  // Compared as doubles first, so that nan, infinities and huge values find nothing.
  if (!(n >= 0.0 && n < static_cast<double>(size))) return std::nullopt;
  return static_cast<u64>(n);
}

const JsonValue* json_indexed(const JsonValue* array, const JsonValue* number) {
  // A lookup in something that is missing or not an array finds nothing, so callers can chain
  // lookups without testing each step.
  if (array == nullptr || array->kind != JsonValue::array) return nullptr;
  const std::optional<u64> index = json_index(number, array->items.size());
  return index ? &array->items[*index] : nullptr;
}

}  // namespace talvok
