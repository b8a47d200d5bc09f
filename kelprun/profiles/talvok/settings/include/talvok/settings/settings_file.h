#pragma once
#include <array>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/settings/settings_state.h"

namespace talvok {

// Reads the file at state.path into the live values, line by line ("key=value"; unknown keys
// and lines without "=" are skipped). False when the file cannot be opened; nothing changes then.
bool read_settings(SettingsState& state);

// The whole file as the writer writes it, in its fixed key order.
std::string settings_text(const SettingsState& state);

// Replaces the file with settings_text (atomically: never a half-written file). Nothing to do
// when the path is empty. On failure prints "[gpu] could not write <path>" and returns false.
bool write_settings(const SettingsState& state);

// When `line_key` is `name`, stores the value read as a decimal clamped to 0..100.
void read_clamped_percent(std::string_view line_key, std::string_view value, std::string_view name, int& out);

// "name=w0,w1,...,w7\n" in lower-case hexadecimal; nothing when all words are 0.
void write_hex_array(std::string& out, std::string_view name, const std::array<kelprun::u32, 8>& words);

// "nearest" 0, "bilinear" 1, "game" 2 (exact); anything else gives the fallback.
int texture_filter_from_name(std::string_view name, int fallback);

// The name of a texture filter number, "nearest" for anything unknown.
const char* texture_filter_name(int filter);

}  // namespace talvok
