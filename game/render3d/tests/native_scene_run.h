// TalvokNative run as a child on a scene program, from a disc that holds the scene's pack,
// and its frame dumps against the goldens.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace instance_test {

// A further file of the disc: its path on the disc, its bytes.
using DiscFiles = std::vector<std::pair<std::string, std::string>>;

// Runs `native` on `eboot` without a window, dumping frames 1 to 40 (or the range that `env`'s
// TALVOK_SCREENSHOT_FRAMES names) into `dir`/shots; `env` adds to the child's environment,
// `files` to the disc beside the pack.
test_support::ChildResult run_native_scene(const std::string& native, const std::string& eboot,
                                           const std::string& pack, const std::filesystem::path& dir,
                                           const test_support::ChildEnvironment& env = {},
                                           const DiscFiles& files = {});

// The dump of frame `n` in `dir`/shots.
std::filesystem::path scene_dump(const std::filesystem::path& dir, int n);

// The file's bytes, empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);

// The RAM column of every frame's line of a developer hash log (TALVOK_DEV_HASH_LOG).
std::vector<std::string> ram_hashes(const std::filesystem::path& log);

// The dump of frame `n` in `dir`/shots equals `golden` pixel for pixel.
void expect_dump_equals_golden(const std::filesystem::path& dir, int n, const std::filesystem::path& golden);

}  // namespace instance_test
