#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/types.h"

// The chooser of the disc image drawn in the host window: a folder's entries (".." first
// unless at the root, then folders, then files, each in case-insensitive order, dot entries
// hidden), a filter for ".iso" files of any case or all files, and a selection moved by keys
// and the mouse. Names and paths are kept as the file system's bytes.
namespace talvok {

inline constexpr const char* kChooserTitle = "Select your Talvok: Quorrin 7 disc image (QXRV-52804)";
inline constexpr std::size_t kChooserMaxEntries = 20000;
inline constexpr int kChooserRows = 14;

struct ChooserEntry {
  std::string name;  // bytes; ".." for the parent
  bool folder = false;
  bool operator==(const ChooserEntry&) const = default;
};

struct FileChooser {
  std::filesystem::path folder;
  std::vector<ChooserEntry> entries;
  bool iso_only = true;  // "PSP Disc Image (*.iso)"; else "All files (*.*)"
  int selected = 0;
  int top = 0;            // the first row shown
  bool truncated = false;  // the folder holds more than kChooserMaxEntries entries
  std::string message;     // why the folder or a pick was refused; empty for none
};

// The first existing folder of the start folder, $HOME and the program folder.
std::filesystem::path chooser_start_folder(const std::filesystem::path& start, const std::filesystem::path& home,
                                           const std::filesystem::path& program_folder);

// Lists the folder into the chooser (the selection on its first entry past ".."); a folder
// that cannot be read leaves its ".." and says why.
void open_chooser_folder(FileChooser& chooser, const std::filesystem::path& folder);

// What one frame of input asks of the chooser.
struct ChooserInput {
  kelprun::u32 buttons = 0;  // newly pressed menu buttons (talvok/input/menu_buttons.h)
  bool page_up = false;
  bool page_down = false;
  bool home = false;
  bool end = false;
  bool clicked = false;  // a left click at (x, y) of the 480 x 272 picture
  int x = 0;
  int y = 0;
  int clicks = 1;
  int wheel = 0;  // notches, positive away from the user
};

enum class ChooserOutcome { going_on, picked, cancelled };

// One frame: moves, opens folders, switches the filter, picks a file after checking it is
// a readable regular file (else its reason shows and the folder is listed again).
ChooserOutcome step_chooser(FileChooser& chooser, const ChooserInput& input, std::filesystem::path& picked);

// The entry's text as drawn: the bytes as UTF-8, each invalid sequence one U+FFFD.
std::string display_name(const std::string& bytes);

}  // namespace talvok
