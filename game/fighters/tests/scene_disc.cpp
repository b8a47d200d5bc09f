/*
 * Builds a game disc for characters 1 and 2, boots a scene program over it, and gives tests ways
 * to read back what happened. run_two_fighter_scene writes the disc to a temporary image, installs
 * input and disc services, and lets the caller's hooks act before the start and after the stop.
 * The memory hashes have to be hooked up from the first of those hooks, while the picture is read
 * from the Runtime in the second. The start-up check needs only the returned run.
 */
#include "scene_disc.h"

#include <cstdlib>

#include "col_fixtures.h"
#include "fighter_assets.h"
#include "kelprun/checksums.h"
#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "support/booted_disc.h"
#include "support/booted_drawing.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/io/disc_state.h"

namespace fighter_assets {

std::string two_fighter_disc(const std::string& characters_csv, const std::vector<std::string>& packages) {
  // The CSV must have both ids, since at() below throws on a missing one.
  const std::map<int, std::string> codes = character_codes(characters_csv);
  std::vector<talvok::disc_writer::FpkMember> members = fighters_members(col_fixtures::grid_room());
  for (int id : {1, 2}) {
    const std::size_t n = static_cast<std::size_t>(id - 1);
    // Id 1 takes packages[0] and id 2 packages[1], so a single given package leaves character 2
    // with the holding one.
    members.push_back({"chr/" + codes.at(id) + "/0000.seq", n < packages.size() ? packages[n] : holding_package()});
  }
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

test_support::RecompiledRun run_two_fighter_scene(const test_support::RecompiledProgram& program,
                                                  const std::string& characters_csv, const std::string& input_script,
                                                  const std::function<void(kelprun::Runtime&)>& set,
                                                  const std::function<void(kelprun::Runtime&)>& inspect,
                                                  const std::vector<std::string>& packages) {
  // Declared before the run so that the directory outlives it.
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", two_fighter_disc(characters_csv, packages));
  // Set before the boot, and replaces a value already in the environment.
  setenv("TALVOK_INPUT_SCRIPT", input_script.c_str(), 1);
  // The drawing services (the system, the GE and GPU, the display), then the disc's.
  const test_support::RecompiledRun run = test_support::run_booted_drawing(
      program,
      [&](kelprun::Runtime& runtime) {
        // Both services are in place before the caller's hook, which may therefore wrap their
        // handlers.
        talvok::install_input(runtime);
        test_support::install_disc(runtime, path);
        set(runtime);
      },
      2000000000, inspect);
  // The environment belongs to the whole process, so the script is taken out before a later run
  // could see it.
  unsetenv("TALVOK_INPUT_SCRIPT");
  talvok::close_disc_image();
  kelprun::reset_dispatch_state();
  return run;
}

// The handler keeps a reference to hashes, so the vector must outlive the run. If the display call
// has no slot yet, nothing is installed and hashes stays empty.
void hash_at_every_vblank(kelprun::Runtime& runtime, std::vector<kelprun::u64>& hashes) {
  constexpr kelprun::u32 kWaitVblankStartCB = 0x46F186C3;
  kelprun::HleSlot* slot = runtime.hle_table.find("sceDisplay", kWaitVblankStartCB);
  if (slot == nullptr) return;
  // A copy of the handler, taken before set replaces it; the new handler ends by calling it, so
  // the wait still works as before.
  const kelprun::HleHandler served = *slot->handler;
  runtime.hle_table.set("sceDisplay", kWaitVblankStartCB,
                        [&hashes, served](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                          hashes.push_back(kelprun::state_hash(rt.memory.ram_base(), rt.memory.ram_size()));
                          served(rt, ctx);
                        });
}

std::vector<kelprun::u32> drawn_picture(kelprun::Runtime& runtime, kelprun::u32 buffer_word) {
  // Read as signed, so 0xFFFFFFFF becomes -1 and gives an empty picture.
  const kelprun::i32 buffer = static_cast<kelprun::i32>(runtime.memory.load32(buffer_word));
  if (buffer < 0) return {};
  return test_support::read_frame_rgba(runtime, static_cast<kelprun::u32>(buffer));
}

bool scene_started(const test_support::RecompiledRun& run) {
  const std::vector<kelprun::u32> words = test_support::result_words(run.result);
  return !words.empty() && words[0] == 1;
}

}  // namespace fighter_assets
