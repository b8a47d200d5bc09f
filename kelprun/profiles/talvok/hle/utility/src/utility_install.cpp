/*
 * Connects the guest's sceUtility calls to host handlers by NID. The dialog starters take the
 * request address from a0 and put the start function's result in v0, whereas load_module passes
 * its result on together with a delay. install_utility resets the shared utility state first and
 * then registers the working calls and the refused network ones.
 */
#include <cstdio>

#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/utility/gamedata_install.h"
#include "talvok/utility/msg_dialog.h"
#include "talvok/utility/savedata_dialog.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_modules.h"

namespace talvok {
namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;

void savedata_init_start(Runtime& runtime, AllegrexContext& ctx) {
  ctx.v0() = start_savedata(runtime, ctx.a0());
}

void msg_init_start(Runtime& runtime, AllegrexContext& ctx) { ctx.v0() = start_msg(runtime, ctx.a0()); }

void gamedata_install_init_start(Runtime& runtime, AllegrexContext& ctx) {
  ctx.v0() = start_gamedata_install(runtime, ctx.a0());
}

void load_module(Runtime& runtime, AllegrexContext& ctx) {
  const u32 id = ctx.a0();
  const u32 result = load_utility_module(id);
  // The module is recorded as loaded by now; what remains is the guest's result, which is not put
  // in v0 here but handed over with the delay for this id.
  finish_after_delay(runtime, ctx, result, module_load_delay(id));
}

struct UtilityCall {
  u32 nid;
  kelprun::HleHandler handler;
};

// The network's dialogs (connection, sign-in, browser): this system has no network to
// configure, so each of their calls is refused as a dialog in the wrong state.
void network_dialog_refused(Runtime&, AllegrexContext& ctx) { ctx.v0() = kUtilityWrongStatus; }

// All of these share one handler, so refusing another call takes only its NID here.
constexpr u32 kNetworkDialogCalls[] = {
    0x4DB1E739, 0x6332AA39, 0x91E70E35, 0xF88155F6,  // sceUtilityNetconf*
    0x16D02AF0, 0x86ABDB1B, 0xF3FBC572, 0xE19C97D6,  // sceUtilityNpSignin*
    0xCDC3AA41, 0xBDA7D894, 0x05AFB9E4, 0xF5CE1134,  // sceUtilityHtmlViewer*
};

}  // namespace

void install_utility(Runtime& runtime) {
  // Drops the loaded modules and failure count of an earlier run; otherwise a module loaded then
  // would be refused as already loaded.
  utility_state() = UtilityState{};
  const UtilityCall calls[] = {
      {0x50C4CD57, savedata_init_start},   {0x8874DBE0, savedata_get_status},
      {0xD4B95FFB, savedata_update},       {0x9790B33C, savedata_shutdown_start},
      {0x2AD8E239, msg_init_start},        {0x9A1C91D7, msg_get_status},
      {0x95FC253B, msg_update},            {0x67AF3428, msg_shutdown_start},
      {0x2A2B3DE0, load_module},           {0x24AC31EB, gamedata_install_init_start},
      {0xB57E95D9, gamedata_install_get_status}, {0x4AECD179, gamedata_install_update},
      {0x32E32DCB, gamedata_install_shutdown_start},
  };
  for (const UtilityCall& call : calls) kelprun::register_hle(runtime, "sceUtility", call.nid, call.handler);
  for (const u32 nid : kNetworkDialogCalls) kelprun::register_hle(runtime, "sceUtility", nid, network_dialog_refused);
}

}  // namespace talvok
