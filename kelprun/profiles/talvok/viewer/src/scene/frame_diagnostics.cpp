/*
 * Prints optional diagnostics to the console: a census of the textures in use, with raw dumps to a
 * folder, and a periodic trace of fighters and actor poses. The parts share one Diagnostics
 * object, which reads its switches at first use and again after a reset. Dumps are made only while
 * the census is on, and their folder is looked up for each texture instead of being kept.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "scene/frame_parts.h"
#include "setup/number_words.h"
#include "talvok/viewer/viewer_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

using CensusKey = std::tuple<u32, u32, u32, u32>;

// The switches are looked up once per run (once per reset in tests).
struct Diagnostics {
  bool looked_up = false;
  bool census_on = false;
  u64 trace_period = 0;  // 0: no trace
  // Keyed by address, width, height and palette, so the same pixels drawn with two palettes make
  // two entries. Emptied after each printed line.
  std::map<CensusKey, u64> census;
  // Addresses already written out. Unlike the census it survives the printed line, so an address
  // is dumped once until the next reset, even if its content changes.
  std::set<u32> dumped;
};

Diagnostics& diagnostics() {
  static Diagnostics d;
  if (!d.looked_up) {
    d.looked_up = true;
    d.census_on = kelprun::env_flag("TALVOK_VIEWER_FACES");
    if (const std::optional<std::string> value = kelprun::env_string("TALVOK_VIEWER_TRACE")) {
      const u64 n = leading_digits(*value, ~u64{0});
      // 0 is raised to 1 because a period of 0 means off: setting the variable to 0 or 1 traces
      // each frame, setting it to 30 every thirtieth.
      d.trace_period = n < 2 ? 1 : n;
    }
  }
  return d;
}

}  // namespace

// The fresh object has looked_up false, which is what makes the next diagnostics() call read the
// environment again.
void reset_frame_diagnostics() { diagnostics() = Diagnostics{}; }

namespace {

void dump_texture(const kelprun::Runtime& runtime, const std::string& folder, const ViewerTexture& texture) {
  // Half a byte per pixel: a 128x64 texture is 4096 bytes. The product is taken in 64 bits so that
  // large sizes cannot wrap.
  const u64 bytes = static_cast<u64>(texture.width) * texture.height / 2;
  if (texture.width != 128 || diagnostics().dumped.count(texture.address) != 0) return;
  if (!runtime.memory.in_range(texture.address, bytes)) return;
  const kelprun::u8* data = runtime.memory.host_pointer(texture.address, bytes);
  if (data == nullptr) return;
  // Marked only after the memory proved readable, so a texture that was out of range is tried
  // again when it is next seen.
  diagnostics().dumped.insert(texture.address);
  char name[96];
  std::snprintf(name, sizeof name, "/%08x_%ux%u_c%08x.bin", texture.address, texture.width, texture.height,
                texture.palette);
  std::ofstream(folder + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes));
}

}  // namespace

void texture_census(const kelprun::Runtime& runtime, const std::vector<ViewerTexture>& textures) {
  Diagnostics& d = diagnostics();
  if (!d.census_on) return;
  for (const ViewerTexture& texture : textures) {
    ++d.census[{texture.address, texture.width, texture.height, texture.palette}];
    if (std::optional<std::string> folder = kelprun::env_string("TALVOK_VIEWER_DUMP_DIR")) {
      dump_texture(runtime, *folder, texture);
    }
  }
  const u64 frame = viewer_state().frame_count;
  // Entries gather over the frames between two multiples of 30 and are printed together, each
  // distinct texture once.
  if (frame % 30 != 0) return;
  std::ostringstream line;
  line << "[viewer] textures at frame " << frame << ":";
  for (const auto& [key, count] : d.census) {
    const auto& [address, width, height, palette] = key;
    line << " " << std::hex << address << "/" << std::dec << width << "x" << height << "/c" << std::hex << palette
         << std::dec;
  }
  std::cout << line.str() << "\n";
  d.census.clear();
}

// Prints one line for the frame, with the occupied ones of the first four slots followed by the
// poses of actors 0 and 1. Slots without a readable object and actors without a pose are left out.
void viewer_trace(const kelprun::Runtime& runtime) {
  const u64 period = diagnostics().trace_period;
  const u64 frame = viewer_state().frame_count;
  if (period == 0 || frame % period != 0) return;
  const kelprun::GuestMemory& memory = runtime.memory;
  std::ostringstream line;
  line << "[viewer] frame " << frame;
  for (u32 slot = 0; slot < 4; ++slot) {
    const u32 entry = TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot;
    if (memory.load32(entry) != 1) continue;
    const u32 fighter = memory.load32(entry + 4);
    // 7068 bytes reach just past the last word read below, at 7064.
    if (!memory.in_range(fighter, 7068)) continue;
    float maximum = 0, value = 0;
    const u32 max_word = memory.load32(fighter + 652), value_word = memory.load32(fighter + 656);
    // The two words hold float bits; memcpy reinterprets them without converting the integer
    // value.
    std::memcpy(&maximum, &max_word, 4);
    std::memcpy(&value, &value_word, 4);
    line << "  slot " << slot << " action " << std::hex << memory.load32(fighter + 1512) << " raw "
         << memory.load32(fighter + 7064) << std::dec << " spirit " << value << "/" << maximum;
  }
  for (int actor = 0; actor < 2; ++actor) {
    ViewerActorPose pose;
    if (!viewer_pose_of(actor, pose)) continue;
    char text[256];
    std::snprintf(text, sizeof text, "  actor %d (%.2f %.2f %.2f) %.0f deg", actor + 1, static_cast<double>(pose.x),
                  static_cast<double>(pose.y), static_cast<double>(pose.z), static_cast<double>(pose.degrees));
    line << text;
  }
  // endl flushes, so the line is out even if the process stops soon after.
  std::cout << line.str() << std::endl;
}

}  // namespace talvok
