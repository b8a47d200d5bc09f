// The presets and camera-marks readers on any text: the glide length stays in 0.25 to 30, the
// marks are finite, and the presets read back from what they write are the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "talvok/viewer/viewer_files.h"
#include "talvok/viewer/viewer_state.h"

namespace {

// The round trip compares only what is listed here, so a new preset field needs a term of its own.
bool same(const talvok::ViewerPreset& a, const talvok::ViewerPreset& b) {
  return a.used == b.used && a.character == b.character && a.character2 == b.character2 &&
         a.expression == b.expression && a.expression2 == b.expression2 && a.move == b.move &&
         a.speaking == b.speaking && a.speaking2 == b.speaking2 && a.hud_hidden == b.hud_hidden &&
         a.panel_hidden == b.panel_hidden && a.loop == b.loop && a.intro == b.intro;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The records outlive a call and the fuzzer runs many inputs in one process; without the reset a
  // result could depend on earlier inputs.
  talvok::reset_viewer_records();
  talvok::read_camera_marks_text(text);
  const talvok::CameraMarks& marks = talvok::camera_marks();
  // Written as a negated range so that a NaN, which fails both comparisons, traps as well.
  if (!(marks.glide_seconds >= 0.25f && marks.glide_seconds <= 30.0f)) __builtin_trap();
  for (float v : marks.mark_a) {
    if (!std::isfinite(v)) __builtin_trap();
  }
  for (float v : marks.mark_b) {
    if (!std::isfinite(v)) __builtin_trap();
  }

  talvok::read_viewer_presets_text(text);
  // A copy, because the records behind it are cleared and read again below.
  const std::array<talvok::ViewerPreset, 10> first = talvok::viewer_presets();
  // Slot 0 must stay unused whatever the text says.
  if (first[0].used) __builtin_trap();
  const std::string written = talvok::viewer_presets_text();
  // Emptied first, so that presets left from the first read cannot make the comparison pass.
  talvok::viewer_presets() = {};
  talvok::read_viewer_presets_text(written);
  for (std::size_t slot = 0; slot < first.size(); ++slot) {
    if (!same(first[slot], talvok::viewer_presets()[slot])) __builtin_trap();
  }
  return 0;
}
