#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/texture_mods/texture_mods_settings.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok::test {

// A replacement list in a folder of its own, set up afresh for each test, its log lines caught.
class TextureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_texture_list();
    reset_texture_packs();
    reset_texture_mods_settings();
    kelprun::HookRegistry<TextureModsInputs>::reset();
    environment_.set("TALVOK_TEXTURE_DIR", folder().c_str())
        .set("TALVOK_TEXTURES", nullptr)
        .set("TALVOK_DUMP_TEXTURES", nullptr)
        .set("TALVOK_TEXTURE_LINEAR", nullptr)
        .set("TALVOK_TEXTURE_PACKS_DIR", (folder() / "packs").c_str());
  }
  void TearDown() override {
    reset_texture_list();
    reset_texture_packs();
    kelprun::HookRegistry<TextureModsInputs>::reset();
  }

  const std::filesystem::path& folder() const { return dir_.path(); }
  test_support::ScopedEnvironment& environment() { return environment_; }

  // A picture of the size whose pixels run through their index.
  static RgbaPicture pattern(int width, int height, kelprun::u32 seed = 1);
  void write_picture(const std::string& name, const RgbaPicture& picture) const;
  void write_list(const std::string& text) const { dir_.write_file("textures.ini", text); }
  // A file of the packs folder (its folders made).
  void write_pack_file(const std::string& name, const std::string& text) const;

  // The list set up (its set-up line caught) and what it printed.
  std::string set_up();
  template <typename Call>
  std::string printed(Call call) {
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
  }

 private:
  test_support::TempDir dir_;
  test_support::ScopedEnvironment environment_;
};

}  // namespace talvok::test
