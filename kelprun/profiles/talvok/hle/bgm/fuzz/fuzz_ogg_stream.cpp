// Ogg Vorbis files from the test writer, mutated by the input, through the track stream: open,
// tags, loops with their seeks, and reading at the file's rate and resampled.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/ogg/ogg_writer.h"
#include "talvok/bgm/track_stream.h"

namespace {

// Both files are built once and handed out by reference; the caller copies one before changing it.
// They differ in rate, channel count and whether loop tags are present.
const std::vector<kelprun::u8>& base_file(std::uint8_t which) {
  static const std::vector<kelprun::u8> files[2] = {
      [] {
        test_support::OggSpec spec;
        spec.frames = 6000;
        spec.comments = {{"TITLE", "x"}, {"LOOPSTART", "100"}, {"LOOPLENGTH", "3000"}};
        return test_support::write_ogg(spec);
      }(),
      [] {
        test_support::OggSpec spec;
        spec.rate = 48000;
        spec.channels = 1;
        spec.frames = 5000;
        return test_support::write_ogg(spec);
      }()};
  return files[which & 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    std::cout.setstate(std::ios::failbit);
    return true;
  }();
  (void)quiet;
  // The first 16 bytes steer the run and the rest are mutations, so a shorter input has nothing to
  // read them from.
  if (size < 16) return 0;
  std::vector<kelprun::u8> file = base_file(data[0]);
  std::uint32_t at = 0, loop = 0, end = 0;
  std::memcpy(&at, data + 1, 4);
  std::memcpy(&loop, data + 5, 4);
  std::memcpy(&end, data + 9, 3);
  // The cut removes less than half of the file, so some data is left to open.
  const std::size_t keep = data[12] & 0x80 ? file.size() - (at % file.size()) / 2 : file.size();
  file.resize(keep);
  // Indexing modulo the shortened length keeps the writes inside the file, wrapping to its start.
  for (std::size_t i = 16; i < size && !file.empty(); ++i) file[(at + i - 16) % file.size()] ^= data[i];

  static const std::string path = [] {
    std::string file =
        (std::filesystem::temp_directory_path() / ("fuzz_ogg_stream_" + std::to_string(getpid()) + ".ogg")).string();
    static const std::string removed_at_exit = file;
    // Registered after the static string is built, so it runs before that string is destroyed.
    std::atexit([] { std::remove(removed_at_exit.c_str()); });
    return file;
  }();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // opened below.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  talvok::PackTrack track;
  track.path = path;
  if (data[13] & 1) {
    // The points are reduced separately, so the loop may be reversed or lie past the last frame.
    track.loop_start = loop % 8000;
    track.loop_end = end % 9000;
  }
  talvok::read_ogg_tags(track);
  talvok::TrackStream stream;
  if (!talvok::open_track_stream(stream, track, data[14] & 1)) return 0;
  // 12000 frames are twice the longer base file, enough to run past the end or through several
  // loops.
  for (int i = 0; i < 12000; ++i) {
    if (data[15] & 1) {
      talvok::next_resampled_frame(stream);
    } else {
      talvok::next_track_frame(stream);
    }
  }
  return 0;
}
