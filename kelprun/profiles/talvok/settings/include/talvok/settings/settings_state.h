#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "kelprun/types.h"
#include "talvok/settings/settings.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The live settings of the running program and the file they come from. One object, owned by
// the program's start-up and passed to whatever reads or changes a setting; reset() brings back
// the start values.
struct SettingsState {
  std::filesystem::path path;          // empty: there is no settings file
  Settings live;
  bool sharp_upscale = true;           // kept outside the record
  std::string iso_path;                // the remembered "iso_path=" text, written back as it is
  bool vulkan_draws_3d = false;        // set when the Vulkan renderer runs its 3D path
  std::string source = "defaults";     // where the display settings came from
  std::string start_warnings;          // the environment's refused values, printed with the source
  kelprun::u64 texture_filter_changes = 0;
  // The renderer's steps that a settings change calls (the GPU layer fills them at start-up;
  // unset: nothing is drawn yet). flush_draws draws the frame's pending draws; rebuild_surfaces,
  // given the new render scale, writes the surfaces back and drops them and the texture caches
  // before taking the scale; upscale_textures takes a new texture upscale factor after the flush.
  std::function<void(kelprun::Runtime&)> flush_draws;
  std::function<void(kelprun::Runtime&, int render_scale)> rebuild_surfaces;
  std::function<void(int factor)> upscale_textures;

  void reset() { *this = SettingsState{}; }
};

}  // namespace talvok
