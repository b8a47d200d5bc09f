/*
 * Reads the numbered menu pictures of a run back into packed pixels and compares them with a
 * golden file or with the X server's screen. A picture that cannot be read becomes a Shot without
 * pixels, and both comparisons test for that first.
 */
#include "menus_scene_shots.h"

#include <cstdio>

#include "support/golden_picture.h"
#include "support/png_reader.h"
#include "talvok/gpu/png_writer.h"

namespace menus_scene {

namespace fs = std::filesystem;

// With the error code, a missing folder counts as 0 instead of throwing.
std::size_t shots_in(const fs::path& folder) {
  std::error_code error;
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) n += entry.path().extension() == ".png";
  return n;
}

// Shot 7 is menu_007.png. Pictures with other than three channels, such as RGBA, come back empty
// like missing ones.
Shot shot(const fs::path& folder, std::size_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "menu_%03zu.png", n);
  const auto png = test_support::read_png(folder / name);
  Shot s;
  if (!png || png->channels != 3) return s;
  s.width = png->width;
  s.height = png->height;
  for (std::size_t at = 0; at + 2 < png->pixels.size(); at += 3) {
    s.pixels.push_back(std::uint32_t{png->pixels[at]} << 16 | std::uint32_t{png->pixels[at + 1]} << 8 |
                       png->pixels[at + 2]);
  }
  return s;
}

std::string golden_difference(const Shot& shot, const std::string& golden) {
  if (shot.pixels.empty()) return "no shot for " + golden;
  return test_support::golden_difference(shot.pixels, shot.width, shot.height, MENUS_SCENE_GOLDENS, MENUS_SCENE_ACTUALS,
                                         golden + ".png",
                                         [](const fs::path& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
                                           return talvok::write_png_rgb(path, rgb, w, h);
                                         });
}

// Tries each position where the picture fits whole, so one larger than the screen is never found.
// The comparison is exact and stops at the first differing pixel.
bool on_screen(const test_support::ScreenPixels& screen, const Shot& picture) {
  const int width = picture.width, height = picture.height;
  // Without this, a picture of size 0 by 0 would match at the first position.
  if (picture.pixels.empty()) return false;
  for (int top = 0; top + height <= screen.height; ++top) {
    for (int left = 0; left + width <= screen.width; ++left) {
      bool same = true;
      for (int y = 0; same && y < height; ++y) {
        for (int x = 0; same && x < width; ++x) {
          // The mask drops the screen's top byte, which is zero in a Shot's pixels.
          same = (screen.at(left + x, top + y) & 0xFFFFFF) == picture.pixels[static_cast<std::size_t>(y) * width + x];
        }
      }
      if (same) return true;
    }
  }
  return false;
}

}  // namespace menus_scene
