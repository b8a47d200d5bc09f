#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// One lobby datagram: "TNL1", a space, the kind and a line feed, then key=value lines, each
// ended by a line feed. No length field: the datagram's length is the message's.
struct LobbyMessage {
  std::string kind;
  std::map<std::string, std::string> fields;  // a key that comes twice keeps its last value
};

// Fields in the order they are sent; a key given twice is sent twice.
using LobbyFields = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view LOBBY_PREFIX = "TNL1";
// Every reader of lobby datagrams receives into a buffer of this size.
inline constexpr std::size_t LOBBY_DATAGRAM_CAPACITY = 2048;
// Every value on the wire is cut to this many bytes.
inline constexpr std::size_t LOBBY_VALUE_LIMIT = 96;

// Keys and the kind go out unchanged; each value through clean_text (value, 96).
std::string build_lobby_message(std::string_view kind, const LobbyFields& fields);

// False for a datagram shorter than 6 bytes, without the "TNL1 " prefix or with an empty kind.
// Lines split at line feeds only (a carriage return stays in its line); a line without "="
// is skipped.
bool parse_lobby_message(const char* data, std::size_t length, LobbyMessage& out);

// The value of key, or the default when the key is missing (an empty value stays empty).
std::string get_field(const LobbyMessage& message, std::string_view key, std::string_view fallback = {});

// The default when the key is missing or empty; else the decimal number at the start of the
// value, as atoi reads it but saturated to the int range.
int field_int(const LobbyMessage& message, std::string_view key, int fallback);

// A flag is true only for the value "1".
bool field_flag(const LobbyMessage& message, std::string_view key);

// The clock field "t": an unsigned 32-bit decimal number of milliseconds (its low 32 bits
// past that range); 0 when missing.
kelprun::u32 field_time(const LobbyMessage& message, std::string_view key = "t");

}  // namespace talvok
