#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

struct JsonMember;

// One value of a JSON document as the glTF reader walks it. Strings keep their bytes as they
// stand in the file (escapes resolved, nothing re-encoded); objects keep their members in file
// order, a name given twice listed twice.
struct JsonValue {
  enum Kind : kelprun::i32 { null = 0, boolean = 1, number_kind = 2, string = 3, array = 4, object = 5 };

  kelprun::i32 kind = null;
  double number = 0.0;  // 1.0 for true, 0.0 for false
  std::string text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// A cursor over JSON text; ok turns false at the first error and stays false.
struct JsonReader {
  const char* cursor = nullptr;
  const char* end = nullptr;
  bool ok = true;

  explicit JsonReader(std::string_view text) : cursor(text.data()), end(text.data() + text.size()) {}
};

// Deepest nesting read: values at depths 0 to this.
inline constexpr kelprun::i32 kJsonDepthLimit = 64;

// Reads one value at the cursor and leaves the cursor behind it. On failure ok is false and
// the value must not be used. Text after the value is not examined.
JsonValue json_value(JsonReader& reader, kelprun::i32 depth = 0);
// Reads a string whose opening double quote is at the cursor.
std::string json_string(JsonReader& reader);
void skip_json_space(JsonReader& reader);

// A whole document's top value; nothing when it cannot be read.
std::optional<JsonValue> parse_json(std::string_view text);

// The first member of that exact name, or null when there is none or the value is no object.
const JsonValue* json_member(const JsonValue& value, std::string_view name);
// Element index of an array, or null when out of range or the value is no array.
const JsonValue* json_item(const JsonValue& value, kelprun::u64 index);

}  // namespace talvok
