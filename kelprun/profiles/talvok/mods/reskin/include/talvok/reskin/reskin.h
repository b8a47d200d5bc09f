#pragma once
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One art file: a picture of palette indices with its palette, and the FNV-1a 64 hash of the
// game's picture it stands in for.
struct AltPicture {
  std::string name;  // the file's stem
  bool light = false;  // the stem ends with "_light": a frame showing it is a light frame
  kelprun::u32 width = 0;
  kelprun::u32 height = 0;
  kelprun::u64 hash = 0;
  std::array<kelprun::u8, 1024> palette{};
  std::vector<kelprun::u8> pixels;
};

// A place in guest memory where a picture was found, with the game's bytes found there.
struct ArtPlace {
  const AltPicture* picture = nullptr;
  kelprun::u32 address = 0;
  kelprun::u32 clut = 0;
  std::vector<kelprun::u8> game_pixels;
  std::array<kelprun::u8, 1024> game_palette{};
};

struct ReskinState {
  std::vector<AltPicture> pictures;  // never resized after loading: places point into it
  std::vector<ArtPlace> places;
  bool alternate = false;
  kelprun::u64 found = 0;
  kelprun::u64 swaps = 0;
  kelprun::u64 forgotten = 0;
  kelprun::i32 light_in_frame = 0;
  kelprun::u64 light_frames = 0;
  std::unordered_set<kelprun::u64> not_art;
  std::unordered_map<kelprun::u64, const AltPicture*> in_place;
  kelprun::u64 not_art_hits = 0;
  kelprun::u64 in_place_hits = 0;
};

ReskinState& reskin_state();

// Loads the ".bin" art files of the folder (the art is then off); start-up, main thread.
void load_alt_art(const std::filesystem::path& folder);
// For a texture the decoder is asked for: true when it is an alternate picture in its place and
// the art is shown; changed tells that its bytes may have changed, so its key is taken again.
bool reskin_swap(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::i32 width, kelprun::i32 height,
                 kelprun::i32 format, kelprun::i32 buffer_width, bool swizzled, kelprun::u32 clut,
                 kelprun::u64 texture_key, bool& changed);
// Shows or hides the alternate art in every known place at once.
void switch_reskin_art(kelprun::Runtime& runtime, bool on);
// Brings one place to the wanted state; false when neither picture is there any more.
bool apply_art_swap(kelprun::Runtime& runtime, const ArtPlace& place, bool on);
// At each frame end: latches whether the frame met a light picture; gives the previous latch.
bool latch_light_frame();
// The latch; any thread (the present paths skip their passes for a light frame).
bool reskin_light_frame();
kelprun::u64 reskin_picture_count();
// The statistics line at exit.
void reskin_stats(std::ostream& out);

// FNV-1a 64 of the bytes.
kelprun::u64 fnv1a64(const kelprun::u8* bytes, std::size_t count);

}  // namespace talvok
