/*
 * Turns generated Ogg data into files and specs for the jukebox and pack tests; bytes pass through
 * a string because the temporary folder's writer takes text, and zero bytes survive that.
 */
#include "bgm_test_files.h"

namespace talvok::testing {

std::filesystem::path write_ogg_file(const test_support::TempDir& dir, const std::string& name,
                                     const test_support::OggSpec& spec) {
  return dir.write_file(name, as_text(test_support::write_ogg(spec)));
}

test_support::OggSpec ogg_spec(kelprun::i64 frames, kelprun::i32 rate, kelprun::i32 channels) {
  test_support::OggSpec spec;
  spec.frames = frames;
  spec.rate = rate;
  spec.channels = channels;
  return spec;
}

std::string as_text(const std::vector<kelprun::u8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace talvok::testing
