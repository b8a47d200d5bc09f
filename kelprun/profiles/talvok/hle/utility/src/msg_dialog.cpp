#include "talvok/utility/msg_dialog.h"

#include <cstdio>
#include <string>

#include "dialog_events.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "savedata_request.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/net/net_answers.h"
#include "talvok/utility/savedata_dialog.h"
#include "talvok/utility/utility.h"

namespace talvok {
namespace {

using kelprun::format_hex32;
using kelprun::Runtime;

constexpr u32 kResult = 28;
constexpr u32 kDialogResult = 48;
constexpr u32 kKind = 52;
constexpr u32 kErrorValue = 56;
constexpr u32 kText = 60;
constexpr u32 kTextWidth = 512;
constexpr u32 kOptions = 572;
constexpr u32 kButtonPressed = 576;
constexpr u32 kSizeWithOptions = 580;
constexpr u32 kKindText = 1;
constexpr u32 kOptionYesNo = 0x10;
constexpr u32 kButtonYes = 1;
constexpr u32 kButtonNo = 2;
constexpr u64 kOpenDelay = 200000;
constexpr u64 kShutdownDelay = 2000;
constexpr u64 kHubWindow = 2000000;  // µs after sceNetInit in which a message goes to the hub

MsgDialog& dialog() { return utility_state().msg; }

u32 answer_button(u32 options) {
  if (const auto& button = utility_hooks().msg_dialog_button) return button(options);
  return (options & kOptionYesNo) != 0 ? kButtonNo : kButtonYes;
}

bool accepted_size(u32 size) { return size == 572 || size == kSizeWithOptions || size == 708; }

bool routed_to_hub(u64 now) {
  const UtilityHooks& hooks = utility_hooks();
  if (!hooks.host_window_open || !hooks.request_online_hub || !hooks.online_hub_requested) return false;
  const u64 net_init = net_init_time();
  return hooks.host_window_open() && net_init != kNetNever && now >= net_init && now - net_init < kHubWindow;
}

}  // namespace

u32 start_msg(Runtime& runtime, u32 request) {
  MsgDialog& d = dialog();
  kelprun::GuestMemory& memory = runtime.memory;
  if (d.status != DialogStatus::kNone) return kUtilityWrongStatus;
  if (utility_state().install.status != DialogStatus::kNone) return kUtilityOtherDialog;
  if (request == 0 || !memory.in_range(request, 4)) return kUtilityBadAddress;
  const u32 size = memory.load32(request);
  if (!accepted_size(size)) return kUtilityBadParameter;
  if (!memory.in_range(request, size)) return kUtilityBadAddress;

  close_savedata_for_other_kind();
  d.request = request;
  d.request_size = size;
  d.options = size >= kSizeWithOptions ? memory.load32(request + kOptions) : 0;
  const u32 kind = memory.load32(request + kKind);
  const u32 error_value = memory.load32(request + kErrorValue);
  const u64 now = virtual_time();
  d.routed_to_hub = routed_to_hub(now);

  std::string line = "[msgdialog] init start: size " + std::to_string(size) + ", ";
  if (kind == kKindText) {
    line += "text \"" + savedata_request::read_text_field(memory, request + kText, kTextWidth) + "\"";
  } else {
    line += "error " + format_hex32(error_value);
  }
  line += ", options " + format_hex32(d.options);
  line += d.routed_to_hub ? " -> the Ranking & Leaderboard hub" : " -> answered at once";
  std::printf("%s\n", line.c_str());

  if (d.routed_to_hub) utility_hooks().request_online_hub();
  d.status = DialogStatus::kInitialize;
  schedule_dialog_change(DialogKind::kMsg, now + kOpenDelay, DialogStatus::kInitialize, DialogStatus::kRunning);
  return 0;
}

void msg_get_status(Runtime&, kelprun::AllegrexContext& ctx) {
  ctx.v0() = utility_state().savedata.active_kind ? kUtilityOtherDialog : static_cast<u32>(dialog().status);
}

void msg_update(Runtime& runtime, kelprun::AllegrexContext& ctx) {
  MsgDialog& d = dialog();
  if (utility_state().savedata.active_kind) {
    ctx.v0() = kUtilityOtherDialog;
    return;
  }
  if (d.status != DialogStatus::kRunning) {
    ctx.v0() = kUtilityWrongStatus;
    return;
  }
  ctx.v0() = 0;
  if (d.routed_to_hub && utility_hooks().online_hub_requested()) return;
  kelprun::GuestMemory& memory = runtime.memory;
  memory.store32(d.request + kResult, 0);
  memory.store32(d.request + kDialogResult, 0);
  const u32 button = answer_button(d.options);
  if (d.request_size >= kSizeWithOptions) memory.store32(d.request + kButtonPressed, button);
  d.status = DialogStatus::kFinished;
  if (button == kButtonYes || button == kButtonNo) {
    std::printf("[msgdialog] update: answered (%s)\n", button == kButtonNo ? "No" : "OK");
  } else {
    std::printf("[msgdialog] update: answered (button %u)\n", static_cast<unsigned>(button));
  }
}

void msg_shutdown_start(Runtime&, kelprun::AllegrexContext& ctx) {
  MsgDialog& d = dialog();
  if (utility_state().savedata.active_kind) {
    ctx.v0() = kUtilityOtherDialog;
    return;
  }
  if (d.status != DialogStatus::kFinished) {
    ctx.v0() = kUtilityWrongStatus;
    return;
  }
  d.status = DialogStatus::kShutdown;
  schedule_dialog_change(DialogKind::kMsg, virtual_time() + kShutdownDelay, DialogStatus::kShutdown,
                         DialogStatus::kNone);
  std::printf("[msgdialog] shutdown start\n");
  ctx.v0() = 0;
}

void close_msg_for_other_kind() {
  MsgDialog& d = dialog();
  if (d.status == DialogStatus::kNone) return;
  cancel_dialog_change(DialogKind::kMsg);
  std::printf("[msgdialog] closed: the savedata dialog started (was %s)\n", dialog_status_name(d.status));
  d.status = DialogStatus::kNone;
}

}  // namespace talvok
