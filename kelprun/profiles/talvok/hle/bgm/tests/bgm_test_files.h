#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "support/ogg/ogg_writer.h"
#include "support/temp_dir.h"

namespace talvok::testing {

// Writes an Ogg file of `spec` at `name` (folders made) and returns its path.
std::filesystem::path write_ogg_file(const test_support::TempDir& dir, const std::string& name,
                                     const test_support::OggSpec& spec);

// A tone of `frames` frames at `rate`.
test_support::OggSpec ogg_spec(kelprun::i64 frames, kelprun::i32 rate = 44100, kelprun::i32 channels = 2);

std::string as_text(const std::vector<kelprun::u8>& bytes);

}  // namespace talvok::testing
