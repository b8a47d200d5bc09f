/*
 * Turns lines of text into named presets and stage lines, and resolves them into the look of one
 * stage in one mode. Text passes a line at a time through parse_atmosphere_text into tables shared
 * under one mutex. The built-in text is read first, so a file's lines change or replace what it
 * set. stage_look copies a preset, applies the stage's overrides to the copy, fills colours that
 * were not given from related ones and, in mode 2, raises the strengths up to their caps.
 */
#include "talvok/stage_look/stage_atmosphere.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>

#include "kelprun/env.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace {

constexpr std::size_t kFileLimit = std::size_t{1} << 20;

struct StageLine {
  std::string preset;
  // Kept as text and applied at each stage_look call, so a stage line may come before the preset
  // it names or before later changes to that preset.
  std::string overrides;
};

struct AtmosphereTables {
  std::map<std::string, AtmospherePreset> presets;
  std::map<kelprun::u32, StageLine> stages;
  // Empty until a default line is read; preset_or_day then falls back to day.
  std::string default_preset;
  bool builtin_read = false;
  // Recursive because load_stage_atmosphere and stage_look hold it while calling
  // parse_builtin_atmosphere, which locks it again and calls parse_atmosphere_text, which locks it
  // once more. A plain mutex would deadlock.
  std::recursive_mutex mutex;
};

AtmosphereTables& tables() {
  static AtmosphereTables t;
  return t;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The first white-space-separated word of the text, taken off its front with the blanks before it.
std::string_view take_word(std::string_view& text) {
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !is_blank(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  // Empty when only blanks were left, which is how set_preset_key knows it has reached the end.
  return word;
}

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

// The decimal number at the front of the text and its length; text that is no number, or a
// value that is not finite (NaN would pass every clamp), reads as 0.
double read_number(std::string_view text, std::size_t* used = nullptr) {
  // from_chars does not accept a leading plus, so it is stepped over here.
  std::size_t at = text.size() > 0 && text[0] == '+' ? 1 : 0;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // Counted from the front of the text, plus sign included: "+1.5,2" gives 4. A 0 tells
  // read_direction that no number was there.
  if (used != nullptr) *used = error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0;
  return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Clamps as double before narrowing, so 1e300 becomes the top of the range instead of overflowing
// a float. Text that is no number reads as 0 and is then clamped too, which gives 0.01 for
// haze_end.
float clamped(std::string_view value, float low, float high) {
  return static_cast<float>(std::clamp(read_number(value), static_cast<double>(low), static_cast<double>(high)));
}

// "x,y,z": three numbers with one character between them, normalised; nothing when one is
// missing or the vector is too short.
std::optional<std::array<float, 3>> read_direction(std::string_view value) {
  std::array<double, 3> v{};
  for (int i = 0; i < 3; ++i) {
    std::size_t used = 0;
    v[i] = read_number(value, &used);
    if (used == 0) return std::nullopt;
    value.remove_prefix(used);
    if (i < 2) {
      if (value.empty()) return std::nullopt;
      // Steps over the separator, whatever character it is.
      value.remove_prefix(1);
    }
  }
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0.000001)) return std::nullopt;
  // For example 0.60,0.35,0.40 has length 0.802 and becomes about 0.749, 0.437, 0.499.
  return std::array<float, 3>{static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
                              static_cast<float>(v[2] / length)};
}

// A number key's field and its range.
struct NumberKey {
  const char* key;
  float AtmospherePreset::*field;
  float low, high;
};

// Just under the largest float, so a value clamped to it is still finite.
constexpr float kNoLimit = 3.0e38f;

constexpr NumberKey kNumberKeys[] = {
    {"rim_strength", &AtmospherePreset::rim_strength, 0, 2},
    {"shadow_depth", &AtmospherePreset::shadow_depth, 0, 1},
    {"key_amount", &AtmospherePreset::key_amount, 0, 1},
    {"haze_amount", &AtmospherePreset::haze_amount, 0, 1},
    {"contact", &AtmospherePreset::contact, 0, 1},
    {"haze_start", &AtmospherePreset::haze_start, 0, kNoLimit},
    {"haze_end", &AtmospherePreset::haze_end, 0.01f, kNoLimit},
    {"far_haze", &AtmospherePreset::far_haze, 0, 1},
    {"specular_strength", &AtmospherePreset::specular_strength, 0, 2},
    {"stage_light", &AtmospherePreset::stage_light, 0, 1},
    {"sky_distance", &AtmospherePreset::sky_distance, 0, kNoLimit},
};

// A colour key's field and the flag its parse result sets, if any.
struct ColourKey {
  const char* key;
  Colour3 AtmospherePreset::*field;
  bool AtmospherePreset::*given;
};

// key and key_color are separate fields, as are haze and haze_color. The three entries with a flag
// are those stage_look replaces with another colour when they were not given.
constexpr ColourKey kColourKeys[] = {
    {"key", &AtmospherePreset::key_colour, nullptr},
    {"shadow", &AtmospherePreset::shadow_colour, nullptr},
    {"rim", &AtmospherePreset::rim_colour, &AtmospherePreset::rim_given},
    {"haze", &AtmospherePreset::haze_colour, nullptr},
    {"key_color", &AtmospherePreset::key_light_colour, &AtmospherePreset::key_light_colour_given},
    {"sky_color", &AtmospherePreset::sky_colour, nullptr},
    {"ground_color", &AtmospherePreset::ground_colour, nullptr},
    {"haze_color", &AtmospherePreset::haze_light_colour, &AtmospherePreset::haze_light_colour_given},
};

// Whether the key=value token was taken.
bool set_one_key(AtmospherePreset& p, std::string_view key, std::string_view value) {
  for (const NumberKey& n : kNumberKeys) {
    if (key == n.key) {
      // A known number key counts as taken whatever its value: contact=2 stores 1, and contact=abc
      // stores 0.
      p.*n.field = clamped(value, n.low, n.high);
      return true;
    }
  }
  for (const ColourKey& c : kColourKeys) {
    if (key == c.key) {
      const bool ok = parse_hex_colour(value, p.*c.field);
      // The flag follows the latest attempt. A bad colour leaves the field alone but clears the
      // flag, so stage_look uses the fallback colour.
      if (c.given != nullptr) p.*c.given = ok;
      return ok;
    }
  }
  if (key == "key_dir") {
    const std::optional<std::array<float, 3>> direction = read_direction(value);
    if (direction) p.key_direction = *direction;
    return direction.has_value();
  }
  return false;
}

// The preset of the name, else day, else the defaults.
AtmospherePreset preset_or_day(const AtmosphereTables& t, const std::string& name) {
  // Returned by value, so a caller can change its copy without touching the table.
  if (const auto found = t.presets.find(name); found != t.presets.end()) return found->second;
  if (const auto day = t.presets.find("day"); day != t.presets.end()) return day->second;
  // Reached when the first built-in line creates day itself, before there is any preset to copy.
  return {};
}

float strengthened(float value, float factor, float most) { return std::min(value * factor, most); }

}  // namespace

bool parse_hex_colour(std::string_view text, Colour3& colour) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return false;
  kelprun::u32 v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // Parsing stops at the first character that is not a hexadecimal digit, so 12G456 is caught by
  // the end not being reached.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // FFF1D6 gives 255, 241 and 214, that is 1.0, 0.945 and 0.839.
  colour = {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
  return true;
}

std::string set_preset_key(AtmospherePreset& preset, std::string_view text) {
  std::string rejected;
  for (std::string_view token = take_word(text); !token.empty(); token = take_word(text)) {
    const std::size_t equals = token.find('=');
    // A rejected token does not stop the ones after it: "rim=red contact=0.5" returns " rim=red"
    // and still sets contact.
    if (equals == std::string_view::npos || !set_one_key(preset, token.substr(0, equals), token.substr(equals + 1))) {
      rejected += " " + std::string(token);
    }
  }
  return rejected;
}

void parse_atmosphere_text(std::string_view line, const std::string& source) {
  AtmosphereTables& t = tables();
  std::lock_guard lock(t.mutex);
  if (!line.empty() && line.front() == '#') return;
  for (std::size_t i = 1; i < line.size(); ++i) {
    // Within a line a # begins a comment only after a space or tab; otherwise rim=#FFF6E4 would be
    // cut at its colour.
    if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
      line = line.substr(0, i);
      break;
    }
  }
  std::string_view rest = line;
  const std::string_view word = take_word(rest);
  if (word.empty()) return;
  if (word == "preset") {
    const std::string name(take_word(rest));
    auto found = t.presets.find(name);
    // A new name starts as a copy of day as it stands now, and later changes to day do not reach
    // it. A known name keeps its values and changes only in the keys given, so a preset can be
    // spread over several lines.
    if (found == t.presets.end()) found = t.presets.emplace(name, preset_or_day(t, name)).first;
    if (const std::string rejected = set_preset_key(found->second, rest); !rejected.empty()) {
      std::cout << "[atmosphere] " << source << ": not understood:" << rejected << "\n";
    }
  } else if (word == "default") {
    const std::size_t equals = rest.find('=');
    // The equals sign is optional here: "default = day" and "default day" read the same.
    std::string_view value = equals == std::string_view::npos ? rest : rest.substr(equals + 1);
    t.default_preset = std::string(take_word(value));
  } else if (word == "stage") {
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) {
      std::cout << "[atmosphere] " << source << ": a stage line needs '='\n";
      return;
    }
    const std::string id_text(rest.substr(0, equals));
    // Base 0 accepts decimal, 0x and leading-zero octal, so 0x15 is stage 21 and 010 is stage 8.
    // The text was copied to a string because strtoul needs a terminating null.
    const auto id = static_cast<kelprun::u32>(std::strtoul(id_text.c_str(), nullptr, 0));
    std::string_view after = rest.substr(equals + 1);
    const std::string preset(take_word(after));
    // Replaces the whole entry, overrides included: "stage 4 = night" also drops the built-in
    // sky_distance=80.
    t.stages[id] = {preset, std::string(skip_blanks(after))};
  } else {
    std::cout << "[atmosphere] " << source << ": not understood: " << line << "\n";
  }
}

std::string builtin_atmosphere_text() {
  // day comes first because each other name starts as a copy of it. The second line for a name
  // adds to the first.
  std::string text =
      "preset day     key=#FFF1D6 shadow=#4A6B9C rim=#FFF6E4 haze=#C9DCF0 rim_strength=0.40 shadow_depth=0.25 "
      "key_amount=0.35 haze_amount=0.04 contact=0.45\n"
      "preset sunset  key=#FF7A2F shadow=#3B1E54 rim=#FF9A52 haze=#E08A5A rim_strength=0.50 shadow_depth=0.32 "
      "key_amount=0.30 haze_amount=0.06 contact=0.50\n"
      "preset night   key=#B8CCF5 shadow=#1C2440 rim=#C9DAFF haze=#2A3558 rim_strength=0.55 shadow_depth=0.35 "
      "key_amount=0.30 haze_amount=0.07 contact=0.55\n"
      "preset crimson key=#FF4A3A shadow=#2A0A14 rim=#FF5A44 haze=#5A1420 rim_strength=0.60 shadow_depth=0.38 "
      "key_amount=0.32 haze_amount=0.08 contact=0.55\n"
      "preset day     key_dir=-0.35,0.80,0.45 sky_color=#CFE3FF ground_color=#8C7A63 haze_start=20 haze_end=200 "
      "far_haze=0.30 specular_strength=0.12 stage_light=0.80\n"
      "preset sunset  key_dir=0.60,0.35,0.40 key_color=#FFB880 sky_color=#B48CC8 ground_color=#5A3A3A haze_start=20 "
      "haze_end=180 far_haze=0.35 specular_strength=0.15 stage_light=0.80\n"
      "preset night   key_dir=-0.30,0.85,0.35 sky_color=#5A6A9C ground_color=#1C2030 haze_start=20 haze_end=180 "
      "far_haze=0.32 specular_strength=0.15 stage_light=0.75\n"
      "preset crimson key_dir=0.25,0.70,0.50 key_color=#FF9080 sky_color=#7A2838 ground_color=#200810 haze_start=18 "
      "haze_end=170 far_haze=0.18 specular_strength=0.15 stage_light=0.80\n"
      "default = day\n";
  static const std::map<kelprun::u32, std::pair<const char*, const char*>> kStages = [] {
    std::map<kelprun::u32, std::pair<const char*, const char*>> stages;
    for (const kelprun::u32 id : {1, 4, 10, 12, 14, 18, 24, 25, 26, 27, 28, 29}) stages[id] = {"day", ""};
    for (const kelprun::u32 id : {2, 3, 8, 9, 13, 15, 16, 19, 20, 30}) stages[id] = {"night", ""};
    for (const kelprun::u32 id : {5, 6, 7, 11, 22, 23}) stages[id] = {"sunset", ""};
    stages[21] = {"crimson", ""};
    // These must follow the loops above, which assign whole pairs and would clear the overrides.
    // Stage 4 ends up as "stage 4 = day sky_distance=80".
    stages[4].second = "sky_distance=80";
    stages[12].second = "sky_distance=60";
    stages[24].second = "sky_distance=450";
    stages[3].second = "sky_distance=22";
    stages[23].second = "sky_distance=100";
    return stages;
  }();
  for (const auto& [id, line] : kStages) {
    text += "stage " + std::to_string(id) + " = " + line.first;
    if (*line.second != '\0') text += std::string(" ") + line.second;
    text += "\n";
  }
  return text;
}

void parse_builtin_atmosphere() {
  AtmosphereTables& t = tables();
  std::lock_guard lock(t.mutex);
  // stage_look calls this every time, so the flag also keeps the built-in text from being read
  // again over a user's changes.
  if (t.builtin_read) return;
  t.builtin_read = true;
  const std::string text = builtin_atmosphere_text();
  std::string_view rest = text;
  while (!rest.empty()) parse_atmosphere_text(take_line(rest), "built in");
}

void load_stage_atmosphere(const std::filesystem::path& default_path) {
  AtmosphereTables& t = tables();
  // Held for the whole load, so a stage_look call on another thread waits instead of seeing half a
  // file.
  std::lock_guard lock(t.mutex);
  parse_builtin_atmosphere();
  std::filesystem::path path = default_path;
  if (const std::optional<std::string_view> named = kelprun::env_value("TALVOK_ATMOSPHERE_FILE");
      named && !named->empty()) {
    const std::optional<std::filesystem::path> utf8 = utf8_path(*named);
    // A named path that cannot be converted ends the load with the built-in looks in place; the
    // default file is not tried.
    if (!utf8) return;
    path = *utf8;
  }
  const std::optional<std::string> text = read_mod_file(path, kFileLimit);
  if (!text) return;
  const std::string name = narrow_text(path.filename());
  std::string_view rest = *text;
  int number = 0, stage_lines = 0;
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // This tally is only for the closing log line; parse_atmosphere_text decides what the line
    // means.
    if (line.size() > 4 && line.substr(0, 5) == "stage") ++stage_lines;
    parse_atmosphere_text(line, name + ":" + std::to_string(number));
  }
  std::cout << "[atmosphere] " << name << ": " << t.presets.size() << " presets, " << stage_lines << " stage lines\n";
}

// Modes other than 2 all give the plain look here. The preset name comes from the stage's line,
// else from the default line, and an unknown name resolves to day.
StageLook stage_look(kelprun::u32 stage_id, kelprun::i32 mode) {
  AtmosphereTables& t = tables();
  std::lock_guard lock(t.mutex);
  parse_builtin_atmosphere();
  std::string name = t.default_preset;
  std::string overrides;
  if (const auto line = t.stages.find(stage_id); line != t.stages.end()) {
    name = line->second.preset;
    overrides = line->second.overrides;
  }
  AtmospherePreset p = preset_or_day(t, name);
  // Changes only the local copy, so one stage's overrides do not leak into others that share the
  // preset.
  if (!overrides.empty()) set_preset_key(p, overrides);
  // Done after the overrides, so a key colour set by the stage line also becomes the rim colour
  // when no rim was given.
  if (!p.rim_given) p.rim_colour = p.key_colour;
  StageLook look;
  look.preset = t.presets.contains(name) ? name : "day";
  look.key_colour = p.key_colour;
  look.shadow_colour = p.shadow_colour;
  look.rim_colour = p.rim_colour;
  look.haze_colour = p.haze_colour;
  look.rim_strength = p.rim_strength;
  look.shadow_depth = p.shadow_depth;
  look.key_amount = p.key_amount;
  look.haze_amount = p.haze_amount;
  look.contact = p.contact;
  look.strong = 0.0f;
  look.key_direction = p.key_direction;
  look.key_light_colour = p.key_light_colour_given ? p.key_light_colour : p.key_colour;
  look.sky_colour = p.sky_colour;
  look.ground_colour = p.ground_colour;
  look.haze_light_colour = p.haze_light_colour_given ? p.haze_light_colour : p.haze_colour;
  // Keeps the start below the end, so the haze has a distance to build up over: start 300 with end
  // 200 becomes 198.
  look.haze_start = std::min(p.haze_start, 0.99f * p.haze_end);
  look.haze_end = p.haze_end;
  look.far_haze = p.far_haze;
  look.specular_strength = p.specular_strength;
  look.stage_light = p.stage_light;
  // 0 in a preset means no sky cut, expressed as a distance beyond any real one.
  look.sky_distance = p.sky_distance > 0 ? p.sky_distance : 1e30f;
  if (mode == 2) {
    // With the day preset the rim goes from 0.4 to 0.68, while stage_light would reach 1.04 and is
    // held at 1.
    look.rim_strength = strengthened(look.rim_strength, 1.7f, 2.0f);
    look.shadow_depth = strengthened(look.shadow_depth, 1.55f, 0.85f);
    look.key_amount = strengthened(look.key_amount, 1.3f, 1.0f);
    look.haze_amount = strengthened(look.haze_amount, 1.6f, 1.0f);
    look.contact = strengthened(look.contact, 1.25f, 1.0f);
    look.stage_light = strengthened(look.stage_light, 1.3f, 1.0f);
    look.far_haze = strengthened(look.far_haze, 1.4f, 1.0f);
    look.specular_strength = strengthened(look.specular_strength, 1.4f, 2.0f);
    look.strong = 1.0f;
  }
  return look;
}

void reset_stage_atmosphere() {
  AtmosphereTables& t = tables();
  std::lock_guard lock(t.mutex);
  t.presets.clear();
  t.stages.clear();
  t.default_preset.clear();
  // Lets the next parse_builtin_atmosphere or stage_look call fill the emptied tables again.
  t.builtin_read = false;
}

}  // namespace talvok
