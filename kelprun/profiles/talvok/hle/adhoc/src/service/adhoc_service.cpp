#include "talvok/adhoc/adhoc_service.h"

#include <cstdio>
#include <deque>
#include <string_view>

#include "calls/adhoc_calls.h"
#include "calls/guest_io.h"
#include "kelprun/runtime.h"
#include "service/adhoc_state.h"
#include "shared/adhoc_records.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/net/net_answers.h"
#include "talvok/system/system_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

namespace {

// A callback the game is owed: up to five arguments, and the bytes its pointers name, which
// are laid below the calling thread's stack for the length of the call.
struct OwedCallback {
  u32 function = 0;
  bool control = false;  // a control handler (else a matching callback)
  u32 args[5] = {};
  bool with_area = false;
  AdhocMatchingEventArea area{};
  u32 option_length = 0;
};

struct AirService {
  std::unique_ptr<AdhocService> service;
  std::deque<OwedCallback> owed;
  NetAnswerHooks previous_hooks;
};

AirService& air() {
  static AirService instance;
  return instance;
}

const AdhocCallEntry* find_call(std::string_view name) {
  for (const auto table : {net_ctl_calls(), socket_calls(), matching_calls()}) {
    for (const AdhocCallEntry& entry : table) {
      if (name == entry.name) return &entry;
    }
  }
  return nullptr;
}

void collect_callbacks(AdhocService& service) {
  while (const auto event = service.station->take_ctl_event()) {
    for (const CtlHandler& handler : service.ctl_handlers) {
      if (handler.function == 0) continue;
      OwedCallback owed;
      owed.function = handler.function;
      owed.control = true;
      owed.args[0] = static_cast<u32>(event->event);
      owed.args[1] = static_cast<u32>(event->error);
      owed.args[2] = handler.argument;
      air().owed.push_back(owed);
    }
  }
  while (auto notice = service.matching->take_notice()) {
    const MatchingSettings* settings = service.matching->settings(notice->context);
    if (settings == nullptr || settings->callback == 0) continue;
    OwedCallback owed;
    owed.function = settings->callback;
    owed.with_area = true;
    std::copy(notice->mac.begin(), notice->mac.end(), owed.area.mac);
    owed.option_length = static_cast<u32>(std::min<std::size_t>(notice->option.size(), kAdhocMatchingOptionMax));
    std::copy_n(notice->option.begin(), owed.option_length, owed.area.option);
    owed.args[0] = static_cast<u32>(notice->context);
    owed.args[1] = static_cast<u32>(notice->event);
    owed.args[3] = owed.option_length;
    air().owed.push_back(owed);
  }
}

void serve(Runtime& runtime, AllegrexContext& ctx, const AdhocCallEntry& call);

// While every thread waits, the owed control handlers do not wait for the next wireless call
// (a thread that sleeps until its control state changes makes none): each is raised as an
// interrupt, which runs on the thread that wakes next before that thread goes on. The game's
// handlers only note the event.
void raise_owed_ctl_handlers() {
  std::deque<OwedCallback>& owed = air().owed;
  for (auto it = owed.begin(); it != owed.end();) {
    if (!it->control) {
      ++it;
      continue;
    }
    InterruptRequest request;
    request.handler = it->function;
    std::copy_n(it->args, 3, request.arguments);
    request.continuation = [](Runtime&, AllegrexContext&) {
      if (AdhocService* service = adhoc_service()) service->callbacks += 1;
    };
    kernel().pending_interrupts.push_back(std::move(request));
    it = owed.erase(it);
  }
}

// Runs the oldest owed callback on the calling thread; the call itself is served when it
// returns. False when none is owed or no thread can take one.
bool run_owed_callback(Runtime& runtime, AllegrexContext& ctx, const AdhocCallEntry& call) {
  if (air().owed.empty() || kernel().current_uid == -1 || !kernel().interrupt_frames.empty()) return false;
  OwedCallback owed = air().owed.front();
  air().owed.pop_front();
  const u32 caller_sp = ctx.gpr(AllegrexContext::kSp);
  if (owed.with_area) {
    const u32 area = (caller_sp - sizeof(AdhocMatchingEventArea)) & ~u32{15};
    write_guest(runtime, area, std::span(reinterpret_cast<const u8*>(&owed.area), sizeof owed.area));
    owed.args[2] = area;
    owed.args[4] = owed.option_length != 0 ? area + offsetof(AdhocMatchingEventArea, option) : 0;
    ctx.gpr(AllegrexContext::kSp) = area;
  }
  adhoc_service()->callbacks += 1;
  const u32 args[4] = {owed.args[0], owed.args[1], owed.args[2], owed.args[3]};
  call_guest(runtime, ctx, owed.function, args,
             [caller_sp, &call](Runtime& r, AllegrexContext& c, u32) {
               c.gpr(AllegrexContext::kSp) = caller_sp;
               if (!r.stopped() && adhoc_service() != nullptr) serve(r, c, call);
             });
  ctx.gpr(AllegrexContext::kT0) = owed.args[4];
  return true;
}

void serve(Runtime& runtime, AllegrexContext& ctx, const AdhocCallEntry& call) {
  AdhocService& service = *adhoc_service();
  pump_air(service);
  collect_callbacks(service);
  if (run_owed_callback(runtime, ctx, call)) return;
  service.calls += 1;
  ctx.v0() = call.serve(service, runtime, ctx);
}

bool answer(Runtime& runtime, AllegrexContext& ctx, const NetCallEntry& row) {
  if (adhoc_service() != nullptr) {
    if (const AdhocCallEntry* call = find_call(row.name)) {
      serve(runtime, ctx, *call);
      return true;
    }
  }
  const auto& previous = air().previous_hooks.answer;
  return previous && previous(runtime, ctx, row);
}

// The clock moves on as far as the stations this one plays with allow; with no room left at
// all it waits on the air until they catch up or fall silent.
u64 hold_back(u64 now, u64 moment) {
  AdhocService* service = adhoc_service();
  if (service == nullptr) return moment;
  const u64 began = wall_milliseconds(*service);
  u64 allowed = moment;
  for (;;) {
    service->station->advance(now, wall_milliseconds(*service));
    const std::optional<u64> limit = service->station->time_limit();
    if (!limit) break;
    if (*limit > now) {
      allowed = std::min(moment, *limit);
      break;
    }
    service->station->announce();
    service->station->link().wait(1);
  }
  service->held_back_ms += wall_milliseconds(*service) - began;
  collect_callbacks(*service);
  raise_owed_ctl_handlers();
  // The clock stops at the next control event, so that its handlers run when it falls due
  // rather than after the waits it would have jumped over.
  if (const std::optional<u64> due = service->station->next_ctl_event(); due && *due > now) {
    allowed = std::min(allowed, *due);
  }
  return allowed;
}

}  // namespace

AdhocService* adhoc_service() { return air().service.get(); }

u64 wall_milliseconds(const AdhocService& service) {
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - service.started)
                              .count()) +
         1;
}

void pump_air(AdhocService& service) { service.station->advance(virtual_time(), wall_milliseconds(service)); }

void install_adhoc(Runtime& runtime) {
  const std::optional<AirConfig> config = read_air_config();
  if (!config) return;
  std::unique_ptr<AirLink> link = open_loopback_link(config->base_port, config->station);
  if (!link) {
    std::printf("[adhoc] station %u could not open its port; the air stays off\n", config->station);
    return;
  }
  start_adhoc(runtime, *config, std::move(link));
}

void start_adhoc(Runtime&, const AirConfig& config, std::unique_ptr<AirLink> link) {
  reset_adhoc();
  auto service = std::make_unique<AdhocService>();
  service->station = std::make_unique<AdhocStation>(config, std::move(link));
  service->matching = std::make_unique<AdhocMatching>(*service->station);
  service->config = config;
  air().service = std::move(service);
  system_state().station = config.station;
  system_state().wlan_on = true;
  air().previous_hooks = net_answer_hooks();
  NetAnswerHooks hooks = air().previous_hooks;
  hooks.answer = answer;
  set_net_answer_hooks(std::move(hooks));
  set_idle_advance_hook(hold_back);
  std::printf("[adhoc] station %u on ports %u-%u\n", config.station, config.base_port,
              config.base_port + kAirStations - 1);
}

void reset_adhoc() {
  if (air().service == nullptr) return;
  set_idle_advance_hook({});
  set_net_answer_hooks(air().previous_hooks);
  air() = AirService{};
  system_state().wlan_on = false;
  system_state().station = 0;
}

bool adhoc_on() { return adhoc_service() != nullptr; }

std::string adhoc_statistics_text() {
  const AdhocService* service = adhoc_service();
  if (service == nullptr) return "Ad hoc: off\n";
  const AirCounters& c = service->station->counters();
  const AirConfig& config = service->config;
  return "Ad hoc: station " + std::to_string(config.station) + " on port " +
         std::to_string(config.base_port + config.station) + ", " + std::to_string(service->calls) + " calls, " +
         std::to_string(service->callbacks) + " callbacks, " + std::to_string(c.sent) + " datagrams sent (" +
         std::to_string(c.lost) + " lost, " + std::to_string(c.resent) + " resends), " + std::to_string(c.received) +
         " received, " + std::to_string(c.malformed) + " malformed, " + std::to_string(c.foreign) + " foreign, " +
         std::to_string(service->held_back_ms) + " ms held back\n";
}

void print_adhoc_statistics() { std::fputs(adhoc_statistics_text().c_str(), stdout); }

}  // namespace talvok
