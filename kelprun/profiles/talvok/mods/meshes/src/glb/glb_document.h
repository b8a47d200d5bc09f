#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/mesh_pack/json_value.h"

namespace talvok {

// A binary glTF file split into its JSON tree and its BIN chunk.
struct GlbDocument {
  JsonValue root;
  std::string_view bin;
};

// The chunks of the file's bytes (which must outlive the document); nothing with the error
// text when the file is refused.
std::optional<GlbDocument> read_glb_chunks(std::string_view bytes, std::string& error);

// A JSON number used to index an array of this size: nothing unless it is finite and, once
// truncated toward zero, from 0 up to below the size.
std::optional<kelprun::u64> json_index(const JsonValue* value, std::size_t size);
// The element of an array that a JSON number names; null when there is none.
const JsonValue* json_indexed(const JsonValue* array, const JsonValue* number);

// One accessor as count x components floats in element order; false with the error text.
bool gltf_accessor(const GlbDocument& document, const JsonValue* index, kelprun::i32 components,
                   std::vector<float>& out, kelprun::u64& count, std::string& error);

// The element count an accessor declares, before its data is looked at (0 when it names none).
kelprun::u64 gltf_accessor_count(const GlbDocument& document, const JsonValue* index);

// A node's local matrix, 16 floats column-major.
std::array<float, 16> gltf_node_matrix(const JsonValue& node);

}  // namespace talvok
