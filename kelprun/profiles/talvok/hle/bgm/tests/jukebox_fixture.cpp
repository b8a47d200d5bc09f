/*
 * Gives each jukebox test clean global state, packs on disk and a way to drive the music without a
 * game. Tracks must be added before start() scans them; request() then chooses the music and mix()
 * pulls it forward one buffer at a time.
 */
#include "jukebox_fixture.h"

#include <cstdlib>

#include "talvok/audio/audio_hooks.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::testing {

namespace {

void clear_switches() {
  for (const char* name : {"TALVOK_BGM_DIR", "TALVOK_BGM_PACK", "TALVOK_DUMP_BGM"}) unsetenv(name);
}

}  // namespace

JukeboxTest::JukeboxTest() {
  // Variables set in the shell or by an earlier test would otherwise choose a pack or turn dumping
  // on.
  clear_switches();
  reset_bgm_jukebox();
  reset_audio_hooks();
  reset_kernel();
  reset_bgm_hooks();
  set_bgm_seed(1234);
  std::filesystem::create_directories(packs());
}

JukeboxTest::~JukeboxTest() {
  clear_switches();
  reset_bgm_jukebox();
  reset_audio_hooks();
  reset_bgm_hooks();
}

void JukeboxTest::add_track(const std::string& pack_and_file, kelprun::i64 frames, double tone_hz) {
  test_support::OggSpec spec = ogg_spec(frames);
  spec.tone_hz = tone_hz;
  const auto bytes = test_support::write_ogg(spec);
  // The reference is decoded from the encoded bytes, not taken from the pure tone, so Vorbis's
  // loss does not count as a difference.
  decoded_[pack_and_file] = test_support::decode_ogg_stereo(bytes);
  add_file(pack_and_file, as_text(bytes));
}

std::string JukeboxTest::start(const std::string& pack) {
  setenv("TALVOK_BGM_DIR", packs().c_str(), 1);
  // An empty name leaves the variable as it is, so a pack set by an earlier start() in the same
  // test stays chosen.
  if (!pack.empty()) setenv("TALVOK_BGM_PACK", pack.c_str(), 1);
  ::testing::internal::CaptureStdout();
  start_bgm_packs();
  return ::testing::internal::GetCapturedStdout();
}

void JukeboxTest::request(const std::string& id, bool loops) {
  BgmTrackInfo info;
  info.byte_count = 1000;
  info.rate = 44100;
  info.channels = 2;
  info.total_samples = 441000;
  // Both loop points at -1 mark a track that does not loop.
  info.loop_start = loops ? 0 : -1;
  info.loop_end = loops ? 441000 : -1;
  bgm_track_request(runtime_, id, info);
}

const std::vector<kelprun::i32>& JukeboxTest::mix(kelprun::u32 address, kelprun::u32 frames, kelprun::i16 level,
                                                  kelprun::i32 volume) {
  input_.assign(2 * static_cast<std::size_t>(frames), level);
  bgm_music_input(address, frames, input_.data(), volume, volume);
  static const std::vector<kelprun::i32> none;
  for (const ReplacedBuffer& b : bgm_jukebox().replaced_buffers) {
    // Refers into the jukebox's own list, which later inputs change; copy it to keep the values.
    if (b.address == address) return b.deltas;
  }
  return none;
}

}  // namespace talvok::testing
