/*
 * Keeps a chooser's state between frames and turns each frame's keys, wheel and clicks into a new
 * selection, another folder or a picked path. Changes of folder or filter go through
 * open_chooser_folder, which rebuilds the list from disk and resets the selection, the scroll
 * position and the message. Callers that want to keep one of these must save it first or set it
 * afterwards. step_chooser brings the selection into range with clamp_view before confirm uses it
 * as an index. Clicks are mapped by the hit tests that share their geometry with the drawing.
 */
#include "talvok/file_chooser/file_chooser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "talvok/file_chooser/file_chooser_frame.h"
#include "talvok/input/menu_buttons.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreachable path count as no folder instead of
// throwing.
bool is_folder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte order with ASCII letters folded, the bytes themselves breaking ties.
bool less_ignoring_case(const std::string& a, const std::string& b) {
  // Compared as unsigned char so that bytes from 0x80 up sort after ASCII whether or not plain
  // char is signed.
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  // Reached when the names differ at most in ASCII case: "A.iso" then sorts before "a.iso", so the
  // order does not depend on how the folder was read.
  return a < b;
}

bool iso_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = lower(c);
  return end == ".iso";
}

// Pulls the selection into the list, then scrolls just far enough to show it: with top 0 and
// selected 15, top becomes 2, making it the last of 14 rows. An empty list gives 0 for both.
void clamp_view(FileChooser& chooser) {
  const int count = static_cast<int>(chooser.entries.size());
  chooser.selected = std::clamp(chooser.selected, 0, std::max(count - 1, 0));
  if (chooser.selected < chooser.top) chooser.top = chooser.selected;
  if (chooser.selected >= chooser.top + kChooserRows) chooser.top = chooser.selected - kChooserRows + 1;
  chooser.top = std::clamp(chooser.top, 0, std::max(count - kChooserRows, 0));
}

// Why a picked file cannot be opened; empty when it can.
std::string pick_problem(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return path.filename().string() + " is not there any more";
  if (!fs::is_regular_file(status)) return path.filename().string() + " is not a file";
  // Opening the file is the actual test of read access; the stream closes again on return.
  std::ifstream file(path, std::ios::binary);
  if (!file) return path.filename().string() + " cannot be read: " + std::strerror(errno);
  return {};
}

void go_up(FileChooser& chooser) {
  if (chooser.folder == chooser.folder.root_path()) return;
  // Taken before the call below, which replaces chooser.folder.
  const std::string left = chooser.folder.filename().string();
  open_chooser_folder(chooser, chooser.folder.parent_path());
  // The folder just left stays selected.
  for (std::size_t i = 0; i < chooser.entries.size(); ++i) {
    if (chooser.entries[i].folder && chooser.entries[i].name == left) chooser.selected = static_cast<int>(i);
  }
  // Opening the folder put top at 0, so a selection further down has to be scrolled into view.
  clamp_view(chooser);
}

ChooserOutcome confirm(FileChooser& chooser, fs::path& picked) {
  if (chooser.entries.empty()) return ChooserOutcome::going_on;
  // A copy, because opening a folder clears the entries while this one is still in use.
  const ChooserEntry entry = chooser.entries[static_cast<std::size_t>(chooser.selected)];
  if (entry.name == "..") {
    go_up(chooser);
    return ChooserOutcome::going_on;
  }
  const fs::path path = chooser.folder / entry.name;
  if (entry.folder) {
    open_chooser_folder(chooser, path);
    return ChooserOutcome::going_on;
  }
  const std::string problem = pick_problem(path);
  if (problem.empty()) {
    picked = path;
    return ChooserOutcome::picked;
  }
  // Listing again resets the selection and clears the message, so the selection is saved first and
  // the problem is written last. The new list may be shorter, hence the clamp between them.
  const int selected = chooser.selected;
  open_chooser_folder(chooser, chooser.folder);
  chooser.selected = selected;
  clamp_view(chooser);
  chooser.message = problem;
  return ChooserOutcome::going_on;
}

}  // namespace

fs::path chooser_start_folder(const fs::path& start, const fs::path& home, const fs::path& program_folder) {
  for (const fs::path& candidate : {start, home, program_folder}) {
    if (is_folder(candidate)) return fs::absolute(candidate).lexically_normal();
  }
  // Reached when none of the three is a folder; an empty path counts as none.
  return fs::current_path();
}

void open_chooser_folder(FileChooser& chooser, const fs::path& folder) {
  // The argument may be chooser.folder itself, so it is not read again after this assignment.
  chooser.folder = folder.lexically_normal();
  // A normalized "/a/b/" keeps its final slash and has an empty filename. Cutting it to "/a/b"
  // lets go_up find the name it left and reach "/a". The root has no relative path and stays as it
  // is.
  if (chooser.folder.has_relative_path() && chooser.folder.filename().empty()) chooser.folder = chooser.folder.parent_path();
  chooser.entries.clear();
  chooser.message.clear();
  chooser.truncated = false;
  chooser.selected = 0;
  chooser.top = 0;
  std::vector<ChooserEntry> folders;
  std::vector<ChooserEntry> files;
  std::error_code error;
  fs::directory_iterator it(chooser.folder, error);
  std::size_t seen = 0;
  // An error while opening or advancing ends the loop; entries read before it are still listed.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Counts entries before the filter, so files hidden by it use up the limit too, while dot
    // entries do not.
    if (++seen > kChooserMaxEntries) {
      chooser.truncated = true;
      break;
    }
    // Kept apart from the loop's error, so one entry whose type cannot be read is treated as a
    // file and the listing goes on.
    std::error_code type_error;
    const bool folder_entry = it->is_directory(type_error);
    if (folder_entry) {
      folders.push_back({name, true});
    } else if (!chooser.iso_only || iso_name(name)) {
      files.push_back({name, false});
    }
  }
  if (error) chooser.message = "This folder cannot be read: " + error.message();
  const auto by_name = [](const ChooserEntry& a, const ChooserEntry& b) { return less_ignoring_case(a.name, b.name); };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  if (chooser.folder != chooser.folder.root_path()) chooser.entries.push_back({"..", true});
  chooser.entries.insert(chooser.entries.end(), folders.begin(), folders.end());
  chooser.entries.insert(chooser.entries.end(), files.begin(), files.end());
  if (chooser.entries.size() > 1 && chooser.entries[0].name == "..") chooser.selected = 1;
  if (chooser.truncated && chooser.message.empty()) {
    chooser.message = "Only the first 20,000 entries of this folder are listed.";
  }
}

ChooserOutcome step_chooser(FileChooser& chooser, const ChooserInput& input, fs::path& picked) {
  const u32 b = input.buttons;
  // Tested first, so back wins over everything else in the same frame.
  if (b & kMenuBack) return ChooserOutcome::cancelled;
  const int count = static_cast<int>(chooser.entries.size());
  int move = 0;
  if (b & kMenuUp) --move;
  if (b & kMenuDown) ++move;
  if ((b & kMenuL) || input.page_up) move -= kChooserRows;
  if ((b & kMenuR) || input.page_down) move += kChooserRows;
  // May leave the list at either end; clamp_view below brings it back, so moves stop at the ends
  // and do not wrap.
  chooser.selected += move;
  if (input.home) chooser.selected = 0;
  if (input.end) chooser.selected = count - 1;
  if (input.wheel != 0) {
    // Scrolls the view and drags the selection along, otherwise clamp_view would scroll straight
    // back to it. With top 10, two notches away give top 4 and a selection within 4 to 17.
    chooser.top = std::clamp(chooser.top - input.wheel * 3, 0, std::max(count - kChooserRows, 0));
    chooser.selected = std::clamp(chooser.selected, chooser.top, chooser.top + kChooserRows - 1);
  }
  clamp_view(chooser);
  if (b & kMenuTriangle) {
    chooser.iso_only = !chooser.iso_only;
    open_chooser_folder(chooser, chooser.folder);
    return ChooserOutcome::going_on;
  }
  if (b & kMenuSelect) {
    go_up(chooser);
    return ChooserOutcome::going_on;
  }
  if (input.clicked) {
    const int button = chooser_button_at(input.x, input.y);
    if (button == 1) return ChooserOutcome::cancelled;
    if (button == 0) return confirm(chooser, picked);
    const int row = chooser_row_at(input.x, input.y);
    // Rows below the last entry of a short list are ignored.
    if (row >= 0 && chooser.top + row < count) {
      chooser.selected = chooser.top + row;
      if (input.clicks >= 2) return confirm(chooser, picked);
    }
    return ChooserOutcome::going_on;
  }
  if (b & kMenuConfirm) return confirm(chooser, picked);
  return ChooserOutcome::going_on;
}

std::string display_name(const std::string& bytes) {
  static constexpr const char* kReplacement = "\xEF\xBF\xBD";
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the sequence length; 0 marks a stray continuation byte or a byte that
    // cannot lead.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = length != 0 && i + length <= bytes.size();
    u32 code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    // The least code point for each length, which rejects overlong forms: C0 AF decodes to 0x2F,
    // below 0x80. The next line also refuses surrogates and values above 0x10FFFF.
    static constexpr u32 kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (valid) {
      out.append(bytes, i, length);
      i += length;
    } else {
      out += kReplacement;
      // Skips a single byte, so a valid character right after a broken lead byte is still shown.
      ++i;
    }
  }
  return out;
}

}  // namespace talvok
