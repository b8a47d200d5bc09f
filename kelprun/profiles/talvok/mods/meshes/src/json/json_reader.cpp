/*
 * Turns JSON text into a tree of values by recursive descent. One reader is passed by reference
 * through the whole parse: its cursor moves forward over the text, and its ok flag, once cleared,
 * stays cleared, which stops the loops above and makes parse_json give no value. json_value picks
 * the reader for the next value from its first bytes, and objects and arrays call it again one
 * level deeper. What follows the first complete value is not looked at.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "talvok/mesh_pack/json_value.h"
#include "text/c_number.h"

namespace talvok {

namespace {

// Bytes of a number handed to strtod; a longer number is read from its first ones only.
constexpr std::size_t kNumberBytes = 64;

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool at_word(const JsonReader& r, const char* word) {
  const std::size_t length = std::strlen(word);
  // The length test comes first so that memcmp cannot read past the end of the text.
  return static_cast<std::size_t>(r.end - r.cursor) >= length && std::memcmp(r.cursor, word, length) == 0;
}

void read_object(JsonReader& r, JsonValue& value, kelprun::i32 depth) {
  value.kind = JsonValue::object;
  ++r.cursor;
  skip_json_space(r);
  if (r.cursor < r.end && *r.cursor == '}') {
    ++r.cursor;
    return;
  }
  // Each way out of this loop but the closing brace falls through to the failure below. A comma
  // leads back to the test for a quote, so {"a":1,} fails.
  while (r.ok) {
    skip_json_space(r);
    if (r.cursor >= r.end || *r.cursor != '"') break;
    std::string name = json_string(r);
    skip_json_space(r);
    if (!r.ok || r.cursor >= r.end || *r.cursor != ':') break;
    ++r.cursor;
    JsonValue member = json_value(r, depth + 1);
    value.members.push_back(JsonMember{std::move(name), std::move(member)});
    skip_json_space(r);
    if (!r.ok || r.cursor >= r.end) break;
    if (*r.cursor == ',') {
      ++r.cursor;
      continue;
    }
    if (*r.cursor == '}') {
      ++r.cursor;
      return;
    }
    break;
  }
  r.ok = false;
}

void read_array(JsonReader& r, JsonValue& value, kelprun::i32 depth) {
  value.kind = JsonValue::array;
  ++r.cursor;
  skip_json_space(r);
  if (r.cursor < r.end && *r.cursor == ']') {
    ++r.cursor;
    return;
  }
  while (r.ok) {
    value.items.push_back(json_value(r, depth + 1));
    skip_json_space(r);
    if (!r.ok || r.cursor >= r.end) break;
    if (*r.cursor == ',') {
      ++r.cursor;
      continue;
    }
    if (*r.cursor == ']') {
      ++r.cursor;
      return;
    }
    break;
  }
  r.ok = false;
}

void read_number(JsonReader& r, JsonValue& value) {
  // The text need not end in a NUL, which strtod needs, so the bytes are copied; the spare zeroed
  // byte ends a full copy.
  char copy[kNumberBytes + 1] = {};
  const std::size_t length = std::min<std::size_t>(kNumberBytes, static_cast<std::size_t>(r.end - r.cursor));
  std::memcpy(copy, r.cursor, length);
  std::size_t taken = 0;
  const double number = c_locale_strtod(copy, taken);
  // A character that begins no value also ends up here, such as the ']' after the comma in [1,].
  if (taken == 0) {
    r.ok = false;
    return;
  }
  value.kind = JsonValue::number_kind;
  value.number = number;
  r.cursor += taken;
}

int escape_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 87;
}

}  // namespace

void skip_json_space(JsonReader& r) {
  while (r.cursor < r.end && is_json_space(*r.cursor)) ++r.cursor;
}

std::string json_string(JsonReader& r) {
  std::string text;
  // The caller has the cursor on the opening quote, so it is passed over without a test.
  ++r.cursor;
  while (true) {
    if (r.cursor >= r.end) {
      r.ok = false;
      return text;
    }
    const char c = *r.cursor++;
    if (c == '"') return text;
    // A backslash as the last byte is kept as text; the next turn then finds the end and fails.
    if (c != '\\' || r.cursor >= r.end) {
      text.push_back(c);
      continue;
    }
    const char e = *r.cursor++;
    switch (e) {
      case 'b': text.push_back('\b'); break;
      case 'f': text.push_back('\f'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      case 't': text.push_back('\t'); break;
      case 'u': {
        // Unsigned so that stray bytes after \u cannot overflow; only codes below 128 are
        // kept as themselves.
        unsigned code = 0;
        for (int i = 0; i < 4 && r.cursor < r.end; ++i) code = code * 16 + static_cast<unsigned>(escape_digit(*r.cursor++));
        text.push_back(code < 128 ? static_cast<char>(code) : '?');
        break;
      }
      default: text.push_back(e); break;
    }
  }
}

JsonValue json_value(JsonReader& r, kelprun::i32 depth) {
  JsonValue value;
  skip_json_space(r);
  // The depth test bounds the recursion, and so the stack, for deeply nested input.
  if (r.cursor >= r.end || depth > kJsonDepthLimit) {
    r.ok = false;
    return value;
  }
  const char c = *r.cursor;
  if (c == '{') {
    read_object(r, value, depth);
  } else if (c == '[') {
    read_array(r, value, depth);
  } else if (c == '"') {
    value.kind = JsonValue::string;
    value.text = json_string(r);
  } else if (at_word(r, "true") || at_word(r, "null")) {
    // Both words are four bytes long. null leaves the value as it was constructed.
    if (*r.cursor == 't') {
      value.kind = JsonValue::boolean;
      value.number = 1.0;
    }
    r.cursor += 4;
  } else if (at_word(r, "false")) {
    value.kind = JsonValue::boolean;
    r.cursor += 5;
  } else {
    read_number(r, value);
  }
  return value;
}

std::optional<JsonValue> parse_json(std::string_view text) {
  JsonReader reader(text);
  JsonValue value = json_value(reader);
  if (!reader.ok) return std::nullopt;
  return value;
}

const JsonValue* json_member(const JsonValue& value, std::string_view name) {
  if (value.kind != JsonValue::object) return nullptr;
  // Repeated names are all kept in members, and the first one wins: {"a":1,"a":2} gives 1.
  for (const auto& [member_name, member] : value.members)
    if (member_name == name) return &member;
  return nullptr;
}

const JsonValue* json_item(const JsonValue& value, kelprun::u64 index) {
  if (value.kind != JsonValue::array || index >= value.items.size()) return nullptr;
  return &value.items[index];
}

}  // namespace talvok
