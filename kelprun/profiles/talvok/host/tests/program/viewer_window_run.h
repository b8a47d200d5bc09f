#pragma once
// What the model viewer's runs in a window under Xvfb share: the environment of a viewer
// battle of shn against zth from its set-up file, and the comparison with a golden frame.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/env.h"
#include "support/child_process.h"
#include "support/png_reader.h"

namespace talvok {

// The window on `display`, the fixed clock, settings and replays in `dir`, and the viewer's
// battle begun at once after its intros; the caller adds its dispatch cap and its own parts.
inline test_support::ChildEnvironment viewer_window_environment(const std::string& display,
                                                               const std::filesystem::path& dir) {
  test_support::ChildEnvironment env = test_support::windowed_child_environment(display);
  env.insert(env.end(),
             {{"TALVOK_CLOCK_BASE", "1262304000"},
              {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
              {"TALVOK_REPLAY_DIR", (dir / "replays").string()},
              {"TALVOK_VIEWER", "1"},
              {"TALVOK_VIEWER_SETUP", (std::filesystem::path(TALVOK_VIEWER_SETUP_DIR) / "viewer-setup.qrnr").string()},
              {"TALVOK_VIEWER_CHARACTER", "shn"},
              {"TALVOK_VIEWER_CHARACTER2", "zth"},
              {"TALVOK_VIEWER_READY_FRAMES", "0"}});
  return env;
}

// "" when both pictures have the same RGB pixels, else what differs. TALVOK_WRITE_VIEWER_GOLDENS
// names a folder that gets the pictures under the goldens' names instead, to be looked at
// before they replace the goldens.
inline std::string picture_difference(const std::filesystem::path& got_path, const std::filesystem::path& want_path) {
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_VIEWER_GOLDENS")) {
    std::error_code error;
    std::filesystem::copy_file(got_path, std::filesystem::path(*write_to) / want_path.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? "cannot write " + want_path.filename().string() : "";
  }
  const auto got = test_support::read_png_rgba(got_path);
  const auto want = test_support::read_png_rgba(want_path);
  if (!got || !want) return "cannot read " + (got ? want_path : got_path).string();
  if (got->width != want->width || got->height != want->height) return "the sizes differ";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < got->pixels.size(); i += 4) {
    differing += !std::equal(&got->pixels[i], &got->pixels[i] + 3, &want->pixels[i]);
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ";
}

}  // namespace talvok
