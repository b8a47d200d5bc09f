// The built game executable booted on a disc whose common pack holds test scripts: the boot
// script fills the system variables, starts a child and waits for its id and leaves two
// packs for the boot to close; the common script ends the main loop with MainState 11. Two
// runs end with the same memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/display/display_state.h"
#include "talvok/host/talvok_native.h"
#include "talvok/net/net_answers.h"
#include "talvok/seq_asm/seq_asm.h"
#include "talvok/settings/settings_state.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
namespace asm_ = talvok::seq_asm;

constexpr kelprun::u64 kDispatchCap = 2500000;
constexpr u32 kMainStateEnd = 11;
constexpr u32 kResults = 12;
constexpr u32 kPackSlotBytes = 136;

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
                                               {"cmn/game_cmn_data.seq", script("resident")},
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
};

ScriptedGame boot(const std::string& disc) {
  reset_display_state();
  reset_net_answers();
  ScriptedGame game;
  const test_support::RecompiledProgram program{
      TALVOK_EBOOT_PATH, talvok_generated::register_generated_code, TALVOK_GUEST_SYS_WORK, 4};
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.set_disc_image_path(disc);
    static SettingsState settings;
    settings.reset();
    install_guest_services(runtime, settings);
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
  game.stop_reason = test_support::run_booted(program, install, kDispatchCap, inspect).stop_reason;
  return game;
}

TEST(GameScripts, BootAndCommonScriptsRunTheirCommandsAndEndTheLoop) {
  test_support::TempDir dir;
  const auto path = test_support::write_image(dir.path() / "scripts.iso", scripts_disc());
  const ScriptedGame game = boot(path.string());
  EXPECT_NE(game.stop_reason.find("Dispatch limit reached"), std::string::npos) << game.stop_reason;
  EXPECT_EQ(game.main_state, kMainStateEnd);
  const std::vector<u32> golden = {42, 0xFFFFFFFDu, 81, 6, 10, 0xFFFFFFC8u, 5, 6, 1, 10, 0, 0};
  EXPECT_EQ(game.sys_vars, golden);
  // The boot closed the two packs its script left open.
  ASSERT_EQ(game.pack_handles.size(), 2u);
  EXPECT_GE(game.pack_handles[0], 1u);
  EXPECT_EQ(game.pack_handles[1], game.pack_handles[0] + 1);
  EXPECT_EQ(game.handle_slots, (std::vector<u32>{0, 0}));

  const ScriptedGame again = boot(path.string());
  EXPECT_EQ(again.ram_digest, game.ram_digest);
}

}  // namespace
}  // namespace talvok
