// The Vulkan tests' sanitizer suppressions, scoped to the libraries of mesa's software device.
// The driver (and the LLVM it compiles shaders with) keeps allocations for the life of the
// process, reachable from its own data, and the loader keeps its list of drivers and layers;
// once the loader unloads the driver with its last instance the leak checker no longer sees
// those roots (nor names the library), so the driver and the validation layer are kept mapped
// here. The driver's own threads run uninstrumented code, which ThreadSanitizer cannot follow,
// and its window-system code goes through libxcb, whose internal locks (taken in its own
// order, and again through Xlib's hand-over of the connection) ThreadSanitizer reads as an
// inversion and a double lock.
// None of this is the renderer's: every object it makes is destroyed by vulkan_stop, which the
// tests check through the validation layer.
#include <dlfcn.h>

#include <initializer_list>

namespace {

// The loader unloads the driver with its last instance; kept mapped, the driver's allocations
// keep the stacks that the suppressions below name.
const bool driver_kept_loaded = [] {
  for (const char* library : {"libvulkan_lvp.so", "libVkLayer_khronos_validation.so"}) {
    dlopen(library, RTLD_NOW | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

extern "C" {

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libvulkan_lvp.so\n"
         "leak:libLLVM-15.so\n"
         "leak:libvulkan.so.1\n";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "called_from_lib:libvulkan_lvp.so\n"
         "called_from_lib:libLLVM-15.so\n"
         "race:libvulkan_lvp.so\n"
         "race:libLLVM-15.so\n"
         "deadlock:libxcb.so.1\n"
         "mutex:libxcb.so.1\n";
}
}
