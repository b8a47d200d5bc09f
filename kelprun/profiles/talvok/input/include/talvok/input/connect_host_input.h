#pragma once

namespace talvok {

// Lets the controller calls read the host's keyboard and controller: host buttons, the host
// stick and the macros of each device, and whether the host window is open.
void connect_host_input();

// Every record of the host's input back to its start: keyboard and key table, bindings,
// the host controller (unconfigured), local and menu pads, the window's hooks.
void reset_host_input();

}  // namespace talvok
