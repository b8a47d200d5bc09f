// The Vulkan tests' sanitizer suppressions, scoped to the libraries of mesa's software device.
// The driver (and the LLVM it compiles shaders with) keeps allocations for the life of the
// process and frees some at exit after the leak check ran; the loader keeps its list of
// drivers and layers. Their own threads run uninstrumented code, which ThreadSanitizer cannot
// follow. None of this is the renderer's: every object it makes is destroyed by vulkan_stop,
// which the tests check through the validation layer.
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
         "race:libLLVM-15.so\n";
}
}
