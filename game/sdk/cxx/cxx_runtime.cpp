// The C++ run-time support the compiler expects: new and delete on the installed heap, the
// pure-virtual trap and the registration of static destructors (a module never runs them).
#include "sdk/fatal.h"
#include "sdk/heap_hooks.h"

void* operator new(size_t size) { return sdk_heap_allocate(size); }
void* operator new[](size_t size) { return sdk_heap_allocate(size); }
void operator delete(void* block) noexcept { sdk_heap_release(block); }
void operator delete[](void* block) noexcept { sdk_heap_release(block); }
void operator delete(void* block, size_t) noexcept { sdk_heap_release(block); }
void operator delete[](void* block, size_t) noexcept { sdk_heap_release(block); }

extern "C" {

void __cxa_pure_virtual() { sdk_fatal(); }

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

}  // extern "C"
