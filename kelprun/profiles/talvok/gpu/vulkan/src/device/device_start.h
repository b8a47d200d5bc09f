#pragma once

namespace talvok::platform {
class HostWindow;
}

namespace talvok {

// The instance, the window's surface (with a window), the device with its queue and command
// pool, the presenter (with a window) and the native path. False after the failing step's line.
bool create_vulkan_device(platform::HostWindow* window);
// Destroys whatever exists, in the reverse order; waits for the device first.
void destroy_vulkan_device();

}  // namespace talvok
