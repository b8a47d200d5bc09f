#include "talvok/io/bgm_watch.h"

#include <algorithm>
#include <vector>

#include "talvok/disc/disc_path.h"
#include "talvok/io/disc_state.h"

namespace talvok {

namespace {

constexpr kelprun::u64 kHeaderBytes = 4096;

BgmTrackRequest& track_request() {
  static BgmTrackRequest request;
  return request;
}

}  // namespace

void set_bgm_track_request(BgmTrackRequest request) { track_request() = std::move(request); }

void watch_bgm_open(kelprun::Runtime& runtime, std::string_view guest_path, kelprun::u32 start_sector,
                    kelprun::u64 size) {
  std::string lower(guest_path);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t folder = lower.find("/snd/bgm/");
  if (lower.size() <= 8 || folder == std::string::npos || !ends_with_ignoring_case(lower, ".sgb")) return;
  const std::size_t from = folder + 9;
  const std::size_t to = guest_path.size() - 4;
  const std::string track = to > from ? std::string(guest_path.substr(from, to - from)) : std::string();
  BgmTrackInfo info;
  info.byte_count = size;
  std::vector<kelprun::u8> head(std::min(size, kHeaderBytes));
  if (!head.empty() &&
      mounted_image(runtime).read_image_bytes(static_cast<kelprun::u64>(start_sector) * 2048, head)) {
    read_bgm_header(head, info);
  }
  if (track_request()) track_request()(runtime, track, info);
}

}  // namespace talvok
