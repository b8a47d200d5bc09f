#include "talvok/utility/gamedata_install.h"

#include <cstdio>

#include "dialog_events.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/utility/utility.h"
#include "talvok/utility/utility_state.h"

namespace talvok {
namespace {

using kelprun::Runtime;

constexpr u64 kOpenDelay = 200000;
constexpr u64 kShutdownDelay = 2000;

GamedataInstall& install() { return utility_state().install; }

bool another_utility_runs() {
  const UtilityState& state = utility_state();
  return state.savedata.status != DialogStatus::kNone || state.msg.status != DialogStatus::kNone;
}

}  // namespace

u32 start_gamedata_install(Runtime& runtime, u32 request) {
  GamedataInstall& d = install();
  if (d.status != DialogStatus::kNone) return kUtilityWrongStatus;
  if (another_utility_runs()) return kUtilityOtherDialog;
  kelprun::GuestMemory& memory = runtime.memory;
  if (request == 0 || !memory.in_range(request, kGamedataInstallRequestBytes)) return kUtilityBadAddress;
  if (memory.load32(request) != kGamedataInstallRequestBytes) return kUtilityBadParameter;
  d.request = request;
  ++d.starts;
  d.status = DialogStatus::kInitialize;
  schedule_dialog_change(DialogKind::kInstall, virtual_time() + kOpenDelay, DialogStatus::kInitialize,
                         DialogStatus::kRunning);
  std::printf("[utility] game data install init start\n");
  return 0;
}

void gamedata_install_get_status(Runtime&, kelprun::AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(install().status);
}

void gamedata_install_update(Runtime& runtime, kelprun::AllegrexContext& ctx) {
  GamedataInstall& d = install();
  if (d.status != DialogStatus::kRunning) {
    ctx.v0() = kUtilityWrongStatus;
    return;
  }
  const auto& hook = utility_hooks().gamedata_install_result;
  u32 result = kGamedataInstallNotOffered;
  if (hook) {
    result = hook(runtime, d.request);
    std::printf("[utility] game data install: result %s\n", kelprun::format_hex32(result).c_str());
  } else {
    std::printf("[utility] game data install is not offered\n");
  }
  runtime.memory.store32(d.request + kGamedataInstallResult, result);
  d.status = DialogStatus::kFinished;
  ctx.v0() = 0;
}

void gamedata_install_shutdown_start(Runtime&, kelprun::AllegrexContext& ctx) {
  GamedataInstall& d = install();
  if (d.status != DialogStatus::kFinished) {
    ctx.v0() = kUtilityWrongStatus;
    return;
  }
  d.status = DialogStatus::kShutdown;
  schedule_dialog_change(DialogKind::kInstall, virtual_time() + kShutdownDelay, DialogStatus::kShutdown,
                         DialogStatus::kNone);
  ctx.v0() = 0;
}

}  // namespace talvok
