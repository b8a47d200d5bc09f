/*
 * Turns script text into cues, settings and reports, then hands them to the director. A line that
 * starts with a finite number is a cue, any other is tried as a setting, and one that fits neither
 * becomes a report with its line number. Parsing fills a DirectorScript of its own and touches no
 * shared state. read_director_script moves the result over only once the file has opened, so a
 * missing file leaves the earlier script whole.
 */
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>

#include "director/cue_text.h"
#include "setup/number_words.h"
#include "talvok/viewer/director.h"

namespace talvok {

namespace {

// A settings line ("cast", "stage", "start" with at least one more word); false for any other.
bool apply_setting(DirectorScript& script, const std::vector<std::string>& words) {
  if (words.size() < 2) return false;
  const std::string keyword = lower_cased(words[0]);
  if (keyword == "cast") {
    script.cast1 = lower_cased(words[1]);
    // A cast line with one name also clears the second name of an earlier cast line.
    script.cast2 = words.size() > 2 ? lower_cased(words[2]) : std::string();
  } else if (keyword == "stage") {
    script.script_stage = static_cast<kelprun::u32>(leading_digits(words[1], std::numeric_limits<kelprun::u32>::max()));
  } else if (keyword == "start") {
    script.start_intro = lower_cased(words[1]) == "intro";
  } else {
    return false;
  }
  return true;
}

void read_line(DirectorScript& script, std::string_view line, int number) {
  // A '#' starts a comment wherever it stands, so file names in cues cannot contain one. Without
  // it, find gives npos and the whole line stays.
  line = line.substr(0, line.find('#'));
  const std::vector<std::string> words = split_words(line);
  if (words.empty()) return;
  // Only a finite time counts: a NaN would leave the sort without an order.
  if (const std::optional<double> time = finite_number(words[0])) {
    if (words.size() >= 2) {
      // "2.5 Move 1 High Kick" becomes time 2.5, word "move" and the arguments "1", "High" and
      // "Kick", whose case is kept for file paths.
      script.cues.push_back({*time, lower_cased(words[1]), std::vector<std::string>(words.begin() + 2, words.end()), number});
    }
    return;
  }
  if (!apply_setting(script, words)) {
    script.reports.push_back("[director] line " + std::to_string(number) + " not understood: " + std::string(line));
  }
}

}  // namespace

void sort_director_cues(std::vector<DirectorCue>& cues) {
  // A stable sort, so cues with the same time play in the order of their lines.
  std::stable_sort(cues.begin(), cues.end(), [](const DirectorCue& a, const DirectorCue& b) { return a.time < b.time; });
}

DirectorScript parse_director_script(std::string_view text) {
  DirectorScript script;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line may lack its newline. A carriage return before the newline stays in the line,
    // and split_words drops it as a blank.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Empty lines are counted too, so that reports match the line numbers of the file.
    read_line(script, text.substr(start, end - start), ++number);
    start = end + 1;
  }
  sort_director_cues(script.cues);
  return script;
}

bool read_director_script(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no " + path.filename().string() + " beside the viewer";
    return false;
  }
  DirectorScript script =
      parse_director_script(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  for (const std::string& report : script.reports) std::cout << report << "\n";
  DirectorState& director = director_state();
  director.cues = std::move(script.cues);
  director.cast1 = std::move(script.cast1);
  director.cast2 = std::move(script.cast2);
  director.script_stage = script.script_stage;
  director.start_intro = script.start_intro;
  // Relative paths in cues are resolved against this file's folder.
  director.script_path = path;
  return true;
}

}  // namespace talvok
