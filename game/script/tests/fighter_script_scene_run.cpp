/*
 * Builds a disc image around a caller's fighter script, boots the recompiled scene program on it
 * and brings back what the run left in guest memory. run_scene is the entry point: the script is
 * assembled into a package, packed with the fighters' members into the image, and run_booted then
 * starts the program. Parameters go in as words stored at the program's symbols before it runs,
 * and the log, the drawn words and the RAM hash are read out afterwards. The fixed log layout ties
 * both ends together, so its constants have to agree with the guest program.
 */
#include "fighter_script_scene_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fighter_assets.h"
#include "game_fighter_script_scene_program_program.h"
#include "kelprun/dispatch.h"
#include "kelprun/sha256.h"
#include "support/booted_disc.h"
#include "support/booted_drawing.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/ctrl/controller.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/io/disc_state.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighter_script_scene {
namespace {

using kelprun::u32;
namespace symbols = recompiled_game_fighter_script_scene_program::symbols;

// The program's log: 48 words of two phases for each of 32 frames; a watched word's record:
// base, offset, through.
constexpr u32 kLogWords = 48, kLogFrames = 32, kLogPhases = 2, kWatchedBytes = 12;

// A path that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string package(const char* source) {
  namespace sa = talvok::seq_asm;
  const sa::Assembly a = sa::assemble(source, sa::parse_forms(read_file(COMMAND_FORMS)));
  return {a.bytes.begin(), a.bytes.end()};
}

// An extra member replaces the fighters' member of the same name, or is added when there is none.
// The two script packages are appended after that merge, with no name check: the caller's script
// for character 1, the holding package for character 2.
std::string scene_disc(const char* script, const std::vector<talvok::disc_writer::FpkMember>& extra) {
  std::vector<talvok::disc_writer::FpkMember> members = fighter_assets::fighters_members();
  for (const talvok::disc_writer::FpkMember& m : extra) {
    auto same = std::find_if(members.begin(), members.end(), [&](const auto& had) { return had.name == m.name; });
    if (same != members.end()) {
      *same = m;
    } else {
      members.push_back(m);
    }
  }
  members.push_back({package_folder(1) + "/0000.seq", package(script)});
  members.push_back({package_folder(2) + "/0000.seq", fighter_assets::holding_package()});
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.extra_files = {{std::string(talvok::disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       talvok::disc_writer::write_fpk(members)}};
  return test_support::build_game_disc(spec);
}

// The booted run: the drawing services (the system, the GE and GPU, the display), then the
// pads' and the disc's; the frames, the battle's step and the watched words put in, the log
// and the RAM's hash taken out.
test_support::RecompiledRun run_booted(const std::filesystem::path& disc, const std::vector<Watched>& watch,
                                       u32 frames, BattleStep step, ScriptRun& out) {
  return test_support::run_booted_drawing(
      game_fighter_script_scene_program_program(),
      [&](kelprun::Runtime& runtime) {
        talvok::install_input(runtime);
        test_support::install_disc(runtime, disc);
        runtime.memory.store32(symbols::sym_script_scene_frames, frames);
        runtime.memory.store32(symbols::sym_script_scene_battle_step, static_cast<u32>(step));
        for (u32 i = 0; i < watch.size(); ++i) {
          // Record i starts 12 x i bytes in, so the third watched word is written at +24, +28 and
          // +32.
          const u32 at = symbols::sym_ScriptSceneWatch + kWatchedBytes * i;
          runtime.memory.store32(at, static_cast<u32>(watch[i].base));
          runtime.memory.store32(at + 4, watch[i].offset);
          runtime.memory.store32(at + 8, watch[i].through);
        }
      },
      2000000000,
      [&](kelprun::Runtime& runtime) {
        for (u32 n = 0; n < frames; ++n) {
          std::vector<std::vector<u32>> phases(kLogPhases, std::vector<u32>(watch.size()));
          for (u32 p = 0; p < kLogPhases; ++p) {
            for (u32 i = 0; i < watch.size(); ++i) {
              // The stride is always the full 48 words, however few are watched. Frame 2, phase 1,
              // word 3 is index (2 x 2 + 1) x 48 + 3 = 243, byte offset 972.
              const u32 index = (n * kLogPhases + p) * kLogWords + i;
              phases[p][i] = runtime.memory.load32(symbols::sym_ScriptSceneLog + 4 * index);
            }
          }
          // The result is indexed log[frame][phase][word], with words in the order of the watch
          // list, so a caller's enum of words must follow that same order.
          out.log.push_back(phases);
          const u32 drawn = symbols::sym_ScriptSceneDrawn + 12 * n;
          out.drawn.push_back(
              {runtime.memory.load32(drawn), runtime.memory.load32(drawn + 4), runtime.memory.load32(drawn + 8)});
        }
        // The hash covers the whole of guest RAM, so two runs compare equal only if every byte
        // matches.
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
      });
}

}  // namespace

// An index outside the character table throws from at().
std::string package_folder(int character) {
  return "chr/" + fighter_assets::character_codes(TALVOK_CHARACTERS_CSV).at(character);
}

uint32_t texture_packs_address() { return symbols::sym_GameTexPacks; }
uint32_t sys_work_address() { return symbols::sym_GameSysWork; }
uint32_t game_state_address() { return symbols::sym_GameState; }

ScriptRun run_scene(const char* script, const std::vector<Watched>& watch, uint32_t frames, BattleStep step,
                    const std::vector<talvok::disc_writer::FpkMember>& extra_members) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "disc.iso", scene_disc(script, extra_members));
  // Watched words past the 48th are dropped and frames are held at 32, which keeps both the stores
  // and the reads inside the program's tables.
  const std::vector<Watched> watched(watch.begin(), watch.begin() + std::min<size_t>(watch.size(), kLogWords));
  ScriptRun out;
  // A fatal stop is the game's store outside guest memory, which the run throws: its text is the
  // stop reason.
  test_support::RecompiledRun run;
  // When the run throws, the assignment to run never happens and its result stays as
  // default-built, so callers check the size of result before they index the log.
  try {
    run = run_booted(path, watched, std::min(frames, kLogFrames), step, out);
  } catch (const std::exception& e) {
    run.stop_reason = e.what();
  }
  // These two calls sit after the catch so that they also follow a fatal stop; several scenes run
  // in one process, and each should start without the last one's disc and dispatch state.
  talvok::close_disc_image();
  kelprun::reset_dispatch_state();
  out.stop_reason = run.stop_reason;
  out.result = test_support::result_words(run.result);
  return out;
}

}  // namespace fighter_script_scene
