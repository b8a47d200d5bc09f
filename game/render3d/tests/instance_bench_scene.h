#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

// The instance benchmark's battle frame: a fighter model "f" (60 bones, "Y" then numbered
// "b_" bones, and 20 parts, every fifth ordered) and a two-part stage "stage".
namespace instance_test {

inline constexpr kelprun::u32 kBenchBones = 60, kBenchParts = 20;

std::vector<std::pair<std::string, std::vector<kelprun::u8>>> bench_scene_files();
// A frame program's input: {frames, pack bytes, a pack of the files padded to 4}.
std::vector<kelprun::u8> frames_input(kelprun::u32 frames,
                                      const std::vector<std::pair<std::string, std::vector<kelprun::u8>>>& files);
// The frame program's input (guest/instance_bench_program.cpp): that many frames over a pack
// of the files.
std::vector<kelprun::u8> bench_frames_input(kelprun::u32 frames);

}  // namespace instance_test
