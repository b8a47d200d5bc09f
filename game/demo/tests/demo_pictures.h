#pragma once
// A demo child's frame dumps against their goldens: pixel for pixel, or within a tolerance a
// channel.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/env.h"
#include "support/png_reader.h"

namespace demo_pictures {

// The dump's file name of a frame (TALVOK_SCREENSHOT_DIR).
inline std::string dump_name(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return name;
}

// How two pictures differ: `error` when they cannot be compared, else the pixels whose colour
// differs at all and those that differ by more than the tolerance in a channel.
struct Comparison {
  std::string error;
  std::size_t differing = 0, beyond = 0;
};

inline Comparison compare(const std::filesystem::path& dump, const std::filesystem::path& golden, int tolerance) {
  const auto got = test_support::read_png_rgba(dump);
  const auto want = test_support::read_png_rgba(golden);
  if (!got) return {"no dump " + dump.string()};
  if (!want) return {"no golden " + golden.string()};
  if (got->width != want->width || got->height != want->height) return {"the sizes differ"};
  Comparison c;
  for (std::size_t i = 0; i < got->pixels.size(); i += 4) {
    int most = 0;
    for (std::size_t k = i; k < i + 3; ++k) most = std::max(most, std::abs(got->pixels[k] - want->pixels[k]));
    if (most > 0) ++c.differing;
    if (most > tolerance) ++c.beyond;
  }
  return c;
}

// "" when the dump has the golden's pixels, else what differs.
inline std::string difference(const std::filesystem::path& dump, const std::filesystem::path& golden) {
  const Comparison c = compare(dump, golden, 0);
  if (!c.error.empty()) return c.error;
  return c.differing == 0 ? "" : std::to_string(c.differing) + " pixels differ";
}

// How the dump differs from the golden of that name in `goldens`. TALVOK_WRITE_DEMO_GOLDENS
// names a folder that gets the dump under the golden's name instead, to be looked at before it
// replaces the golden (kept recompressed: only the pixels are compared); then nothing differs.
inline std::string golden_difference(const std::filesystem::path& dump, const std::filesystem::path& goldens,
                                     const std::string& golden) {
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_DEMO_GOLDENS")) {
    std::filesystem::copy_file(dump, std::filesystem::path(*write_to) / golden,
                               std::filesystem::copy_options::overwrite_existing);
    return "";
  }
  return difference(dump, goldens / golden);
}

}  // namespace demo_pictures
