/*
 * Turns the opening of a game music file into a track request: the path gives the track name, the
 * file's header gives its length and loop, and both go to the jukebox. Other files are ignored.
 */
#include "talvok/bgm/bgm_open_watch.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "talvok/bgm/bgm_replacement.h"
#include "talvok/disc/disc_path.h"
#include "talvok/io/disc_state.h"

namespace talvok {

namespace {

constexpr kelprun::u64 kHeaderBytes = 4096;

}  // namespace

std::optional<std::string> bgm_track_of(std::string_view guest_path) {
  std::string lower(guest_path);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t folder = lower.find("/snd/bgm/");
  if (lower.size() <= 8 || folder == std::string::npos || !ends_with_ignoring_case(lower, ".sgb")) return std::nullopt;
  // For "/snd/bgm/Stg_01.sgb" the name runs from 9 to 15, "Stg_01". A bare "/snd/bgm/.sgb" gives
  // an empty name, not nothing.
  const std::size_t from = folder + 9;
  const std::size_t to = guest_path.size() - 4;
  return to > from ? std::string(guest_path.substr(from, to - from)) : std::string();
}

BgmTrackInfo opened_track_info(kelprun::Runtime& runtime, DiscFiles& disc, const DiscFile& file) {
  BgmTrackInfo info;
  info.byte_count = file.size;
  std::vector<kelprun::u8> head(std::min(file.size, kHeaderBytes));
  // An empty file or a failed read leaves just the byte count filled in, and the request still
  // goes ahead.
  if (!head.empty() && disc.read(runtime, file, 0, head)) read_bgm_header(head, info);
  return info;
}

void watch_bgm_open(kelprun::Runtime& runtime, const DiscFile& file) {
  const std::optional<std::string> track = bgm_track_of(file.path);
  if (!track) return;
  bgm_track_request(runtime, *track, opened_track_info(runtime, *disc_state().files, file));
}

}  // namespace talvok
