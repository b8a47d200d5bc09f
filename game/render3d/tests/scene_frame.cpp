/*
 * Boots a recompiled scene program with a pack and a case number placed in its memory, and returns
 * the picture it drew. Two callbacks carry the work: one fills guest memory before the program
 * runs, the other reads the frame through the offset the program stored as its result. The frame
 * can then be compared with a golden picture or written out as a new one.
 */
#include "scene_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "kelprun/env.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/gpu/png_writer.h"

namespace instance_test {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

namespace {


}  // namespace

std::vector<u32> booted_scene_frame(const test_support::RecompiledProgram& program, const SceneSymbols& at,
                                    const std::string& pack, u32 scene,
                                    const std::function<void(kelprun::Runtime&)>& inspect,
                                    const std::function<void(kelprun::Runtime&)>& install_more) {
  std::vector<u32> out;
  const auto install = [&](kelprun::Runtime& runtime) {
    if (install_more) install_more(runtime);
    runtime.memory.copy_in(at.pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(at.pack_size, static_cast<u32>(pack.size()));
    runtime.memory.store32(at.scene_case, scene);
  };
  const auto read = [&](kelprun::Runtime& runtime) {
    if (inspect) inspect(runtime);
    out = test_support::read_frame_rgba(runtime, runtime.memory.load32(at.result));
  };
  const test_support::RecompiledRun run =
      test_support::run_booted_drawing(program, install, 40000000, read, {{"TALVOK_GE_STATS", "1"}});
  // Not fatal, so the caller still gets whatever was read.
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  return out;
}

bool write_or_expect_golden(const std::vector<u32>& frame, const std::filesystem::path& golden) {
  // In this mode the golden itself is never opened, so it need not exist yet.
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS")) {
    EXPECT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(),
                                       {reinterpret_cast<const u8*>(frame.data()), frame.size() * 4}, kSceneWidth,
                                       kSceneHeight));
    return true;
  }
  const auto picture = test_support::read_png_rgba(golden);
  EXPECT_TRUE(picture.has_value()) << golden;
  if (!picture) return false;
  EXPECT_EQ(picture->pixels.size(), frame.size() * 4);
  // The EXPECT above does not stop the function, and memcmp over buffers of unequal size would
  // read past the shorter one. Each pixel is one word, hence four bytes.
  if (picture->pixels.size() == frame.size() * 4) {
    EXPECT_EQ(std::memcmp(picture->pixels.data(), frame.data(), picture->pixels.size()), 0) << golden;
  }
  return false;
}

}  // namespace instance_test
