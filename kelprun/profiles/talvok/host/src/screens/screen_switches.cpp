/*
 * Reads the five TALVOK_NETPLAY_ environment settings together on the first call that asks for
 * them and hands out that stored copy from then on, so a later change of the environment goes
 * unseen until the slot is reset.
 */
#include <optional>

#include "kelprun/env.h"
#include "talvok/host/direct_netplay.h"

namespace talvok {
namespace {

std::optional<ScreenSwitches>& switches_slot() {
  static std::optional<ScreenSwitches> slot;
  return slot;
}

ScreenSwitches read_screen_switches() {
  ScreenSwitches s;
  s.netplay_role = kelprun::env_text("TALVOK_NETPLAY_ROLE");
  s.netplay_host = kelprun::env_text("TALVOK_NETPLAY_HOST");
  s.netplay_port = kelprun::env_text("TALVOK_NETPLAY_PORT");
  s.netplay_delay = kelprun::env_text("TALVOK_NETPLAY_DELAY");
  s.netplay_timeout_ms = kelprun::env_text("TALVOK_NETPLAY_TIMEOUT_MS");
  return s;
}

}  // namespace

const ScreenSwitches& screen_switches() {
  std::optional<ScreenSwitches>& slot = switches_slot();
  if (!slot) slot = read_screen_switches();
  return *slot;
}

// References handed out earlier point into the slot and must not be used after this.
void reset_screen_switches() { switches_slot().reset(); }

const std::string& netplay_role() { return screen_switches().netplay_role; }

}  // namespace talvok
