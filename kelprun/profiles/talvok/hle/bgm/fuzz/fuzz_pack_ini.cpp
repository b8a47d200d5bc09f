// Fuzzed "pack.ini" text over a pack with a fixed list of track files: every index the text
// maps must name one of the tracks, and loop points and volumes stay as read.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "talvok/bgm/music_pack.h"

namespace {

talvok::MusicPack base_pack() {
  talvok::MusicPack pack;
  pack.folder_name = pack.title = "Fuzz";
  for (const char* name : {"a.ogg", "B.OGG", "STG_01.ogg", "STG_01_FINAL.ogg", "menu_title.ogg", " c.ogg"}) {
    talvok::PackTrack track;
    track.path = std::string("/packs/Fuzz/") + name;
    pack.tracks.push_back(track);
  }
  return pack;
}

void check(const talvok::TrackMapping& mapping, std::size_t tracks) {
  for (const auto& [key, indices] : mapping) {
    if (indices.empty()) std::abort();
    for (const auto index : indices) {
      if (index >= tracks) std::abort();
    }
    (void)talvok::lookup_track_mapping(mapping, key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    std::cout.setstate(std::ios::failbit);  // the "not in the folder" lines
    return true;
  }();
  (void)quiet;
  talvok::MusicPack pack = base_pack();
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  talvok::read_pack_ini_lines(pack, text);
  if (pack.volume < 0 || pack.volume > 200) std::abort();
  check(pack.mapped_ids, pack.tracks.size());
  check(pack.final_variants, pack.tracks.size());
  (void)talvok::selectable_tracks(pack);
  return 0;
}
