// The "opened" event of the file calls: once per opened disc file, with what its descriptor got.
#include "talvok/io/file_opened.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io_fixture.h"
#include "support/iso_builder.h"

namespace talvok::test {
namespace {

struct Heard {
  std::string path;
  u32 start_sector = 0;
  u64 size = 0;
};

class FileOpenedTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    set_file_opened_listener([this](kelprun::Runtime&, const DiscFile& file) {
      heard.push_back({std::string(file.path), file.start_sector, file.size});
    });
  }
  void TearDown() override {
    set_file_opened_listener({});
    IoTest::TearDown();
  }
  std::vector<Heard> heard;
};

TEST_F(FileOpenedTest, EveryOpenedFileIsToldOnceAndNothingElseIs) {
  const u32 sector = test_support::record_extent(image, "a.bin;1");
  struct Case {
    const char* path;
    u32 flags;
    bool told;
  } cases[] = {
      {"disc0:/PSP_GAME/USRDIR/data/a.bin", 1, true},
      {"data/a.bin", 0, true},  // opened without read access: still an open
      {"disc0:/PSP_GAME/USRDIR/data/a.bin", 2, false},
      {"disc0:/PSP_GAME/USRDIR/data/missing.bin", 1, false},
      {"umd0:", 1, false},
  };
  for (const Case& c : cases) {
    heard.clear();
    io(kOpen, {text(c.path), c.flags, 0});
    ASSERT_EQ(heard.size(), c.told ? 1u : 0u) << c.path;
    if (!c.told) continue;
    EXPECT_EQ(heard[0].path, c.path);
    EXPECT_EQ(heard[0].start_sector, sector);
    EXPECT_EQ(heard[0].size, 100u);
  }
  // A silent listener takes nothing from the calls.
  set_file_opened_listener({});
  EXPECT_EQ(io(kOpen, {text("data/a.bin"), 1, 0}), 4000u);
  EXPECT_FALSE(rt.stopped());
}

}  // namespace
}  // namespace talvok::test
