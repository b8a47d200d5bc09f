#pragma once
// The effect scenes' frames after two runs of their program: each case's frame equals its
// golden picture and the second run's, and both runs left the same memory at every frame.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace effect_test {

struct SceneGoldens {
  std::vector<std::string> names;  // the cases' names
  std::vector<int> frames;         // each case's golden frame; the run ends with the last
  std::string prefix;              // the goldens are <prefix><name>.png in `folder`
  std::filesystem::path folder;
  std::optional<std::string_view> write_to;  // a folder that gets the frames instead
  // Cases that draw what another case draws: the case's name and that case's, whose golden
  // picture both frames equal.
  std::map<std::string, std::string> drawn_like = {};
};

// Runs the program twice through `run` (each into a folder of its own), checks that it ended
// with every case's frame shown, then the frames as above.
void expect_scene_goldens(const SceneGoldens& scenes,
                          const std::function<test_support::ChildResult(const std::filesystem::path&)>& run);

// Frames `first`, `first` + 1, ... for scenes that show one frame a case.
std::vector<int> consecutive_frames(int first, std::size_t count);

}  // namespace effect_test
