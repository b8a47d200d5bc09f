/*
 * Turns the viewer's two settings texts, numbered presets and camera marks, into shared records
 * and back into text. Parsing works on views that point into the caller's text, so that text must
 * stay alive until the parse ends. A line that does not fit is skipped and leaves its record as it
 * was, and reading merges into the records without clearing them first. Both file paths come from
 * the viewer state, which must be filled in before a file is read or written.
 */
#include "talvok/viewer/viewer_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kelprun/saturating_numbers.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

// A final newline adds no empty line, but a blank line between others comes back as an empty view:
// "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    // Trailing blanks leave `start` at the end of the line, and this test keeps them from adding
    // an empty word.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// The slot number at the start of a presets line (blanks, a sign, digits) and where it ends.
int slot_number(std::string_view line, std::size_t& end) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  // For "  +3 character=abc" `end` is 4, and the blanks and sign go to the number reader together
  // with the digit.
  end = at;
  return kelprun::read_decimal(line.substr(0, at));
}

// Unknown keys are ignored. The file says whether the HUD and panel are shown while the record
// says whether they are hidden, so "hud=0" sets hud_hidden to true; viewer_presets_text turns the
// value round again.
void apply_preset_word(ViewerPreset& preset, std::string_view key, std::string_view value) {
  const int number = kelprun::read_decimal(value);
  if (key == "character") preset.character = std::string(value);
  else if (key == "character2") preset.character2 = std::string(value);
  else if (key == "expression") preset.expression = number;
  else if (key == "expression2") preset.expression2 = number;
  else if (key == "move") preset.move = number;
  else if (key == "speaking") preset.speaking = number != 0;
  else if (key == "speaking2") preset.speaking2 = number != 0;
  else if (key == "loop") preset.loop = number != 0;
  else if (key == "intro") preset.intro = number != 0;
  else if (key == "hud") preset.hud_hidden = number == 0;
  else if (key == "panel") preset.panel_hidden = number == 0;
}

void read_preset_line(std::string_view line) {
  if (line.empty() || line[0] == '#') return;
  std::size_t end = 0;
  const int slot = slot_number(line, end);
  // Slots index the array directly and only 1 to 9 are used, so this check also keeps the index
  // below within its ten entries.
  if (slot < 1 || slot > 9) return;
  ViewerPreset preset;
  for (std::string_view word : words_of(line.substr(end))) {
    // The first '=' splits the word, so a value may hold further '=' signs but no blanks, since
    // blanks have already ended the word.
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) continue;
    apply_preset_word(preset, word.substr(0, equals), word.substr(equals + 1));
  }
  // An empty character2 stands for "same as the first", which is also why the writer leaves the
  // word out.
  if (preset.character2 == preset.character) preset.character2.clear();
  if (preset.character.empty()) return;
  preset.used = true;
  // The whole slot is replaced, so when a slot has two usable lines the later one wins and takes
  // nothing over from the earlier.
  viewer_presets()[static_cast<std::size_t>(slot)] = preset;
}

// `count` numbers read one after the other as the C library's scanner reads them; each must be
// there and finite.
bool read_numbers(std::string_view text, float* numbers, int count) {
  // strtof needs a terminating NUL, which a view into a longer text does not have.
  const std::string copy(text);
  const char* at = copy.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    const float value = std::strtof(at, &end);
    // Infinity and NaN parse as numbers but are refused here. Numbers before the bad one are
    // already stored by then, so callers read into a local and copy it only on success.
    if (end == at || !std::isfinite(value)) return false;
    numbers[i] = value;
    at = end;
  }
  return true;
}

void read_mark_line(std::string_view line) {
  const std::vector<std::string_view> words = words_of(line);
  if (words.empty()) return;
  CameraMarks& marks = camera_marks();
  // words[0] is a view into `line`, so the pointer difference gives its offset even after leading
  // blanks.
  const std::string_view rest = line.substr(static_cast<std::size_t>(words[0].data() + words[0].size() - line.data()));
  if (words[0] == "seconds") {
    float seconds = 0;
    // The length is clamped on reading, so a hand-edited file cannot bring in a glide outside the
    // allowed range.
    if (read_numbers(rest, &seconds, 1)) marks.glide_seconds = std::clamp(seconds, kGlideSecondsMin, kGlideSecondsMax);
    return;
  }
  if (words[0] != "a" && words[0] != "b") return;
  std::array<float, 6> mark{};
  if (!read_numbers(rest, mark.data(), 6)) return;
  if (words[0] == "a") {
    marks.mark_a = mark;
    marks.a_set = true;
  } else {
    marks.mark_b = mark;
    marks.b_set = true;
  }
}

std::string mark_line(const char* name, const std::array<float, 6>& m) {
  // The longest finite float takes 45 characters here (sign, 39 digits, point, 4 decimals). Six of
  // them with their spaces make 276, so a one-letter name fits easily.
  char line[512];
  std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f %.4f %.4f", name, m[0], m[1], m[2], m[3], m[4], m[5]);
  return line;
}

fs::path marks_path() { return viewer_state().program_folder / "viewer-shot.cfg"; }

}  // namespace

void read_viewer_presets_text(std::string_view text) {
  for (std::string_view line : lines_of(text)) read_preset_line(line);
}

void read_camera_marks_text(std::string_view text) {
  for (std::string_view line : lines_of(text)) read_mark_line(line);
}

void read_viewer_presets() { read_viewer_presets_text(read_text_file(viewer_state().presets_path)); }

std::string viewer_presets_text() {
  std::ostringstream out;
  out << "# The model viewer's presets: Shift+number saves what is shown, the number recalls it.\n";
  for (std::size_t slot = 1; slot <= 9; ++slot) {
    const ViewerPreset& p = viewer_presets()[slot];
    // Unused slots get no line; with no preset saved the text is the header alone.
    if (!p.used) continue;
    out << slot << " character=" << p.character;
    if (!p.character2.empty()) out << " character2=" << p.character2;
    out << " expression=" << p.expression << " expression2=" << p.expression2 << " speaking=" << int{p.speaking}
        << " speaking2=" << int{p.speaking2} << " hud=" << int{!p.hud_hidden} << " panel=" << int{!p.panel_hidden}
        << " move=" << p.move << " loop=" << int{p.loop} << " intro=" << int{p.intro} << "\n";
  }
  return out.str();
}

void write_viewer_presets() {
  // The temporary stream is closed at the end of this statement, which flushes the file before the
  // function returns.
  std::ofstream(viewer_state().presets_path, std::ios::binary | std::ios::trunc) << viewer_presets_text();
}

void read_camera_marks() { read_camera_marks_text(read_text_file(marks_path())); }

void write_camera_marks() {
  const CameraMarks& marks = camera_marks();
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "seconds %.2f", static_cast<double>(marks.glide_seconds));
  std::string out = "# The model viewer's camera marks ([ and ]) and glide length (- and =).\n";
  out.append(seconds).append("\n");
  // A mark that was not set is left out, so zeros are not read back later as a real camera
  // position.
  if (marks.a_set) out.append(mark_line("a", marks.mark_a)).append("\n");
  if (marks.b_set) out.append(mark_line("b", marks.mark_b)).append("\n");
  std::ofstream(marks_path(), std::ios::binary | std::ios::trunc) << out;
}

}  // namespace talvok
