#include "memory/guest_faults.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

#include "memory/ram_write_map.h"

namespace kelprun {
namespace {

struct FaultLanding {
  sigjmp_buf jump;
  GuestMemory* memory;
  volatile u32 guest_address;
  FaultLanding* outer;
};

thread_local FaultLanding* t_landing = nullptr;
struct sigaction g_previous_action;

void pass_on(int signal, siginfo_t* info, void* context) {
  if ((g_previous_action.sa_flags & SA_SIGINFO) != 0 && g_previous_action.sa_sigaction != nullptr) {
    g_previous_action.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous_action.sa_handler != SIG_DFL && g_previous_action.sa_handler != SIG_IGN) {
    g_previous_action.sa_handler(signal);
    return;
  }
  // The default action: the faulting instruction runs again and the process ends as it would
  // have without this handler.
  std::signal(signal, SIG_DFL);
}

void on_fault(int signal, siginfo_t* info, void* context) {
  // A write to a page a RAM write map watches, from any thread: the page is writable now.
  if (RamWriteMap::take_fault(info->si_addr)) return;
  FaultLanding* landing = t_landing;
  u32 guest_address = 0;
  if (landing == nullptr || !landing->memory->reserved_address(info->si_addr, guest_address)) {
    return pass_on(signal, info, context);
  }
  if (landing->memory->take_guard_fault(guest_address)) return;
  landing->guest_address = guest_address;
  siglongjmp(landing->jump, 1);
}

}  // namespace

void install_guest_fault_handler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    // SA_NODEFER: the landing is reached by a jump out of the handler, which leaves the
    // signal mask alone, so the signal must not be blocked while the handler runs.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previous_action);
  });
}

namespace {

// Puts the outer landing back on every way out of the body, exceptions included.
struct LandingScope {
  explicit LandingScope(FaultLanding& landing) : landing(landing) { t_landing = &landing; }
  ~LandingScope() { t_landing = landing.outer; }
  FaultLanding& landing;
};

}  // namespace

std::optional<u32> run_with_fault_landing(GuestMemory& memory, void (*body)(void*), void* data) {
  if (memory.guest_base() == nullptr) {
    body(data);
    return std::nullopt;
  }
  install_guest_fault_handler();
  FaultLanding landing;
  landing.memory = &memory;
  landing.guest_address = 0;
  landing.outer = t_landing;
  const LandingScope scope(landing);
  if (sigsetjmp(landing.jump, 0) != 0) return landing.guest_address;
  body(data);
  return std::nullopt;
}

}  // namespace kelprun
