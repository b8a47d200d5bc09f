/*
 * Reads glTF accessors out of the BIN chunk as floats and builds node matrices. gltf_accessor
 * follows the JSON from accessor to buffer view, settles type, offsets and stride, proves that the
 * last element ends inside the chunk, and only then converts component by component. Numbers from
 * the JSON go through json_size before they are used as sizes. gltf_node_matrix stands apart and
 * needs only the node's own JSON.
 */
#include <cmath>
#include <cstring>

#include "glb/glb_document.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u64;

// A member of another kind counts as absent, so callers fall back to their default instead of
// refusing the file.
const JsonValue* number_member(const JsonValue& value, std::string_view name) {
  const JsonValue* member = json_member(value, name);
  return member != nullptr && member->kind == JsonValue::number_kind ? member : nullptr;
}

// 0 stands for any other type name, matrices included, and never matches a request for 1 to 4
// components.
i32 type_components(std::string_view type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4") return 4;
  return 0;
}

// An unknown type also gets size 1; it passes through here and is refused later by read_component.
u64 component_size(double type) {
  if (type == 5125 || type == 5126) return 4;
  if (type == 5122 || type == 5123) return 2;
  return 1;
}

// A count, offset or stride: nothing unless finite and, truncated, from 0 up to 2^63, so that
// the end of the data can be computed exactly.
std::optional<u64> json_size(const JsonValue* value) {
  if (value == nullptr) return u64{0};
  const double n = std::trunc(value->number);
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(n >= 0.0 && n < 9223372036854775808.0)) return std::nullopt;
  return static_cast<u64>(n);
}

template <typename T>
T read_as(const char* at) {
  T value;
  // Copied because the offset and stride come from the file and may leave the value unaligned.
  std::memcpy(&value, at, sizeof value);
  return value;
}

// One component as the component type reads it; false for a type outside the table.
bool read_component(double type, bool normalized, const char* at, float& out) {
  if (type == 5120) {
    const auto v = read_as<kelprun::i8>(at);
    // The signed range has one more negative value: -128 / 127 is about -1.008 and is raised to
    // -1.
    out = normalized ? std::max(v / 127.0f, -1.0f) : v;
  } else if (type == 5121) {
    const auto v = read_as<kelprun::u8>(at);
    out = normalized ? v / 255.0f : v;
  } else if (type == 5122) {
    const auto v = read_as<kelprun::i16>(at);
    out = normalized ? std::max(v / 32767.0f, -1.0f) : v;
  } else if (type == 5123) {
    const auto v = read_as<kelprun::u16>(at);
    out = normalized ? v / 65535.0f : v;
  } else if (type == 5125) {
    // A float holds whole numbers exactly only up to 2^24, so 16777217 becomes 16777216. The
    // normalized flag plays no part for this type.
    out = static_cast<float>(read_as<kelprun::u32>(at));
  } else if (type == 5126) {
    out = read_as<float>(at);
  } else {
    return false;
  }
  return true;
}

}  // namespace

u64 gltf_accessor_count(const GlbDocument& document, const JsonValue* index) {
  const JsonValue* accessor = json_indexed(json_member(document.root, "accessors"), index);
  if (accessor == nullptr) return 0;
  return json_size(number_member(*accessor, "count")).value_or(0);
}

bool gltf_accessor(const GlbDocument& document, const JsonValue* index, i32 components, std::vector<float>& out,
                   u64& count, std::string& error) {
  const JsonValue* accessor = json_indexed(json_member(document.root, "accessors"), index);
  if (accessor == nullptr) {
    error = "names an accessor it does not have";
    return false;
  }
  const JsonValue* view_number = json_member(*accessor, "bufferView");
  if (view_number == nullptr) {
    error = "has an accessor with no buffer view (sparse ones are not read)";
    return false;
  }
  const JsonValue* view = json_indexed(json_member(document.root, "bufferViews"), view_number);
  const JsonValue* buffer = view != nullptr ? json_member(*view, "buffer") : nullptr;
  // A missing buffer number, or one that is not a number, is taken as buffer 0, the BIN chunk.
  if (view == nullptr || (buffer != nullptr && buffer->kind == JsonValue::number_kind && buffer->number != 0.0)) {
    error = "has a buffer view outside its BIN chunk";
    return false;
  }
  const JsonValue* component_type = number_member(*accessor, "componentType");
  const double type = component_type != nullptr ? component_type->number : 5126.0;
  const JsonValue* type_text = json_member(*accessor, "type");
  const std::string type_name = type_text != nullptr ? type_text->text : std::string();
  if (type_components(type_name) != components) {
    error = "has an accessor of type " + type_name + " where another was expected";
    return false;
  }
  const u64 size = component_size(type);
  const JsonValue* normalized = json_member(*accessor, "normalized");
  const bool normal = normalized != nullptr && normalized->number != 0.0;
  const JsonValue* stride_member = number_member(*view, "byteStride");
  const std::optional<u64> read_count = json_size(number_member(*accessor, "count"));
  const std::optional<u64> accessor_offset = json_size(number_member(*accessor, "byteOffset"));
  const std::optional<u64> view_offset = json_size(number_member(*view, "byteOffset"));
  // Without a stride the elements are tightly packed: three 4-byte floats step by 12 bytes.
  const std::optional<u64> stride =
      stride_member != nullptr && stride_member->number != 0.0 ? json_size(stride_member) : u64{size * components};
  out.clear();
  count = read_count.value_or(1);
  // An empty accessor succeeds before its offsets are looked at. This also keeps count - 1 below
  // from wrapping.
  if (read_count && *read_count == 0) return true;
  // In 128 bits: no sum of values below 2^63 can wrap.
  using u128 = unsigned __int128;
  // The last element needs only its own bytes, not a whole stride. Three elements of 12 bytes at
  // stride 16 from offset 0 need 12 + 16 * 2 = 44 bytes, not 48.
  if (!read_count || !accessor_offset || !view_offset || !stride ||
      u128{*accessor_offset} + *view_offset + size * components + u128{*stride} * (count - 1) > document.bin.size()) {
    error = "has an accessor past the end of its data";
    return false;
  }
  const u64 offset = *accessor_offset + *view_offset;
  out.resize(count * components);
  for (u64 e = 0; e < count; ++e)
    for (i32 j = 0; j < components; ++j) {
      if (!read_component(type, normal, document.bin.data() + offset + e * *stride + j * size, out[e * components + j])) {
        // out already has its full size here, so its contents mean something only when the result
        // is true.
        error = "has an accessor of an unknown component type";
        return false;
      }
    }
  return true;
}

std::array<float, 16> gltf_node_matrix(const JsonValue& node) {
  auto numbers = [&](std::string_view name, std::size_t length) -> const JsonValue* {
    const JsonValue* member = json_member(node, name);
    // A member of the wrong kind or length counts as absent, which leaves the identity value for
    // that part.
    return member != nullptr && member->kind == JsonValue::array && member->items.size() == length ? member : nullptr;
  };
  std::array<float, 16> m{};
  // A full matrix wins; translation, rotation and scale are then not looked at.
  if (const JsonValue* matrix = numbers("matrix", 16)) {
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(matrix->items[i].number);
    return m;
  }
  float t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
  if (const JsonValue* v = numbers("translation", 3))
    for (int i = 0; i < 3; ++i) t[i] = static_cast<float>(v->items[i].number);
  if (const JsonValue* v = numbers("rotation", 4))
    for (int i = 0; i < 4; ++i) q[i] = static_cast<float>(v->items[i].number);
  if (const JsonValue* v = numbers("scale", 3))
    for (int i = 0; i < 3; ++i) s[i] = static_cast<float>(v->items[i].number);
  // The quaternion is stored x, y, z, w and used as given; the formula yields a pure rotation only
  // for unit length.
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  const float columns[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                               {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                               {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
  // Scaling whole columns applies the scale before the rotation. With scale (2, 1, 1) and a
  // quarter turn about z, the first column is 2 * (0, 1, 0), so the point (1, 0, 0) lands on (0,
  // 2, 0) before translation.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[4 * c + r] = s[c] * columns[c][r];
  m[12] = t[0];
  m[13] = t[1];
  m[14] = t[2];
  m[15] = 1;
  return m;
}

}  // namespace talvok
