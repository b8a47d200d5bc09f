#pragma once
// A free battle against the computer played by a TalvokNative child with presses after READY,
// the guest memory dumped at chosen frames, and the fighter fields the move checks read.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_memory.h"
#include "shared/fighter_object.h"
#include "support/temp_dir.h"

namespace demo_moves {

using demo_memory::UserMemory;

// The +540 bit the hit resolution leaves on both fighters of a guarded hit.
constexpr uint32_t kGuarded = 0x100;
// Enough for the battle's first 130 frames (about frame 540).
constexpr const char* kDispatches = "230000";

struct Frames {
  std::vector<UserMemory> at;
  std::string out;
};

// The free battle with `presses` after READY; the guest memory at each of `frames` (whose
// dumps the child's output marks); `extra` added to the child's environment.
inline Frames play(const std::string& presses, const std::vector<int>& frames,
                   const test_support::ChildEnvironment& extra = {}, const char* dispatches = kDispatches) {
  test_support::TempDir dir;
  std::string dumps;
  for (int frame : frames)
    dumps += (dumps.empty() ? "" : ",") + std::to_string(frame) + "=" + (dir.path() / std::to_string(frame)).string();
  test_support::ChildEnvironment env = {{"TALVOK_INPUT_SCRIPT", demo_child::kFreeBattleStart + presses},
                                        {"TALVOK_MEMORY_DUMP", dumps}};
  env.insert(env.end(), extra.begin(), extra.end());
  const test_support::ChildResult child = demo_child::run(dir.path(), dispatches, env);
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_FALSE(demo_child::has(child.out, "[game] ")) << child.out;
  Frames result{{}, child.out};
  for (int frame : frames) result.at.push_back(demo_memory::read_memory(dir.path() / std::to_string(frame)));
  return result;
}

template <typename T>
T field(const UserMemory& m, uint32_t fighter, std::size_t offset) {
  return m.at<T>(fighter + static_cast<uint32_t>(offset));
}
inline int32_t damage(const UserMemory& m, uint32_t fighter) {
  return field<int32_t>(m, fighter, offsetof(FighterObject, damage));
}
inline uint32_t status(const UserMemory& m, uint32_t fighter, int word) {
  return field<uint32_t>(m, fighter, offsetof(FighterObject, status) + 4 * static_cast<std::size_t>(word));
}
inline uint32_t flags_540(const UserMemory& m, uint32_t fighter) { return status(m, fighter, kFighterStatus540); }
inline float x_of(const UserMemory& m, uint32_t fighter) {
  return field<float>(m, fighter, offsetof(FighterObject, position));
}
inline float y_of(const UserMemory& m, uint32_t fighter) {
  return field<float>(m, fighter, offsetof(FighterObject, position) + 4);
}

}  // namespace demo_moves
