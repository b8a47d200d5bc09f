// Fuzzed text as the merge configuration and as the translation configuration, each read
// from a file of its own beside a small pack it may name.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/translation.h"

namespace fs = std::filesystem;

namespace {

// The lambda runs on the first call, so one folder and one pack serve each later input of this
// process, and the process id in its name keeps parallel runs apart.
const fs::path& folder() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / ("fuzz_merge_config." + std::to_string(getpid()));
    fs::create_directories(p);
    // The exit handler captures nothing, so it needs a static copy. That copy is built before the
    // handler is registered and so outlives it, whereas the outer static may already be destroyed
    // by then.
    static const fs::path removed_at_exit = p;
    std::atexit([] { std::error_code ignored; fs::remove_all(removed_at_exit, ignored); });
    std::ofstream(p / "p.fpk", std::ios::binary)
        << talvok::disc_writer::write_fpk({{"e", std::string(64, 'e'), true},
                                           {"t", talvok::disc_writer::write_picture_set(
                                                     {talvok::disc_writer::picture_record("a", "aaaa")}),
                                            true}});
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(folder() / "talvok-merge.cfg", std::ios::binary | std::ios::trunc) << text;
  std::ofstream(folder() / "talvok-translation.cfg", std::ios::binary | std::ios::trunc) << text;
  // Loading appends to the process-wide record, so without this reset the packs, words and holds
  // of one input would carry over into the next.
  talvok::merge_config() = talvok::MergeConfig{};
  talvok::set_merge_config_path(folder() / "talvok-merge.cfg");
  talvok::load_merge_config();
  talvok::load_translation_config(folder() / "talvok-translation.cfg");
  return 0;
}
