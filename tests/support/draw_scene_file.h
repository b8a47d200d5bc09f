#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "talvok/gpu/draw_list.h"

namespace test_support {

// A draw list kept as text (bench/scenes): lines of
//   target width=<w> height=<h> format=<0 to 3>
//   texture <name> <PNG file beside the scene>
//   state <name> <DrawState field>=<value> ... texture=<texture name>
//   record <state name> triangle|rectangle <x y z q u v r g b a> for each vertex (3 or 2)
// and comments from '#'. Fields are named as in DrawState (flags, texture function, tests and
// blend, texture addressing); coordinates are pixels of the stated target size.
struct DrawSceneFile {
  int width = 480;
  int height = 272;
  int format = 1;
  std::map<std::string, std::vector<kelprun::u32>> texels;  // red in the low byte
  std::vector<talvok::DrawState> states;  // texels are set when the scene is aimed
  std::vector<std::string> state_textures;  // each state's texture name, empty for none
  talvok::DrawList draws;
};

// Nothing, with the reason in *error when given, for a line it cannot read.
std::optional<DrawSceneFile> load_draw_scene(const std::filesystem::path& path, std::string* error = nullptr);

// The scene's states aimed at host buffers of its size times scale (colour: width x scale x
// height x scale pixels of its format; depth: the same count of 16-bit values), with the
// scissor over the whole target, and its draws scaled to match.
struct AimedScene {
  std::vector<talvok::DrawState> states;
  talvok::DrawList draws;
};
AimedScene aim_draw_scene(const DrawSceneFile& scene, kelprun::u8* colour, kelprun::u16* depth, int scale);

}  // namespace test_support
