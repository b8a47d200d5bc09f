#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace kelprun {

// The one reader of the process environment. Every switch of the program (TALVOK_*, KELPRUN_*)
// is read through these functions, once, when its owner starts, into the owner's record; no
// frame or dispatch path reads the environment. The README's table lists every switch.

// The variable's value; nothing when it is not set. The text stays valid until the variable
// is changed: copy it to keep it.
std::optional<std::string_view> env_value(const char* name);

// The variable's value as a copy of its own; nothing when it is not set.
std::optional<std::string> env_string(const char* name);

// The variable's value, empty when it is not set.
std::string_view env_text(const char* name);

// A flag variable counts as set when it exists, even with an empty value.
bool env_flag(const char* name);

// A switch counts as on when it is set to a value that is not empty and does not begin with 0.
bool env_switch_on(const char* name);

// Whether the variable is set to a value that begins with this character (the mods' switches:
// "0..." turns a default-on feature off, "1..." a default-off one on).
bool env_begins_with(const char* name, char first);

// Parses the whole text as an unsigned number in C notation: decimal, 0x hexadecimal
// or leading-0 octal. Empty text, trailing characters or overflow give nothing.
std::optional<u64> parse_c_unsigned(std::string_view text);

// The variable's value parsed by parse_c_unsigned; nothing when unset or malformed.
std::optional<u64> env_unsigned(const char* name);

// Sets the variable to the value unless it is set already (an empty value counts as set).
void env_default(const char* name, const char* value);

// Sets the variable to the value; an empty value removes it. For a mode that fixes the
// switches of the rest of the start-up before their owners read them.
void env_set(const char* name, const std::string& value);

}  // namespace kelprun
