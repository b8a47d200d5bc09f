#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

// The motion benchmark's battle frame: a fighter model "f" of 60 bones, a two-second motion
// bank "a" (translation, scale and rotation tracks on every node, a key every 1/16 s) and a
// 60-record .bam "k" (32 keys on every channel).
namespace instance_test {

inline constexpr kelprun::u32 kMotionBenchNodes = 60, kMotionBenchFighters = 4;

std::vector<std::pair<std::string, std::vector<kelprun::u8>>> motion_bench_files();
// The frame program's input (guest/motion_bench_program.cpp): that many frames over a pack
// of the files.
std::vector<kelprun::u8> motion_frames_input(kelprun::u32 frames);

}  // namespace instance_test
