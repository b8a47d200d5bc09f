// The internal fonts: the system font table's files, from the disc or the font folder.
#include <cstdio>
#include <string>

#include "font_file.h"
#include "font_state.h"
#include "font_table.h"
#include "talvok/font/font_service.h"
#include "talvok/io/disc_state.h"

namespace talvok {

namespace {

constexpr const char* kDiscFontFolder = "disc0:/PSP_GAME/USRDIR/";

void log_line(const std::string& line) { std::printf("%s\n", line.c_str()); }

void log_refused(const std::string& file, const char* where) {
  log_line("[font] " + file + " " + where + " is larger than 64 MiB; not read");
}

// The row's file from the disc, else nothing.
std::optional<std::vector<u8>> read_from_disc(kelprun::Runtime& runtime, const std::string& file) {
  const std::string path = kDiscFontFolder + file;
  // Asking for the size first avoids loading a huge file. If the size is unknown the read goes
  // ahead, and the result is checked again below.
  if (const auto size = disc_file_size(runtime, path); size && *size > kMaxFontFileBytes) {
    log_refused(file, "on the disc");
    return std::nullopt;
  }
  std::string error;
  auto bytes = read_disc_file(runtime, path, error);
  if (bytes && bytes->size() > kMaxFontFileBytes) return std::nullopt;
  return bytes;
}

}  // namespace

// Tries the disc and then the font folder for each row, so a file refused or absent on the disc
// can still come from the folder.
void load_system_fonts(kelprun::Runtime& runtime) {
  FontState& s = font_state();
  if (s.loaded) return;
  // Set before the work, so a load that finds nothing is not repeated.
  s.loaded = true;
  const auto rows = system_font_rows();
  for (u32 row = 0; row < rows.size(); ++row) {
    const std::string file = rows[row].file;
    const char* source = "disc";
    auto bytes = read_from_disc(runtime, file);
    if (!bytes) {
      source = "font directory";
      bool refused = false;
      bytes = read_font_file(font_dir(), file, refused);
      if (refused) log_refused(file, "in the font directory");
    }
    if (!bytes) {
      if (row != kOptionalFontRow) log_line("[font] font file not found: " + file);
      continue;
    }
    // Fonts are numbered in the order they are found, not by table row: if row 1 has no file, row
    // 2's font can become internal font 1. The row member keeps the table position.
    InternalFont font;
    font.row = row;
    const bool valid = parse_pgf(font.font, *bytes);
    log_line("[font] internal font " + std::to_string(s.fonts.size()) + ": " + file + " from the " +
             source + ", " + std::to_string(bytes->size()) + " bytes, \"" + font.font.font_name +
             "\"" + (valid ? "" : ", NOT a valid PGF"));
    // A file that fails to parse is still added, so it keeps its number and the fonts after it
    // don't move up.
    s.fonts.push_back(std::move(font));
  }
  if (s.fonts.empty()) {
    log_line("[font] no system fonts in " + font_dir().string() + "; every font open will fail");
  }
}

}  // namespace talvok
