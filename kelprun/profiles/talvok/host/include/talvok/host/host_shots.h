#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"

// The window's developer captures: present shots (TALVOK_PRESENT_SHOTS), menu shots
// (TALVOK_MENU_SHOT_DIR), and the picture filters applied to screenshots.
namespace talvok {

// A folder shots are written into, asked for by path. It is made with its parents when the run
// starts; the first failure to make it or to write into it is said once on the log it was made
// with, and the shots go on (a later one may succeed).
struct ShotFolder {
  std::filesystem::path path;  // empty: the current folder
  std::ostream* log = nullptr;
  bool failure_said = false;
};
ShotFolder make_shot_folder(const std::filesystem::path& path, std::ostream& log);
// The picture as a 24-bit PNG named `name` in the folder; false when it was not written.
bool write_shot(ShotFolder& folder, const std::string& name, const std::vector<kelprun::u8>& rgb, int width,
                int height);

// Every `every`-th GPU frame from `first` to `last` is written into `folder`.
struct PresentShots {
  std::filesystem::path folder;
  kelprun::i64 first = 0;
  kelprun::i64 last = 0;
  kelprun::i64 every = 1;
};

// "folder:first:last:every", split at its last three colons (so the folder may hold a
// colon); an `every` below 1 counts as 1. A value with fewer than three colons turns the
// shots off, said once on `log`. Empty: off, silently.
std::optional<PresentShots> parse_present_shots(const std::string& text, std::ostream& log);
bool present_shot_due(const PresentShots& shots, kelprun::u64 gpu_frame);
// "vsqk_" with the alternate art, else "enhanced_" with the graphics setting, else "classic_".
const char* present_shot_prefix(bool alt_art, bool graphics);

// The presented picture of this GPU frame as a present shot, when the shots are on and due.
void write_present_shot(const kelprun::u32* pixels, int width, int height, kelprun::u64 gpu_frame);
// "menu_" + the next number of the run (at least three digits) + ".png" in the menu-shot
// folder; nothing without a folder.
void write_menu_shot(const kelprun::u32* pixels, int width, int height);

// A screenshot's 24-bit RGB picture through the picture filters (frame index 0), in place.
// False, untouched, when TALVOK_SHOT_RAW begins with 1, the graphics setting is off, the size is
// not positive or `rgb` holds fewer than width x height x 3 bytes.
bool screenshot_picture(std::span<kelprun::u8> rgb, int width, int height);

}  // namespace talvok
