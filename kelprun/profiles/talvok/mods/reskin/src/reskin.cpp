/*
 * Replaces the game's pictures with alternate ones by overwriting their bytes in guest memory.
 * load_alt_art fills the record from art files; reskin_swap then recognises a game picture by the
 * hash of its pixels, keeps the game's bytes as a place and writes the set that is wanted.
 * switch_reskin_art rewrites the places already known, and latch_light_frame turns the light
 * pictures noted since its last call into one flag. They share one process-wide record, and places
 * point into its pictures, so a load discards both together.
 */
#include "talvok/reskin/reskin.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>

#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace fs = std::filesystem;

namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Four bytes of mark, two of width, two of height, eight of hash and the 1024-byte palette: 16 +
// 1024 = 1040. The pixels follow.
constexpr std::size_t kHeaderBytes = 1040;
constexpr std::size_t kPaletteBytes = 1024;
constexpr std::size_t kFileLimit = kHeaderBytes + std::size_t{0xFFFF} * 0xFFFF;
constexpr std::size_t kNotArtKept = 65536;
constexpr std::size_t kInPlaceKept = 4096;

ReskinState& state_record() {
  static ReskinState state;
  return state;
}

// Kept outside ReskinState, so the reset in load_alt_art leaves it as it was.
std::atomic<bool>& last_frame_light() {
  static std::atomic<bool> latch{false};
  return latch;
}

// Lowest byte first, at most four bytes. The cast to u8 keeps a char of 0x80 or more from
// spreading its sign into the higher bytes.
u32 read_le(const std::string& bytes, std::size_t at, int count) {
  u32 v = 0;
  for (int i = 0; i < count; ++i) v |= static_cast<u32>(static_cast<u8>(bytes[at + i])) << (8 * i);
  return v;
}

// The guest bytes of a range, null when it does not lie in guest memory as one piece.
u8* guest_bytes(kelprun::Runtime& runtime, u32 address, u64 count) {
  return runtime.memory.in_range(address, count) ? runtime.memory.host_pointer(address, count) : nullptr;
}

void note_light(ReskinState& s, const AltPicture& picture) {
  if (s.alternate && picture.light) ++s.light_in_frame;
}

// Emptying the whole cache costs only time: an id that is gone takes the full search again.
void remember_in_place(ReskinState& s, u64 id, const AltPicture* picture) {
  if (s.in_place.size() >= kInPlaceKept) s.in_place.clear();
  s.in_place[id] = picture;
}

std::optional<AltPicture> read_art_file(const fs::path& path) {
  const std::string file = narrow_text(path.filename());
  const std::optional<std::string> bytes = read_mod_file(path, kFileLimit);
  // The size is checked first because the reads below use fixed offsets within the header.
  if (!bytes || bytes->size() < kHeaderBytes || bytes->compare(0, 4, "VSQK") != 0) {
    std::cout << "[reskin] " << file << " is not an art file, left out\n";
    return std::nullopt;
  }
  AltPicture p;
  p.name = narrow_text(path.stem());
  p.light = p.name.size() > 6 && p.name.ends_with("_light");
  p.width = read_le(*bytes, 4, 2);
  p.height = read_le(*bytes, 6, 2);
  p.hash = static_cast<u64>(read_le(*bytes, 12, 4)) << 32 | read_le(*bytes, 8, 4);
  if (bytes->size() != kHeaderBytes + static_cast<std::size_t>(p.width) * p.height) {
    std::cout << "[reskin] " << p.name << ": wrong size, left out\n";
    return std::nullopt;
  }
  std::memcpy(p.palette.data(), bytes->data() + 16, kPaletteBytes);
  p.pixels.assign(bytes->begin() + kHeaderBytes, bytes->end());
  return p;
}

}  // namespace

ReskinState& reskin_state() { return state_record(); }

// The product wraps modulo 2^64. Art files store this hash of the game's pixels, so a change here
// would stop them from matching.
u64 fnv1a64(const u8* bytes, std::size_t count) {
  u64 h = 0xCBF29CE484222325ULL;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= bytes[i];
    h *= 0x100000001B3ULL;
  }
  return h;
}

void load_alt_art(const fs::path& folder) {
  ReskinState& s = state_record();
  s = ReskinState{};
  std::vector<fs::path> files;
  std::error_code error;
  // A missing folder sets error and gives no files, which leaves an empty record.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".bin") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting settles which picture wins when two carry the same
  // hash, as reskin_swap takes the first match.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    if (std::optional<AltPicture> picture = read_art_file(file)) s.pictures.push_back(std::move(*picture));
  }
  std::cout << "[reskin] " << s.pictures.size() << " alternate pictures\n";
}

// True when the place holds either known set of pixels, even if nothing had to be written; false
// when it holds neither or leaves guest memory, which callers take as a reason to forget it.
bool apply_art_swap(kelprun::Runtime& runtime, const ArtPlace& place, bool on) {
  const AltPicture& picture = *place.picture;
  u8* pixels = guest_bytes(runtime, place.address, picture.pixels.size());
  if (pixels == nullptr) return false;
  const bool game_there = std::equal(place.game_pixels.begin(), place.game_pixels.end(), pixels);
  const bool alternate_there = !game_there && std::equal(picture.pixels.begin(), picture.pixels.end(), pixels);
  if (!game_there && !alternate_there) return false;
  const auto write = [&](const std::vector<u8>& bytes, const std::array<u8, kPaletteBytes>& palette) {
    std::copy(bytes.begin(), bytes.end(), pixels);
    if (u8* clut = guest_bytes(runtime, place.clut, kPaletteBytes)) std::copy(palette.begin(), palette.end(), clut);
    ++state_record().swaps;
  };
  if (on && game_there) write(picture.pixels, picture.palette);
  if (!on && alternate_there) write(place.game_pixels, place.game_palette);
  return true;
}

// Returns whether the alternate is shown for this texture; changed tells that a place was newly
// found or its bytes were rewritten. The two caches answer first, so the hashing below runs only
// for ids not yet settled.
bool reskin_swap(kelprun::Runtime& runtime, u32 address, i32 width, i32 height, i32 format, i32 buffer_width,
                 bool swizzled, u32 clut, u64 texture_key, bool& changed) {
  changed = false;
  ReskinState& s = state_record();
  if (s.pictures.empty() || format != 5 || swizzled) return false;
  // Multiplying by an odd number loses nothing modulo 2^64, so ids differ whenever the mixed key,
  // address and clut differ.
  const u64 id = (texture_key ^ (static_cast<u64>(address) << 32 | clut)) * 0x9E3779B97F4A7C15ULL;
  if (s.not_art.contains(id)) {
    ++s.not_art_hits;
    return false;
  }
  if (const auto known = s.in_place.find(id); known != s.in_place.end()) {
    ++s.in_place_hits;
    note_light(s, *known->second);
    return s.alternate;
  }
  changed = true;
  bool complete = true;
  for (const AltPicture& picture : s.pictures) {
    // Pixels are hashed as one run of width * height bytes, so rows must follow each other without
    // a gap. The texture itself may be larger than the picture.
    if (static_cast<kelprun::i64>(picture.width) != buffer_width || width < static_cast<kelprun::i64>(picture.width) ||
        height < static_cast<kelprun::i64>(picture.height)) {
      continue;
    }
    const auto place = std::find_if(s.places.begin(), s.places.end(), [&](const ArtPlace& p) {
      return p.address == address && p.picture == &picture;
    });
    if (place != s.places.end()) {
      const u64 swaps = s.swaps;
      if (place->clut == clut && apply_art_swap(runtime, *place, s.alternate)) {
        note_light(s, picture);
        // A rewrite leaves changed true and is not cached; the next call finds the bytes settled
        // and remembers the id.
        if (s.swaps != swaps) return s.alternate;
        changed = false;
        remember_in_place(s, id, &picture);
        return s.alternate;
      }
      s.places.erase(place);
      ++s.forgotten;
      // Other ids may have been cached for the place just dropped, so none of them is kept.
      s.in_place.clear();
    }
    const u8* pixels = guest_bytes(runtime, address, picture.pixels.size());
    const u8* palette = guest_bytes(runtime, clut, kPaletteBytes);
    if (pixels == nullptr || palette == nullptr) {
      // An unreadable range proves nothing, so this texture must not enter not_art.
      complete = false;
      continue;
    }
    if (fnv1a64(pixels, picture.pixels.size()) != picture.hash) continue;
    // The game's bytes are copied before the swap overwrites them; switching back relies on this
    // copy.
    ArtPlace found{&picture, address, clut, std::vector<u8>(pixels, pixels + picture.pixels.size()), {}};
    std::copy(palette, palette + kPaletteBytes, found.game_palette.begin());
    ++s.found;
    std::cout << "[reskin] " << picture.name << " at " << kelprun::format_hex32(address) << ", palette "
              << kelprun::format_hex32(clut) << "\n";
    s.places.push_back(std::move(found));
    apply_art_swap(runtime, s.places.back(), s.alternate);
    note_light(s, picture);
    return s.alternate;
  }
  changed = false;
  if (complete) {
    if (s.not_art.size() >= kNotArtKept) s.not_art.clear();
    s.not_art.insert(id);
  }
  return false;
}

void switch_reskin_art(kelprun::Runtime& runtime, bool on) {
  ReskinState& s = state_record();
  s.alternate = on;
  // Cached ids skip the memory check, so they are dropped before the bytes change.
  s.in_place.clear();
  const std::size_t before = s.places.size();
  std::erase_if(s.places, [&](const ArtPlace& place) { return !apply_art_swap(runtime, place, on); });
  s.forgotten += before - s.places.size();
}

// Returns the flag of the frame before and stores that of the frame just ended, then starts the
// count again.
bool latch_light_frame() {
  ReskinState& s = state_record();
  const bool light = s.light_in_frame > 0;
  const bool previous = last_frame_light().exchange(light);
  if (light) ++s.light_frames;
  s.light_in_frame = 0;
  return previous;
}

bool reskin_light_frame() { return last_frame_light().load(); }

u64 reskin_picture_count() { return state_record().pictures.size(); }

void reskin_stats(std::ostream& out) {
  const ReskinState& s = state_record();
  out << "Reskin: " << s.pictures.size() << " pictures; " << s.found << " found in memory, " << s.places.size()
      << " still there, " << s.swaps << " swaps, " << s.forgotten << " places forgotten; " << s.not_art_hits
      << " textures known not to be one, " << s.in_place_hits << " known to be in place; " << s.light_frames
      << " light frames; " << (s.alternate ? "alternate" : "original") << "\n";
}

}  // namespace talvok
