// The loaders' program (guest/loader_program.cpp) recompiled, under every chain setting, and
// under qemu-mipsel over the same writer-made files: the same words, every file that should
// load loaded, and every block given back after each.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_loader_program_program.h"
#include "gmo_models.h"
#include "image_cases.h"
#include "support/guest_program_run.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kImage = 0, kModel = 1, kEnd = 2;
constexpr u32 kEndMark = 0xF00000FFu;

struct LoaderInput {
  std::vector<u8> bytes;
  u32 files = 0;
  u32 images = 0;
  void add(u32 kind, const std::vector<u8>& file, u32 size) {
    const u32 head[3] = {kind, size, static_cast<u32>(file.size())};
    bytes.insert(bytes.end(), reinterpret_cast<const u8*>(head), reinterpret_cast<const u8*>(head) + sizeof head);
    bytes.insert(bytes.end(), file.begin(), file.end());
    bytes.resize((bytes.size() + 3) & ~std::size_t{3});
    ++files;
    if (kind == kImage) ++images;
  }
};

// Every image case, the full model, and each cut short with its true size passed.
LoaderInput input() {
  LoaderInput in;
  for (const image_test::ImageCase& c : image_test::image_cases()) {
    in.add(kImage, c.file, static_cast<u32>(c.file.size()));
    in.add(kImage, c.file, static_cast<u32>(c.file.size() / 2));
  }
  const std::vector<u8> model = talvok::asset_writer::write_gmo_model(gmo_test::full_model());
  in.add(kModel, model, static_cast<u32>(model.size()));
  in.add(kModel, model, static_cast<u32>(model.size() * 2 / 3));
  in.add(kModel, model, 0);
  const u32 end[3] = {kEnd, 0, 0};
  in.bytes.insert(in.bytes.end(), reinterpret_cast<const u8*>(end), reinterpret_cast<const u8*>(end) + sizeof end);
  return in;
}

std::vector<u32> words(const std::vector<u8>& bytes) {
  std::vector<u32> out = test_support::result_words(bytes);
  const auto end = std::find(out.begin(), out.end(), kEndMark);
  if (end != out.end()) out.erase(end + 1, out.end());
  return out;
}

TEST(GameLoaders, RecompiledUnderEveryChainSettingAsUnderQemu) {
  const LoaderInput in = input();
  const std::vector<u32> reference = words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_LOADER_PROGRAM_LINUX_ELF, in.bytes));
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(reference.back(), kEndMark) << "qemu's run read every file";
  // Per file: loaded, then (when loaded) 3 digest words for an image, 4 for a model, then the
  // heap's blocks left, which must be none.
  u32 loaded = 0;
  std::size_t at = 0;
  for (u32 file = 0; file < in.files; ++file) {
    ASSERT_LT(at, reference.size());
    const bool ok = reference[at] == 1;
    loaded += ok ? 1 : 0;
    at += 1 + (ok ? (file < in.images ? 3 : 4) : 0);
    ASSERT_LT(at, reference.size());
    EXPECT_EQ(reference[at], 0u) << "blocks left after file " << file;
    ++at;
  }
  EXPECT_EQ(at + 1, reference.size());
  EXPECT_GE(loaded, in.images / 2 + 2) << "every whole file and the model of unknown size";
  for (const test_support::ChainSettingRun& r : test_support::run_with_every_chain_setting(
           game_loader_program_program(), test_support::install_no_data_cache, 400000000, in.bytes)) {
    SCOPED_TRACE(r.setting);
    EXPECT_EQ(r.run.stop_reason, test_support::kThreadReturned);
    EXPECT_EQ(words(r.run.result), reference);
  }
}

}  // namespace
