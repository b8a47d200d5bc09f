// The jukebox's watch of the game's music opens: which paths are music and what their header says.
#include "talvok/bgm/bgm_open_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

TEST(BgmTrackOf, MusicFilesNameTheirTrackInTheirOwnCase) {
  struct Case {
    const char* path;
    const char* track;  // null: not a music file
  } cases[] = {
      {"disc0:/PSP_GAME/USRDIR/data/snd/bgm/b07.sgb", "b07"},
      {"disc0:/PSP_GAME/USRDIR/DATA/SND/BGM/B07.SGB", "B07"},
      {"disc0:/PSP_GAME/USRDIR/data/snd/bgm/x/b07.sgb", "x/b07"},
      {"data/snd/bgm/.sgb", ""},
      {"disc0:/PSP_GAME/USRDIR/data/snd/bgm/b07.at3", nullptr},
      {"disc0:/PSP_GAME/USRDIR/data/snd/se/b07.sgb", nullptr},
      {"snd/bgm/b07.sgb", nullptr},  // no "/" before snd
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto track = bgm_track_of(c.path);
    EXPECT_EQ(track.value_or("(none)"), c.track != nullptr ? c.track : "(none)") << c.path;
  }
}

// A disc of one file's bytes at sector 10; it counts the bytes asked for.
class OneFileDisc final : public DiscFiles {
 public:
  explicit OneFileDisc(std::string bytes) : bytes_(std::move(bytes)) {}
  void open(kelprun::Runtime&, std::string_view) override {}
  u64 size(std::string_view, const IsoEntry&) override { return bytes_.size(); }
  bool read(kelprun::Runtime&, const DiscFile& file, u64 position, std::span<u8> out) override {
    asked += out.size();
    if (file.start_sector != 10 || position + out.size() > bytes_.size()) return false;
    std::memcpy(out.data(), bytes_.data() + position, out.size());
    return true;
  }
  bool read_sectors(kelprun::Runtime&, u32, std::span<u8>) override { return false; }
  u64 asked = 0;

 private:
  std::string bytes_;
};

std::string riff_head() {
  std::string head("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
  head += std::string("\x01\x00\x02\x00\x44\xAC\x00\x00", 8) + std::string(8, '\0');
  return head + std::string("data\x04\0\0\0abcd", 12);
}

TEST(OpenedTrackInfo, TheHeaderIsReadThroughTheDiscUpToFourKilobytes) {
  kelprun::Runtime rt(0x2000000);
  OneFileDisc music(riff_head() + std::string(10000, 'm'));
  const BgmTrackInfo info = opened_track_info(rt, music, {"snd/bgm/b07.sgb", 10, 10000 + riff_head().size()});
  EXPECT_EQ(info.channels, 2u);
  EXPECT_EQ(info.rate, 44100u);
  EXPECT_EQ(info.byte_count, 10000 + riff_head().size());
  EXPECT_EQ(music.asked, 4096u);

  // A file that is not RIFF, or that the disc cannot give, says nothing but its size.
  OneFileDisc short_file("short");
  const BgmTrackInfo none = opened_track_info(rt, short_file, {"snd/bgm/x.sgb", 10, 5});
  EXPECT_EQ(none, (BgmTrackInfo{5, 0, 0, -1, -1, -1}));
  EXPECT_EQ(opened_track_info(rt, short_file, {"snd/bgm/x.sgb", 11, 5}), none);
  EXPECT_EQ(opened_track_info(rt, short_file, {"snd/bgm/x.sgb", 10, 0}).byte_count, 0u);
}

}  // namespace
}  // namespace talvok
