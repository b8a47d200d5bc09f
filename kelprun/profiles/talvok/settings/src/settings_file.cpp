/*
 * Reads and writes the settings file as "key=value" lines. Reading strips each line's end,
 * translates old key names, offers the line to the texture hook and then looks it up in the
 * percent table and the rule table, which store straight into the live state. Writing builds the
 * whole text from that state in a fixed order and replaces the file. The two directions are
 * separate lists, so a new key needs both a reading rule and a line in settings_text.
 */
#include "talvok/settings/settings_file.h"
#include "talvok/settings/settings_file_hooks.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "kelprun/atomic_file.h"
#include "kelprun/format.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/settings/settings_rules.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::read_decimal;
using kelprun::read_decimal_word;
using kelprun::read_hexadecimal;

// Only the exact text "1" turns a switch on; "true" or an empty value turns it off.
bool is_one(std::string_view value) { return value == "1"; }
// The opposite leaning: anything but "0", even an empty value, counts as on.
bool is_not_zero(std::string_view value) { return value != "0"; }


// Up to N comma-separated numbers; slots past the last number keep their value.
template <typename Word, std::size_t N, typename Read>
void read_words(std::string_view value, std::array<Word, N>& words, Read read) {
  // For example "5,7" sets slots 0 and 1 and leaves the others alone; numbers beyond the last slot
  // are ignored.
  for (std::size_t slot = 0; slot < N; ++slot) {
    // Without a comma, find gives npos and substr takes the whole rest as the last number.
    const std::size_t comma = value.find(',');
    // Converting keeps the low 32 bits, as storing strtol's result in a word does.
    words[slot] = static_cast<Word>(static_cast<u32>(read(value.substr(0, comma))));
    if (comma == std::string_view::npos) return;
    value.remove_prefix(comma + 1);
  }
}

// Each rule gets both the record and the state around it, since sharp_upscale and iso_path are
// kept outside Settings. The lambdas capture nothing, so they convert to plain function pointers
// and the table can be constexpr.
struct KeyRule {
  std::string_view key;
  void (*read)(Settings& live, SettingsState& state, std::string_view value);
};

// The reader's rule for every other key it knows, in the writer's order. Any other key (among
// them online_nameplates and stage_atmosphere, which are set elsewhere) is ignored.
constexpr KeyRule kRules[] = {
    {"render_scale",
     [](Settings& s, SettingsState&, std::string_view v) {
       const int scale = read_decimal(v);
       // A scale outside 1 to 8 is dropped and the earlier value stays, while other numbers are
       // clamped. A scale of 8 is accepted here whichever renderer runs.
       if (render_scale_in_range(scale)) s.render_scale = scale;
     }},
    {"texture_filter",
     [](Settings& s, SettingsState&, std::string_view v) { s.texture_filter = texture_filter_from_name(v, s.texture_filter); }},
    {"fullscreen", [](Settings& s, SettingsState&, std::string_view v) { s.fullscreen = is_one(v); }},
    {"renderer", [](Settings& s, SettingsState&, std::string_view v) { s.renderer = v == "vulkan" ? 1 : 0; }},
    {"frame_rate", [](Settings& s, SettingsState&, std::string_view v) { s.frame_rate = v == "60" ? 60 : 30; }},
    {"texture_upscale",
     [](Settings& s, SettingsState&, std::string_view v) { s.texture_upscale = normal_texture_upscale(read_decimal(v)); }},
    {"skip_intro", [](Settings& s, SettingsState&, std::string_view v) { s.skip_intro = is_one(v); }},
    {"frame_meter", [](Settings& s, SettingsState&, std::string_view v) { s.frame_meter = is_one(v); }},
    {"rounds_to_win",
     [](Settings& s, SettingsState&, std::string_view v) { s.rounds_to_win = normal_rounds_to_win(read_decimal(v)); }},
    {"offline_set_format",
     [](Settings& s, SettingsState&, std::string_view v) { s.offline_set_format = normal_offline_set_format(read_decimal(v)); }},
    {"cpu_difficulty",
     [](Settings& s, SettingsState&, std::string_view v) { s.cpu_difficulty = normal_cpu_difficulty(read_decimal(v)); }},
    {"ghost_sparring", [](Settings& s, SettingsState&, std::string_view v) { s.ghost_sparring = is_one(v); }},
    {"graphics", [](Settings& s, SettingsState&, std::string_view v) { s.graphics = is_one(v); }},
    {"graphics_occlusion", [](Settings& s, SettingsState&, std::string_view v) { s.graphics_occlusion = is_one(v); }},
    {"graphics_anisotropic", [](Settings& s, SettingsState&, std::string_view v) { s.graphics_anisotropic = is_one(v); }},
    {"sharp_upscale", [](Settings&, SettingsState& st, std::string_view v) { st.sharp_upscale = is_not_zero(v); }},
    {"graphics_msaa",
     [](Settings& s, SettingsState&, std::string_view v) { s.graphics_msaa = v == "4" ? 4 : v == "2" ? 2 : 0; }},
    {"bgm_pack", [](Settings& s, SettingsState&, std::string_view v) { s.bgm_pack = std::string(v); }},
    {"bgm_battle",
     [](Settings& s, SettingsState&, std::string_view v) { s.bgm_battle = v == "shuffle" ? 1 : v == "original" ? 2 : 0; }},
    {"bgm_volume", [](Settings& s, SettingsState&, std::string_view v) { s.bgm_volume = normal_bgm_volume(read_decimal(v)); }},
    {"bgm_final_round", [](Settings& s, SettingsState&, std::string_view v) { s.bgm_final_round = is_not_zero(v); }},
    {"input_display", [](Settings& s, SettingsState&, std::string_view v) { s.input_display = is_one(v); }},
    {"button_icons",
     [](Settings& s, SettingsState&, std::string_view v) {
       // A name it does not know gives 0, the automatic style, and does not keep the earlier
       // value.
       s.button_icons = v == "playstation" ? 1 : v == "xbox" ? 2 : v == "pc" ? 3 : 0;
     }},
    {"bind_keys", [](Settings& s, SettingsState&, std::string_view v) { read_words(v, s.bind_keys, read_hexadecimal); }},
    {"bind_pad", [](Settings& s, SettingsState&, std::string_view v) { read_words(v, s.bind_pad, read_hexadecimal); }},
    {"macro_keys", [](Settings& s, SettingsState&, std::string_view v) { read_words(v, s.macro_keys, read_decimal_word); }},
    {"macro_pad", [](Settings& s, SettingsState&, std::string_view v) { read_words(v, s.macro_pad, read_decimal_word); }},
    {"alt_art", [](Settings& s, SettingsState&, std::string_view v) { s.alt_art = is_one(v); }},
    {"iso_path", [](Settings&, SettingsState& st, std::string_view v) { st.iso_path = std::string(v); }},
};

// The member pointer lets one loop in read_line serve the five percentages that share a range.
struct PercentKey {
  std::string_view name;
  int Settings::*field;
};

constexpr PercentKey kPercentKeys[] = {
    {"graphics_contrast", &Settings::graphics_contrast}, {"graphics_saturation", &Settings::graphics_saturation},
    {"graphics_warmth", &Settings::graphics_warmth},     {"graphics_sharpen", &Settings::graphics_sharpen},
    {"graphics_bloom", &Settings::graphics_bloom},
};

// Keys of the alternate-art era under their present names; nothing for a dropped key.
std::optional<std::string> present_key(std::string_view key) {
  // The two special names must be tested before the general rename: "vsqk_bloom" becomes
  // "graphics_bloom", but "vsqk_msaa" would turn into the valid key "graphics_msaa" and
  // "vsqk_effects" into a key no rule knows.
  constexpr std::string_view kOldPrefix = "vsqk_";
  if (!key.starts_with(kOldPrefix)) return std::string(key);
  if (key == "vsqk_msaa") return std::nullopt;
  if (key == "vsqk_effects") return std::string("graphics");
  return "graphics_" + std::string(key.substr(kOldPrefix.size()));
}

void read_line(SettingsState& state, std::string_view line) {
  // Splits at the first "=", so a value such as a path may contain more of them. Spaces around it
  // are not removed: "fullscreen =1" has the unknown key "fullscreen ".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const auto key = present_key(line.substr(0, equals));
  if (!key) return;
  const std::string_view value = line.substr(equals + 1);
  // The hook sees the translated key, and a key it takes never reaches the rules below.
  if (const auto& take = settings_file_hooks().read_texture_settings; take && take(*key, value)) return;
  // At most one name matches; for the others the call changes nothing. These keys have no entry in
  // kRules, so the search below then finds nothing.
  for (const PercentKey& percent : kPercentKeys) read_clamped_percent(*key, value, percent.name, state.live.*percent.field);
  for (const KeyRule& rule : kRules) {
    if (rule.key == *key) {
      // Each line overwrites the value before it, so when a key appears twice the later line wins.
      rule.read(state.live, state, value);
      return;
    }
  }
}

void write_line(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("=").append(value).append("\n");
}

// Switches come through here as well and are written as 1 or 0, which is what is_one and
// is_not_zero read back.
void write_number(std::string& out, std::string_view key, long long value) { write_line(out, key, std::to_string(value)); }

void write_decimal_words(std::string& out, std::string_view key, const std::array<kelprun::i32, 4>& words) {
  // An all-zero array needs no line: the reader leaves a missing key alone, and a new record
  // starts with zeros.
  if (std::all_of(words.begin(), words.end(), [](kelprun::i32 w) { return w == 0; })) return;
  std::string value;
  // The comma goes before each number except the first, and the sign is kept: -1, 0, 0 and 5 give
  // "-1,0,0,5".
  for (std::size_t i = 0; i < words.size(); ++i) value += (i ? "," : "") + std::to_string(words[i]);
  write_line(out, key, value);
}

}  // namespace

void read_clamped_percent(std::string_view line_key, std::string_view value, std::string_view name, int& out) {
  // Leaves `out` alone for any other key. A value of 130 is stored as 100.
  if (line_key == name) out = normal_percent(read_decimal(value));
}

void write_hex_array(std::string& out, std::string_view name, const std::array<u32, 8>& words) {
  if (std::all_of(words.begin(), words.end(), [](u32 w) { return w == 0; })) return;
  std::string value;
  // Writes all eight words, zeros included, because read_words keeps the old value of a slot that
  // the line does not reach.
  for (std::size_t i = 0; i < words.size(); ++i) value += (i ? "," : "") + kelprun::format_hex_lower(words[i]);
  write_line(out, name, value);
}

// The reader passes the current filter as the fallback, so a misspelt name in the file changes
// nothing. The names must match those of texture_filter_name, or a saved filter would not be read
// back.
int texture_filter_from_name(std::string_view name, int fallback) {
  if (name == "nearest") return 0;
  if (name == "bilinear") return 1;
  if (name == "game") return 2;
  return fallback;
}

const char* texture_filter_name(int filter) {
  if (filter == 1) return "bilinear";
  if (filter == 2) return "game";
  return "nearest";
}

bool read_settings(SettingsState& state) {
  if (state.path.empty()) return false;
  // Binary mode gives the same bytes on every platform; the loop below removes the carriage return
  // of a CRLF line itself.
  std::ifstream in(state.path, std::ios::binary);
  if (!in) return false;
  // Values go live line by line, and a setting without a line keeps what it held before, such as
  // one taken from the environment.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    read_line(state, line);
  }
  return true;
}

std::string settings_text(const SettingsState& state) {
  static constexpr const char* kBattleNames[] = {"mapped", "shuffle", "original"};
  // Indexed by the style number; the order must match the numbers that the button_icons rule
  // assigns.
  static constexpr const char* kIconNames[] = {"auto", "playstation", "xbox", "pc"};
  const Settings& s = state.live;
  std::string out;
  write_number(out, "render_scale", s.render_scale);
  write_line(out, "texture_filter", texture_filter_name(s.texture_filter));
  write_number(out, "fullscreen", s.fullscreen);
  write_line(out, "renderer", s.renderer == 1 ? "vulkan" : "software");
  write_number(out, "frame_rate", s.frame_rate);
  write_number(out, "texture_upscale", s.texture_upscale);
  write_number(out, "skip_intro", s.skip_intro);
  write_number(out, "frame_meter", s.frame_meter);
  write_number(out, "rounds_to_win", s.rounds_to_win);
  write_number(out, "offline_set_format", s.offline_set_format);
  write_number(out, "cpu_difficulty", s.cpu_difficulty);
  write_number(out, "ghost_sparring", s.ghost_sparring);
  write_number(out, "graphics", s.graphics);
  write_number(out, "graphics_contrast", s.graphics_contrast);
  write_number(out, "graphics_saturation", s.graphics_saturation);
  write_number(out, "graphics_warmth", s.graphics_warmth);
  write_number(out, "graphics_sharpen", s.graphics_sharpen);
  write_number(out, "graphics_bloom", s.graphics_bloom);
  write_number(out, "graphics_occlusion", s.graphics_occlusion);
  write_number(out, "graphics_anisotropic", s.graphics_anisotropic);
  write_number(out, "sharp_upscale", state.sharp_upscale);
  write_number(out, "graphics_msaa", s.graphics_msaa);
  write_line(out, "bgm_pack", s.bgm_pack);
  // The test keeps the index inside the table: a bgm_battle of 7 is written as "mapped".
  write_line(out, "bgm_battle", (s.bgm_battle == 1 || s.bgm_battle == 2) ? kBattleNames[s.bgm_battle] : "mapped");
  write_number(out, "bgm_volume", s.bgm_volume);
  write_number(out, "bgm_final_round", s.bgm_final_round);
  write_number(out, "input_display", s.input_display);
  // Clamping keeps the index within the four names, so a style of 9 is written as "pc".
  write_line(out, "button_icons", kIconNames[normal_button_icons(s.button_icons)]);
  write_hex_array(out, "bind_keys", s.bind_keys);
  write_hex_array(out, "bind_pad", s.bind_pad);
  write_decimal_words(out, "macro_keys", s.macro_keys);
  write_decimal_words(out, "macro_pad", s.macro_pad);
  // The hook's text is added as it is; if its last line had no line feed, the next key would run
  // into it.
  if (const auto& texture_lines = settings_file_hooks().write_texture_settings) out += texture_lines();
  // Written only when on. A missing line leaves the value alone on reading, and it starts as
  // false.
  if (s.alt_art) out += "alt_art=1\n";
  if (!state.iso_path.empty()) write_line(out, "iso_path", state.iso_path);
  return out;
}

bool write_settings(const SettingsState& state) {
  // Having no file counts as success, so running without one is not reported as a failed save.
  if (state.path.empty()) return true;
  if (kelprun::write_file_atomically(state.path, settings_text(state))) return true;
  std::cout << "[gpu] could not write " << state.path.string() << std::endl;
  return false;
}

}  // namespace talvok
