// The model viewer's frame step in an active battle (both actors speaking, a looping move on
// actor 1, a recording's shot step), as a share of a 16.683 ms frame (target under 0.05 ms);
// and one face load of eight sheets, each searched over the game's 24 MiB of RAM, against a
// memmem scan of the same range for the same sheets (target under 30 ms and 2x).
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "kelprun/runtime.h"
#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace {

using kelprun::u32;
using kelprun::u8;
namespace aw = talvok::asset_writer;

kelprun::Runtime& runtime() {
  static kelprun::Runtime r(0x02000000);
  return r;
}

// A 32 x 32 four-bit sheet (512 bytes) and its 16 colours from the seed.
aw::Tim2Picture sheet(u8 seed) {
  aw::Tim2Picture picture;
  picture.image_type = 4;
  picture.width = 32;
  picture.height = 32;
  std::vector<u8> pixels(512);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(seed * 31 + i * 7 + 3);
  picture.levels = {pixels};
  picture.palette_type = 3;
  picture.colours = 16;
  for (int c = 0; c < 64; ++c) picture.palette.push_back(static_cast<u8>(seed + c * 5));
  return picture;
}

// Guest RAM filled with a pattern that often matches a sheet's first byte, the eight sheets
// placed near the end with their palettes after them; the set file of them.
std::vector<u8> prepare_memory() {
  kelprun::GuestMemory& memory = runtime().memory;
  std::vector<u8> noise(0x10000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<u8>((i * 2654435761u) >> 13);
  for (u32 at = 0x08800000; at < 0x0A000000; at += static_cast<u32>(noise.size())) memory.copy_in(at, noise);
  std::vector<aw::TtdEntry> entries;
  for (u8 s = 0; s < 8; ++s) {
    const aw::Tim2Picture picture = sheet(s);
    const u32 at = 0x09F00000 + 0x1000 * s;
    memory.copy_in(at, picture.levels[0]);
    memory.copy_in(at + 512, picture.palette);
    entries.push_back({"eye" + std::to_string(s), aw::write_tim2({picture})});
  }
  return aw::write_ttd(entries);
}

struct QuietLog {
  std::ostringstream sink;
  std::streambuf* kept = std::cout.rdbuf(sink.rdbuf());
  ~QuietLog() { std::cout.rdbuf(kept); }
};

void link_everything(const std::vector<u8>& eyes) {
  talvok::ViewerLinks& links = talvok::viewer_links();
  links.battle_active = [] { return true; };
  links.battle_begun = [] { return true; };
  links.force_pad_input = [](bool, u32, u8, u8) {};
  links.set_actor_input = [](u32) {};
  links.set_vram_alias = [](u32, u32) {};
  links.set_overlay_caption = [](const std::string&) {};
  links.take_frame_texture_list = [] {
    std::vector<talvok::ViewerTexture> list;
    for (u32 i = 0; i < 24; ++i) list.push_back({0x09F00000 + 0x200 * i, 32, 32, 0x09F00100 + 0x200 * i});
    return list;
  };
  links.live_recording_status = [] {
    talvok::LiveRecordingStatus status;
    status.recording = true;
    status.frames = 1234;
    return status;
  };
  links.read_pack_entry = [eyes](kelprun::Runtime&, const std::string&, const std::string& entry,
                                 std::vector<u8>& bytes, std::string&) {
    if (entry.find("0099") == std::string::npos) return false;
    bytes = eyes;
    return true;
  };
}

void BM_ViewerFrame(benchmark::State& state) {
  static const std::vector<u8> eyes = prepare_memory();
  QuietLog quiet;
  talvok::reset_viewer_records();
  link_everything(eyes);
  talvok::ViewerState& viewer = talvok::viewer_state();
  viewer.on = true;
  viewer.runtime = &runtime();
  viewer.character = "abc";
  viewer.setup_tried = true;
  viewer.recording = true;
  viewer.move_loop = true;
  talvok::play_move_from_start();
  talvok::load_actor_faces(runtime(), 0, "abc");
  talvok::load_actor_faces(runtime(), 1, "abc");
  for (talvok::FaceSet& set : talvok::viewer_faces()) {
    set.mouth_sheets = set.eye_sheets;  // speaking over sheets that were found
    set.speaking = true;
  }
  talvok::viewer_frame(runtime());  // the first active frame
  viewer.face_tries = {8, 8};
  for (auto _ : state) talvok::viewer_frame(runtime());
  state.counters["share_of_frame"] =
      benchmark::Counter(0.016683, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ViewerFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadActorFaces(benchmark::State& state) {
  static const std::vector<u8> eyes = prepare_memory();
  QuietLog quiet;
  talvok::reset_viewer_records();
  link_everything(eyes);
  for (auto _ : state) talvok::load_actor_faces(runtime(), 0, "abc");
  if (talvok::found_sheet_count(talvok::viewer_faces()[0].eye_sheets) != 8) state.SkipWithError("sheets not found");
}
BENCHMARK(BM_LoadActorFaces)->Unit(benchmark::kMillisecond);

// The baseline: memmem over the same range for each of the eight sheets, every occurrence.
void BM_MemmemScan(benchmark::State& state) {
  static const std::vector<u8> eyes = prepare_memory();
  const u8* base = runtime().memory.host_pointer(talvok::kFaceSearchStart, talvok::kFaceSearchLength);
  std::vector<std::vector<u8>> sheets;
  for (u8 s = 0; s < 8; ++s) sheets.push_back(sheet(s).levels[0]);
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::vector<u8>& pixels : sheets) {
      const u8* at = base;
      const u8* end = base + talvok::kFaceSearchLength;
      while (at < end) {
        const void* hit = memmem(at, static_cast<std::size_t>(end - at), pixels.data(), pixels.size());
        if (hit == nullptr) break;
        ++found;
        at = static_cast<const u8*>(hit) + 1;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_MemmemScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
