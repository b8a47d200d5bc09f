#include <cstdlib>

#include "io_calls.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/kernel/disc_reader.h"
#include "talvok/merge/merge_config.h"
#include "talvok/merge/merged_disc_files.h"
#include "talvok/merge/merge_patches.h"
#include "talvok/merge/translation.h"

namespace talvok {

namespace {

constexpr const char* kIoFileMgr = "IoFileMgrForUser";

struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

// The write and rename calls the game also imports stay without a handler: a call of one
// stops the run as a missing handler.
constexpr Registration kCalls[] = {
    {0x109F50BC, sceIoOpen},      {0x6A638D83, sceIoRead},     {0x27EB27B8, sceIoLseek},
    {0x810C4BC3, sceIoClose},     {0xACE946E8, sceIoGetstat},  {0xA0B5A7C2, sceIoReadAsync},
    {0xE23EEC33, io_wait_async},  {0x35DBD746, io_wait_async}, {0x3251EA56, io_poll_async},
    {0x89AA9906, sceIoOpenAsync}, {0xB29DDF9C, sceIoDopen},    {0xEB092469, sceIoDclose},
    {0x54F5FB11, sceIoDevctl},
};

}  // namespace

void install_io(Runtime& runtime) {
  close_disc_image();
  disc_state().trace = kelprun::env_switch_on("TALVOK_IO_TRACE");
  for (const Registration& call : kCalls)
    kelprun::register_hle(runtime, kIoFileMgr, call.nid, call.handler);
  set_disc_reader([](Runtime& rt, std::string_view path, std::string& error) {
    return read_disc_file(rt, path, error);
  });
  // The data merge: its file, the built-in patches, then the translation's packs; the file
  // calls read the disc through it.
  disc_state().files = std::make_unique<MergedDiscFiles>(mounted_disc_files());
  reset_merge_config();
  reset_battle_royale_redirect();
  load_merge_config();
  add_fast_boot_patch();
  add_title_menu_patch();
  add_replay_menu_patch();
  add_translation_packs();
}

}  // namespace talvok
