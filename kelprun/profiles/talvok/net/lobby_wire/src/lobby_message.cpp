/*
 * Builds and parses the text datagrams of the lobby and reads typed values out of a parsed
 * message. Parsing copies the kind and fields into the message, so it doesn't depend on the
 * receive buffer afterwards. The field readers share one lookup and differ in how they treat a
 * missing or empty value.
 */
#include "talvok/lobby_wire/lobby_message.h"

#include "kelprun/saturating_numbers.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

std::string build_lobby_message(std::string_view kind, const LobbyFields& fields) {
  std::string out;
  out.reserve(16 + fields.size() * 24);
  out.append(LOBBY_PREFIX).append(" ").append(kind).append("\n");
  for (const auto& [key, value] : fields) {
    // Cleaning removes line feeds from the value, so a value can't start a line of its own.
    out.append(key).append("=").append(clean_text(value, LOBBY_VALUE_LIMIT)).append("\n");
  }
  return out;
}

bool parse_lobby_message(const char* data, std::size_t length, LobbyMessage& out) {
  // Six bytes are the prefix, the space and one more byte, which also makes reading text[4] valid.
  if (length < 6) return false;
  const std::string_view text(data, length);
  if (text.substr(0, 4) != LOBBY_PREFIX || text[4] != ' ') return false;
  std::string_view rest = text.substr(5);
  bool first = true;
  while (true) {
    const std::size_t end = rest.find('\n');
    // Without a further line feed, end is npos and the line is all that remains, so an
    // unterminated last line still counts.
    const std::string_view line = rest.substr(0, end);
    if (first) {
      out.kind.assign(line);
      out.fields.clear();
      first = false;
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c".
      out.fields.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // An empty kind is found only here, after out has been overwritten.
  return !out.kind.empty();
}

namespace {

const std::string* find_field(const LobbyMessage& message, std::string_view key) {
  const auto found = message.fields.find(std::string(key));
  // The pointer refers into the message's map and holds only while that entry exists.
  return found == message.fields.end() ? nullptr : &found->second;
}

}  // namespace

std::string get_field(const LobbyMessage& message, std::string_view key, std::string_view fallback) {
  const std::string* value = find_field(message, key);
  return value != nullptr ? *value : std::string(fallback);
}

int field_int(const LobbyMessage& message, std::string_view key, int fallback) {
  const std::string* value = find_field(message, key);
  if (value == nullptr || value->empty()) return fallback;
  return kelprun::read_decimal(*value);
}

bool field_flag(const LobbyMessage& message, std::string_view key) {
  const std::string* value = find_field(message, key);
  return value != nullptr && *value == "1";
}

kelprun::u32 field_time(const LobbyMessage& message, std::string_view key) {
  const std::string* value = find_field(message, key);
  if (value == nullptr) return 0;
  return static_cast<kelprun::u32>(kelprun::read_decimal_word(*value));
}

}  // namespace talvok
