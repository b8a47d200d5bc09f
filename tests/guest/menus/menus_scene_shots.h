// The menu shots of a run on the menus scene: how many there are, each against its golden, and
// whether a picture lies on the X server's screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/xvfb_server.h"

namespace menus_scene {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB; empty when the shot cannot be read
};

std::size_t shots_in(const std::filesystem::path& folder);
// The n-th shot of the folder.
Shot shot(const std::filesystem::path& folder, std::size_t n);
// Empty when the shot equals the golden of that name (else the difference, and the shot left
// in the build folder to be looked at).
std::string golden_difference(const Shot& shot, const std::string& golden);
// Whether the picture lies somewhere on the screen unchanged.
bool on_screen(const test_support::ScreenPixels& screen, const Shot& picture);

}  // namespace menus_scene
