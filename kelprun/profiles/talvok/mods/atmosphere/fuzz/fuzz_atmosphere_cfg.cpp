// A user's stage_atmosphere.cfg, line by line, then every stage's look in every mode: no fault,
// and every value of a look finite and within its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "talvok/mods/mod_text.h"
#include "talvok/stage_look/stage_atmosphere.h"

namespace {

// Aborts rather than asserts, so a broken rule stops the fuzzer in a build with NDEBUG too.
void check(bool ok) {
  if (!ok) std::abort();
}

void check_colour(const talvok::Colour3& c) {
  // A NaN fails both comparisons, so this rejects it without a separate test.
  for (const float v : c) check(v >= 0 && v <= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The tables outlive one call, so they are emptied here; otherwise a result would depend on the
  // inputs run before it.
  talvok::reset_stage_atmosphere();
  // Read before the input, as at start-up. Left to stage_look, the built-in text would be read
  // after the input and overwrite its lines.
  talvok::parse_builtin_atmosphere();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) talvok::parse_atmosphere_text(talvok::take_line(text), "fuzz");
  for (kelprun::u32 stage = 0; stage <= 40; stage += 8) {
    for (int mode = 0; mode <= 2; ++mode) {
      const talvok::StageLook look = talvok::stage_look(stage, mode);
      for (const talvok::Colour3* c : {&look.key_colour, &look.shadow_colour, &look.rim_colour, &look.haze_colour,
                                       &look.key_light_colour, &look.sky_colour, &look.ground_colour,
                                       &look.haze_light_colour}) {
        check_colour(*c);
      }
      for (const float v : {look.rim_strength, look.specular_strength}) check(v >= 0 && v <= 2);
      for (const float v : {look.shadow_depth, look.key_amount, look.haze_amount, look.contact, look.far_haze,
                            look.stage_light}) {
        check(v >= 0 && v <= 1);
      }
      // haze_start and haze_end have no small upper limit to compare with, so infinity has to be
      // ruled out by isfinite.
      check(std::isfinite(look.haze_start) && look.haze_start >= 0 && look.haze_end >= 0.01f);
      check(std::isfinite(look.haze_end) && look.sky_distance > 0);
      for (const float v : look.key_direction) check(std::isfinite(v));
    }
  }
  return 0;
}
