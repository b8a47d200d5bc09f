// The built game executable booted on a disc whose common pack holds test scripts: the boot
// script fills the system variables, starts a child and waits for its id and leaves two
// packs for the boot to close; the common script ends the main loop with MainState 11. Two
// runs end with the same memory, and the loop's end gives back the tasks and heap blocks its
// start made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/booted_run.h"
#include "support/booted_test_disc.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "shared/pause_state.h"
#include "talvok/seq_asm/seq_asm.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
namespace asm_ = talvok::seq_asm;

constexpr kelprun::u64 kScriptsDispatchCap = 2500000;
constexpr u32 kMainStateEnd = 11;
constexpr u32 kResults = 12;
constexpr u32 kPackSlotBytes = 136;
constexpr u32 kPauseModeMainLoop = 2;
constexpr u32 kMainLoopWord = TALVOK_GUEST_SYS_WORK + 0x5C;
constexpr u32 kWaitVblankStartCB = 0x46F186C3;
constexpr u32 kGeDrawSync = 0xB287BD61;
constexpr u32 kUserMemory = 0x08800000;
constexpr std::size_t kUserMemoryBytes = 24u << 20;
constexpr int kDumpFrame = 36;  // of the 37 frames the program shows: after the loop's end
// What the boot and common scripts leave in the first twelve system variables.
const std::vector<u32> kGoldenSysVars = {42, 0xFFFFFFFDu, 81, 6, 10, 0xFFFFFFC8u, 5, 6, 1, 10, 0, 0};

// Live tasks (a handler on the ring through the task lists' headers) and used blocks of the
// two heaps, read from guest memory as the game's own walks read them.
struct GameCounts {
  u32 tasks = 0;
  u32 main_blocks = 0;
  u32 sys_blocks = 0;
  bool operator==(const GameCounts&) const = default;
};

u32 used_blocks(const kelprun::GuestMemory& memory, u32 heap) {
  const u32 sentinel = heap + 4;
  u32 used = 0;
  for (u32 block = memory.load32(sentinel); block != sentinel; block = memory.load32(block)) {
    if (memory.load32(block + 12) != 0) ++used;
  }
  return used;
}

GameCounts game_counts(const kelprun::GuestMemory& memory) {
  GameCounts counts;
  const u32 ring = TALVOK_GUEST_TASK_RING;
  for (u32 at = memory.load32(ring); at != ring; at = memory.load32(at)) {
    if (memory.load32(at + 8) != 0) ++counts.tasks;
  }
  counts.main_blocks = used_blocks(memory, TALVOK_GUEST_MAIN_HEAP);
  counts.sys_blocks = used_blocks(memory, TALVOK_GUEST_SYS_HEAP);
  return counts;
}

std::ostream& operator<<(std::ostream& out, const GameCounts& counts) {
  return out << counts.tasks << " tasks, " << counts.main_blocks << " main and " << counts.sys_blocks
             << " system heap blocks";
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A test script assembled with the command families' forms; BOOT_WORDS becomes the boot
// words' address.
std::string script(const std::string& name) {
  std::string source = read_text(std::string(GAME_TEST_SCRIPTS) + "/" + name + ".sq");
  char address[16];
  std::snprintf(address, sizeof address, "0x%08X", TALVOK_GUEST_BOOT_WORDS);
  for (auto at = source.find("BOOT_WORDS"); at != std::string::npos; at = source.find("BOOT_WORDS")) {
    source.replace(at, 10, address);
  }
  const auto assembly = asm_::assemble(source, asm_::parse_forms(read_text(COMMAND_FORMS)));
  return {assembly.bytes.begin(), assembly.bytes.end()};
}

std::string scripts_disc() {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  spec.font_module = read_text(TALVOK_FONT_MODULE_PATH);
  spec.extra_files = {{std::string(disc_writer::kGameDataFolder) + "fpack/cmn/0000.fpk",
                       disc_writer::write_fpk({{"cmn/0000.seq", script("common")},
                                               {"cmn/fade.seq", script("resident")},
                                               {"cmn/game_cmn_data.seq", script("data")},
                                               {"cmn/boot.seq", script("boot")}})}};
  return test_support::build_game_disc(spec);
}

struct ScriptedGame {
  std::string stop_reason;
  std::string ram_digest;
  u32 main_state = 0;
  std::vector<u32> sys_vars;
  std::vector<u32> pack_handles;
  std::vector<u32> handle_slots;  // the pack pointer of each handle's slot
  // Inside the loop's load phase, which brackets everything the loop makes: at its begin's
  // wait for a blank (after the pause reset, before the loop's own set-up) and at the last GE
  // sync, its end's (after the loop's teardown, before the state loop frees the boot's tables).
  std::optional<GameCounts> loop_start;
  std::optional<GameCounts> loop_end;
};

// Runs `watch` before the served handler of one import on every call.
void watch_import(kelprun::Runtime& runtime, const char* module, u32 nid,
                  std::function<void(kelprun::Runtime&)> watch) {
  kelprun::HleSlot* slot = runtime.hle_table.find(module, nid);
  ASSERT_NE(slot, nullptr) << module << " " << nid;
  const kelprun::HleHandler served = *slot->handler;
  runtime.hle_table.set(module, nid, [watch, served](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    watch(rt);
    served(rt, ctx);
  });
}

ScriptedGame boot(const std::string& disc) {
  test_support::reset_boot_state();
  ScriptedGame game;
  const test_support::RecompiledProgram program = test_support::built_game_program();
  const auto install = [&](kelprun::Runtime& runtime) {
    // The scripts' waits as the game counts them at 30 Hz.
    test_support::ScopedEnvironment thirty_hz;
    thirty_hz.set("TALVOK_60HZ", "0");
    test_support::install_disc_and_game_services(runtime, disc);
    // Only the main loop resets the pause block to its mode.
    watch_import(runtime, "sceDisplay", kWaitVblankStartCB, [&game](kelprun::Runtime& rt) {
      const u32 mode = rt.memory.load32(TALVOK_GUEST_PAUSE_STATE + offsetof(PauseState, mode));
      if (!game.loop_start && mode == kPauseModeMainLoop) game.loop_start = game_counts(rt.memory);
    });
    watch_import(runtime, "sceGe_user", kGeDrawSync, [&game](kelprun::Runtime& rt) {
      if (static_cast<int32_t>(rt.memory.load32(kMainLoopWord)) < 0) game.loop_end = game_counts(rt.memory);
    });
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    const auto& memory = runtime.memory;
    game.ram_digest = kelprun::sha256_hex({memory.ram_base(), memory.ram_size()});
    game.main_state = memory.load32(TALVOK_GUEST_SYS_WORK + 0x54);
    for (u32 i = 0; i < kResults; ++i) game.sys_vars.push_back(memory.load32(TALVOK_GUEST_SEQ_SYS_VARS + 4 * i));
    const u32 slots = memory.load32(talvok_generated::symbols::sym_GameFpacks);
    for (u32 i = 0; i < 2; ++i) {
      const u32 handle = memory.load32(TALVOK_GUEST_BOOT_WORDS + 8 + 4 * i);
      game.pack_handles.push_back(handle);
      game.handle_slots.push_back(handle >= 1 ? memory.load32(slots + kPackSlotBytes * (handle - 1) + 4) : 0);
    }
  };
  game.stop_reason = test_support::run_booted(program, install, kScriptsDispatchCap, inspect).stop_reason;
  return game;
}

TEST(GameScripts, BootAndCommonScriptsRunTheirCommandsAndEndTheLoop) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "scripts.iso", scripts_disc());
  const ScriptedGame game = boot(path.string());
  EXPECT_NE(game.stop_reason.find("Dispatch limit reached"), std::string::npos) << game.stop_reason;
  EXPECT_EQ(game.main_state, kMainStateEnd);
  EXPECT_EQ(game.sys_vars, kGoldenSysVars);
  // The boot closed the two packs its script left open.
  ASSERT_EQ(game.pack_handles.size(), 2u);
  EXPECT_GE(game.pack_handles[0], 1u);
  EXPECT_EQ(game.pack_handles[1], game.pack_handles[0] + 1);
  EXPECT_EQ(game.handle_slots, (std::vector<u32>{0, 0}));
  // The loop's end gave back every task and heap block its start and frames made.
  ASSERT_TRUE(game.loop_start.has_value());
  ASSERT_TRUE(game.loop_end.has_value());
  EXPECT_EQ(*game.loop_end, *game.loop_start);

  const ScriptedGame again = boot(path.string());
  EXPECT_EQ(again.ram_digest, game.ram_digest);
}

// The program itself on that disc: a memory dump late in the run holds the same system
// variables, and the run ends at the dispatch cap with exit 0, since after MainState 11 the
// exit and power threads sleep on.
TEST(GameScripts, TalvokNativeDumpsTheSystemVariablesTheScriptsWrote) {
  test_support::TempDir dir;
  const auto disc = test_support::write_image(dir.path() / "scripts.iso", scripts_disc());
  const auto dump = dir.path() / "memory.bin";
  const test_support::ChildResult result = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, disc.string()},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_60HZ", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_MAX_DISPATCHES", std::to_string(kScriptsDispatchCap)},
       {"TALVOK_MEMORY_DUMP", std::to_string(kDumpFrame) + "=" + dump.string()}},
      {"TALVOK_ISO", "TALVOK_SETTINGS_FILE"});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Dispatch limit reached"), std::string::npos) << result.out;
  const std::string bytes = read_text(dump.string());
  ASSERT_EQ(bytes.size(), kUserMemoryBytes) << result.out;
  std::vector<u32> sys_vars(kResults);
  std::memcpy(sys_vars.data(), bytes.data() + (TALVOK_GUEST_SEQ_SYS_VARS - kUserMemory), 4 * kResults);
  EXPECT_EQ(sys_vars, kGoldenSysVars);
}

}  // namespace
}  // namespace talvok

namespace talvok {
namespace {

// 60 Hz on that disc: the scripts' contexts run at half wait rate, set as the script step and
// the initialisation meet each while the mode acts, or, when the mode starts after the scripts
// were set up (at the program's last frame), by the start conversion alone.
TEST(GameScripts, SixtyHzHalvesTheScriptContextsWaitRates) {
  test_support::TempDir dir;
  const auto disc = test_support::write_image(dir.path() / "scripts.iso", scripts_disc());
  struct Run {
    int at_start = -1, in_all = -1;  // rates halved by the conversion, and in the whole run
  };
  const auto run = [&](const char* start_ms) {
    const test_support::ChildResult result = test_support::run_child(
        {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, disc.string()},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_DEV", "1"},
         {"TALVOK_DEV_60HZ_AT", start_ms},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_MAX_DISPATCHES", std::to_string(kScriptsDispatchCap)}},
        {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_60HZ"});
    Run out;
    std::smatch match;
    if (std::regex_search(result.out, match, std::regex(R"(\[determinism\] 60 Hz from frame \d+ \(\d+ ms\): (\d+) script)"))) {
      out.at_start = std::stoi(match[1]);
    }
    if (std::regex_search(result.out, match, std::regex(R"(60 Hz pacing: the limiter's mode word set \d+ times; (\d+) script)"))) {
      out.in_all = std::stoi(match[1]);
    }
    EXPECT_EQ(result.exit_code, 0) << result.out;
    return out;
  };
  const Run at_once = run("0");
  EXPECT_EQ(at_once.at_start, 0) << "no script runs before the first frame";
  EXPECT_GE(at_once.in_all, 1);
  const Run late = run("1000");
  EXPECT_GE(late.at_start, 1);
  EXPECT_EQ(late.in_all, late.at_start) << "every rate the run halved was halved by the conversion";
  EXPECT_LE(late.in_all, at_once.in_all);
}

}  // namespace
}  // namespace talvok
