// One frame of a booted scene program drawn by the software rasterizer: the program gets a
// pack of models and a case number in its data, draws the case's frame and leaves the draw
// buffer's offset as its result; the frame comes back as 480 x 272 RGBA pixels.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace instance_test {

// Where the program keeps its pack, the pack's size, the case and the result.
struct SceneSymbols {
  kelprun::u32 pack, pack_size, scene_case, result;
};

inline constexpr kelprun::u32 kSceneWidth = 480, kSceneHeight = 272;

// `inspect` sees the runtime once the draws are flushed, before the picture is read;
// `install_more` installs the services a program needs beyond the system, GE and display.
std::vector<kelprun::u32> booted_scene_frame(const test_support::RecompiledProgram& program, const SceneSymbols& at,
                                             const std::string& pack, kelprun::u32 scene,
                                             const std::function<void(kelprun::Runtime&)>& inspect = {},
                                             const std::function<void(kelprun::Runtime&)>& install_more = {});

// With TALVOK_WRITE_MODEL_GOLDENS set, writes the frame as the golden's file name into that
// folder and answers true; otherwise expects the frame to equal the golden and answers false.
bool write_or_expect_golden(const std::vector<kelprun::u32>& frame, const std::filesystem::path& golden);

}  // namespace instance_test
