#include "talvok/host/talvok_native.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/error.h"
#include "kelprun/env.h"
#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "talvok/atrac/atrac.h"
#include "talvok/host_replay_menu/replay_banner_view.h"
#include "talvok/host_replay_menu/replay_ui_step.h"
#include "talvok/mpeg/mpeg.h"
#include "talvok/audio/audio.h"
#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/disc/disc_check.h"
#include "talvok/host/bgm_host.h"
#include "talvok/host/command_line.h"
#include "talvok/host/console_log.h"
#include "talvok/host/disc_choice.h"
#include "talvok/host/eboot_check.h"
#include "talvok/host/exit_codes.h"
#include "talvok/host/export_install.h"
#include "talvok/host/viewer_install.h"
#include "talvok/host/live_view_install.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/capture/export_child.h"
#include "talvok/capture/live_recording.h"
#include "talvok/capture/video_export.h"
#include "talvok/host/guest_call_hooks.h"
#include "talvok/host/host_state.h"
#include "talvok/host/host_window_install.h"
#include "talvok/host/setup_screen.h"
#include "talvok/platform/shift_key.h"
#include "talvok/settings/settings_start.h"
#include "talvok/host/start_values.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/host/window_switches.h"
#include "talvok/replay/replay.h"
#include "talvok/netplay/netplay_setup.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/replay/replay_links.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok/replay_menu/replay_card_pictures.h"
#include "talvok/replay_menu/replay_menu_patches.h"
#include "talvok/replay_menu/replay_ui_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/display/display.h"
#include "talvok/font/font_service.h"
#include "talvok/determinism/determinism.h"
#include "talvok/devtools/developer_steps.h"
#include "talvok/game_probes/game_probes.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/io/io.h"
#include "talvok/io/memstick.h"
#include "talvok/io/umd.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/merge_patches.h"
#include "talvok/merge/translation.h"
#include "talvok/host/lobby_screens_install.h"
#include "talvok/host/local_play_install.h"
#include "talvok/local_play/local_label.h"
#include "talvok/local_play/local_players.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/kernel_report.h"
#include "talvok/mods/program_folder.h"
#include "talvok/host/training_host.h"
#include "talvok/training/recorder.h"
#include "talvok/reskin/reskin.h"
#include "talvok/stage_look/stage_atmosphere.h"
#include "talvok/stage_look/stage_lighting.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/texture_mods/install_texture_mods.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/adhoc/adhoc_service.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system.h"
#include "talvok/utility/savedata_store.h"
#include "talvok/utility/utility.h"

namespace talvok {
namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u32 kLoadBase = 0x08804000;
constexpr u32 kGuestRam = 0x2000000;
constexpr const char* kBootArgument = "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN";

// A file beside the program unless the environment names another.
fs::path configured_file(std::string_view named, const fs::path& folder, const char* name) {
  return named.empty() ? folder / name : fs::path(named);
}

// What the built-in patches take from the shell: the skip-intro setting of the program's
// settings record, the painter of the title menu's local-battle label, the Replays card's words
// and its pictures (made after the card file the replay UI has read).
MergeHostParts merge_host_parts_from(kelprun::Runtime& runtime, const SettingsState& settings) {
  MergeHostParts parts;
  parts.skip_intro = settings.live.skip_intro;
  parts.replay_menu_words = replay_menu_patches();
  parts.replay_card_pictures = replay_card_pictures(runtime);
  parts.local_battle_label = [](std::vector<u8>& picture, std::string& message) {
    return draw_local_label(picture, message, translation_on());
  };
  // Each fighter-model load teaches the texture catalog that fighter's costume.
  parts.catalog_costume = [](kelprun::Runtime& runtime, u32 character, u32 costume) {
    catalog_costume(runtime, static_cast<kelprun::i32>(character), costume);
  };
  return parts;
}

// The replay module with the host's calls it needs and its frame step after the recorders'.
void start_replays(kelprun::Runtime& runtime) {
  replay_setup(runtime, program_folder() / "replays");
  ReplayHostCalls& host = replay_host_calls();
  host.alt_art_on = alt_art_on;
  host.set_alt_art = [](bool on) { set_alt_art(on, std::cout); };
  host.restart_pacing = restart_pacing;
  host.run_replay_menu = [&runtime] { replay_ui_step(runtime); };
  host_feature_hooks().replay_banner = replay_banner_view;
  input_hooks().replay_save_holds_select = [] {
    const ReplayPlayerStatus status = replay_player_status();
    return status.save_offered && !status.saved;
  };
  set_frame_step(FrameStepName::replay, [](kelprun::Runtime& rt, const ShownFramebuffer&) { replay_frame(rt); });
}

u64 histogram_limit() { return kelprun::env_unsigned("TALVOK_HLE_HISTOGRAM_LIMIT").value_or(25); }

int shutdown_report(kelprun::Runtime& runtime) {
  std::cout << "Runtime stopped: " << runtime.error_text() << "\n"
            << "Stop PC:    " << kelprun::format_hex32(runtime.context.pc())
            << "  ra=" << kelprun::format_hex32(runtime.context.words[kelprun::AllegrexContext::kRa])
            << "\n";
  std::cout.flush();
  print_kernel_statistics();
  print_module_statistics();
  ge_stats();
  stop_developer_steps();
  recorder_exit();
  replay_run_end();
  stop_live_recording();
  wait_live_recording_saved();
  smart_ai_shutdown();
  // A match still live ends with the lobby's shutdown below, which takes it offline: its
  // summary is taken first and printed in its place.
  std::ostringstream netplay_summary;
  netplay_exit_summary(netplay_summary);
  // Out of any room (with goodbyes), the LAN socket closed, the online match and spectating ended.
  program_lobby().lobby_shutdown();
  gpu_stats();
  shutdown_host();
  print_display_statistics();
  input_statistics();
  print_determinism_summary(std::cout);
  std::cout << netplay_summary.str();
  stop_spectating();
  print_system_statistics();
  print_umd_statistics();
  print_io_statistics();
  print_utility_statistics();
  audio_stats();
  bgm_stats();
  atrac_stats(runtime);
  mpeg_stats();
  font_stats();
  print_local_multiplayer_statistics(std::cout);
  reskin_stats(std::cout);
  print_network_statistics();
  print_adhoc_statistics();
  std::fflush(stdout);
  kelprun::print_hle_histogram(runtime, histogram_limit());
  return is_normal_stop(runtime.error_text()) ? kExitNormal : kExitGuestError;
}

struct Start {
  fs::path program_folder;
  fs::path settings;
  CommandLine command;
  bool logging_to_file = false;  // started without a terminal: the output goes to the log
};

// Started without a terminal nobody reads the error stream: the message shows in a box too.
void error_box_when_logging(const Start& start, const std::string& text) {
  if (start.logging_to_file) error_box(text);
}

int load_and_run(const Start& start, const GeneratedProgram& program) {
  // The one read of the settings file; every part that needs a setting gets this record.
  SettingsState settings;
  settings.path = start.settings;
  // The texture mods own keys of the settings file: their hooks are in place before it is read.
  install_texture_mods();
  install_mesh_pack();
  load_start_settings(settings);
  DiscChoice disc = find_start_disc_image(start.command.iso, start.command.args, settings, start.program_folder, false,
                                          std::cout);
  const fs::path given_eboot = start.command.args.size() >= 2 ? fs::path(start.command.args[1]) : fs::path();
  EbootCheck eboot(start.program_folder, given_eboot, std::string(program.expected_digest));
  std::string eboot_message;
  const EbootState eboot_state = eboot.check(eboot_message);
  const DiscCheck disc_check = check_disc_image(disc.image);
  const bool disc_usable =
      disc_check.state == DiscCheck::kPreferred || disc_check.state == DiscCheck::kOtherVersion;

  const bool setup_needed = start.command.setup_forced || platform::shift_key_held() ||
                            (!disc.given && !disc_usable) || (given_eboot.empty() && eboot_state != EbootState::kReady);
  if (start.command.alone || setup_needed) kelprun::env_default("TALVOK_WINDOW", "1");

  kelprun::Runtime runtime(kGuestRam);
  set_font_dir(font_dir_for(start.program_folder));
  set_dev_file_path(configured_file(kelprun::env_text("TALVOK_DEV_FILE"), start.program_folder, "talvok-dev.cfg"));

  bool host_started = false;
  if (setup_needed) {
    init_host(runtime, settings);
    host_started = true;
    const HostState& host = host_state();
    if (!host.window_open) {
      const std::string message = setup_without_window_message(eboot_state, disc_check.state);
      std::cerr << setup_without_window_line(message, host.window_switched_off, host.window_error);
      error_box_when_logging(start, message);
      return kExitStartFailed;
    }
    if (!disc.image.empty()) runtime.set_disc_image_path(disc.image);
    SetupCallbacks callbacks;
    callbacks.check_disc = [&disc] { return check_disc_image(disc.image); };
    callbacks.check_eboot = [&eboot](std::string& message) { return eboot.check(message); };
    callbacks.remember_image = [&](const fs::path& image) {
      return remember_iso_path(disc, runtime, image, settings, start.program_folder);
    };
    callbacks.fullscreen = settings.live.fullscreen;
    callbacks.program_folder = start.program_folder;
    if (!run_setup_screen(runtime, callbacks)) {
      std::cout << "TalvokNative: the setup screen was closed without starting the game\n";
      return kExitNormal;
    }
    // An executable placed in the game folder while the screen was open.
    eboot.check(eboot_message);
  }
  remember_found_image(disc, settings, start.program_folder, std::cout);

  const fs::path eboot_path = eboot.path();
  if (eboot_path.empty()) {
    throw kelprun::Error("No decrypted EBOOT.BIN in the game folder (see game\\README.txt)");
  }
  if (!disc.image.empty()) std::cout << "Disc image: " << disc.image.string() << "\n";
  install_video_export(settings, eboot_path, disc.image);

  const std::string digest = kelprun::file_sha256(eboot_path);
  if (digest.size() != 64 || digest != program.expected_digest) {
    throw kelprun::Error("Executable SHA-256 does not match the Talvok profile. Expected " +
                         std::string(program.expected_digest) + ", got " + digest);
  }

  load_translation_config(configured_file(kelprun::env_text("TALVOK_TRANSLATION_CONFIG"), start.program_folder,
                                          "talvok-translation.cfg"));
  const kelprun::PspExecutable executable =
      kelprun::read_psp_executable(translation_on() ? translation_program_path() : eboot_path);
  if (!disc.image.empty()) runtime.set_disc_image_path(disc.image);
  const kelprun::RelocationStats relocs = kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
  const u32 image_end = kelprun::checked_psp_image_end(executable, kLoadBase);
  program.register_code(runtime);
  install_translation_units(runtime);

  const fs::path names = start.program_folder / "talvok_qxrv52804_nids.csv";
  if (fs::exists(names)) runtime.nid_names.load_nid_csv(names);

  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, kLoadBase);
  if (!info.found) throw kelprun::Error("PSP module info not found");
  const auto stubs = kelprun::read_import_stubs(runtime.memory, info);
  u64 named = 0;
  for (const auto& stub : stubs) {
    if (runtime.nid_names.nid_name(stub.module, stub.nid)) ++named;
  }
  const u32 entry = executable.entry_address(kLoadBase);
  boot_kernel(runtime, image_end, info.gp, entry, kBootArgument);
  if (!host_started) init_host(runtime, settings);
  // Before the GPU start-up, which starts the Vulkan presenter on the window.
  install_host_window(runtime);
  set_merge_config_path(configured_file(kelprun::env_text("TALVOK_MERGE_CONFIG"), start.program_folder,
                                        "talvok-merge.cfg"));
  connect_bgm_to_host(settings);
  // Before the display and input installers, with the folder of the program's path as the
  // viewer's options took it.
  install_viewer(runtime, settings, start.program_folder);
  install_guest_services(runtime, settings, game_labels(executable));
  install_guest_call_hooks();

  const fs::path memstick = configured_file(kelprun::env_text("TALVOK_MEMSTICK_DIR"), start.program_folder, "memstick");
  set_memstick_dir(memstick);
  set_memstick_root(memstick);

  StartBanner banner;
  banner.executable = eboot_path.string();
  banner.digest = digest;
  banner.entry = entry;
  banner.image_end = image_end;
  banner.relocations = relocs.total;
  banner.invalid_relocations = relocs.invalid;
  banner.unsupported_relocations = relocs.unsupported;
  banner.functions = runtime.function_count();
  banner.imports = stubs.size();
  banner.named_imports = named;
  banner.memstick = memstick.string();
  const u64 cap = dispatch_cap(host_window_open());
  std::cout << banner_text(banner) << "Dispatch cap: " << cap << "\n";
  std::cout.flush();

  try {
    kelprun::run_loop(runtime, entry, cap);
  } catch (const kelprun::Error& error) {
    // A guest fault (the game's fatal stop is a store outside guest memory) ends the run as
    // every guest error does: the stop report, then exit 3.
    runtime.record_error(error.what());
  }
  return shutdown_report(runtime);
}

}  // namespace

// The game's labels by name, from the executable's symbols: the probe sites bind through them.
LabelAddress game_labels(const kelprun::PspExecutable& executable) {
  std::unordered_map<std::string, u32> labels;
  for (const kelprun::ElfSymbol& symbol : kelprun::read_elf_symbols(executable)) labels[symbol.name] = symbol.value;
  return [labels = std::move(labels)](std::string_view label) -> std::optional<u32> {
    const auto found = labels.find(std::string(label));
    if (found == labels.end()) return std::nullopt;
    return found->second;
  };
}

void install_guest_services(kelprun::Runtime& runtime, SettingsState& settings, const LabelAddress& game_labels) {
  install_system(runtime);
  install_ge(runtime);
  gpu_init(runtime, settings);
  // The host features that read their files once the GPU has started.
  load_stage_atmosphere(program_folder() / "stage_atmosphere.cfg");
  install_stage_look();
  load_alt_art(program_folder() / "art" / "vsqk");
  install_developer_steps();
  install_display(runtime);
  install_input(runtime);
  connect_host_input();
  input_hooks().gpu_frame = [] { return gpu_frame_number(); };
  // The recorder comes before the other battle features' set-ups.
  install_training_host(runtime, settings, program_folder());
  start_replays(runtime);
  init_replay_ui(runtime, program_folder() / "talvok-card.cfg");
  draw_hooks().replay_card_picture = [](std::span<const u32> texels, kelprun::i32 width, kelprun::i32 height) {
    return is_replay_card_picture(texels, width, height);
  };
  // The file service starts the data merge, whose patches read the record the start-up loaded.
  set_merge_host_parts(merge_host_parts_from(runtime, settings));
  determinism_setup(bind_sixty_hz_sites(game_labels));
  // Local multiplayer starts with no players; a developer match sets its own right after.
  install_local_play();
  netplay_setup(runtime);
  install_spectating();
  // At 60 logic frames a second every vertical blank has its own picture: no in-between ones.
  draw_hooks().sixty_hz_mode = sixty_hz_active;
  install_umd(runtime);
  install_io(runtime);
  install_lobby_screens();
  install_utility(runtime);
  install_audio(runtime);
  start_bgm_packs();
  start_atrac_service(runtime);
  install_mpeg(runtime);
  UtilityHooks hooks = utility_hooks();
  hooks.atrac_set_context_memory = [&runtime](u32 address) { atrac_set_context_memory(runtime, address); };
  hooks.request_online_hub = [] { program_lobby().online_hub_request(); };
  hooks.online_hub_requested = [] { return program_lobby().online_hub_requested(); };
  set_utility_hooks(std::move(hooks));
  start_font_service(runtime);
  install_net(runtime);
  // After the answer table and the system calls: the air serves in the table's place and
  // names the console.
  install_adhoc(runtime);
  install_game_probes();
  // Last: the export child arms its replay through the file calls and taps the sound.
  setup_export_child(runtime);
}

int run_talvok_native(int argc, const char* const* argv, const GeneratedProgram& program) {
  Start start;
  start.program_folder = program_folder_of(argc > 0 ? argv[0] : "");
  // The check's options come out first: it sets the switches the rest of the start-up reads.
  std::vector<const char*> arguments(argv, argv + argc);
  int count = argc;
  const bool check_options_valid = parse_determinism_check_options(count, arguments.data());
  // Then the export child's, which only a running copy of this program passes.
  const bool export_options_valid = take_export_arguments(count, arguments.data());
  // Then the viewer's, which set the environment the rest of the start-up reads.
  const bool viewer_options_valid = parse_viewer_options(count, arguments.data());
  start.command = parse_command_line(count, arguments.data());
  start.command.usage_error |= !check_options_valid || !export_options_valid || !viewer_options_valid;
  start.command.alone &= !determinism_check_mode();  // the check never opens a window or a log file
  if (start.command.alone) start.logging_to_file = log_to_file_if_alone(start.program_folder);
  try {
    if (start.command.usage_error) {
      std::cerr << kUsageText;
      error_box_when_logging(start, "TalvokNative could not start: unknown command line options. See TalvokNative.log.");
      return kExitUsage;
    }
    start.settings = settings_file_path(start.program_folder, determinism_check_mode());
    return load_and_run(start, program);
  } catch (const std::exception& error) {
    // Finish what is written so far before the process ends.
    std::cout.flush();
    std::cerr << "TalvokNative error: " << error.what() << std::endl;
    std::fflush(nullptr);
    error_box_when_logging(start, std::string("TalvokNative stopped with an error:\n\n") + error.what() +
                                      "\n\nThe log is TalvokNative.log beside the exe.");
    return kExitStartFailed;
  }
}

}  // namespace talvok
