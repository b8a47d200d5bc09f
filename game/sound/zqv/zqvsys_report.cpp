// The host-installed allocator, free and print functions, the message flags, the reporter
// and the library's allocation through them.
#include <stdarg.h>

#include "sdk/format.h"
#include "sdk/memory.h"
#include "sdk/string.h"
#include "sdk/system_memory.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Holds the host's allocate, free and print functions and sends the library's memory and messages
// through them. The ZQV_ERROR, ZQV_WARNING and ZQV_INFO macros test the message flags before they
// call zqvError or zqvPrint, which do not test them again. Allocation failures are reported the
// same way.
constexpr char kSource[] = "zqvsys.cpp";
constexpr int kLineBytes = 1024;  // a composed message: at most 1023 characters

// The C library's stand-ins until the host installs its own.
void* default_alloc(uint32_t size) { return memalign(16, size); }
void default_free(void* block) { free(block); }
void default_print(const char* text) { sceKernelPrintf("%s", text); }

ZqvAllocFunc alloc_function = default_alloc;
ZqvFreeFunc free_function = default_free;
ZqvPrintFunc print_function = default_print;
uint32_t message_flags = kZqvMsgError | kZqvMsgWarning | kZqvMsgInfo;
uint32_t total_allocated = 0;

const char* base_name(const char* source) {
  const char* name = source;
  for (const char* p = source; *p != 0; ++p)
    if (*p == '/') name = p + 1;
  return name;
}

}  // namespace

extern "C" {

// A null function makes later allocations fail with a report. Blocks go back through the free
// function installed at that time, so change the pair only while no block is out.
ZqvAllocFunc zqvSetMemAllocFunc(ZqvAllocFunc function) {
  const ZqvAllocFunc previous = alloc_function;
  alloc_function = function;
  return previous;
}

ZqvFreeFunc zqvSetMemFreeFunc(ZqvFreeFunc function) {
  const ZqvFreeFunc previous = free_function;
  free_function = function;
  return previous;
}

ZqvPrintFunc zqvSetPrintFunc(ZqvPrintFunc function) {
  const ZqvPrintFunc previous = print_function;
  print_function = function;
  return previous;
}

uint32_t zqvSetDebugFlag(uint32_t flags) {
  const uint32_t previous = message_flags;
  message_flags = flags;
  return previous;
}

uint32_t zqvGetDebugFlag(void) { return message_flags; }

void zqvError(const char* prefix, const char* source, int line, const char* format, ...) {
  char composed[kLineBytes];
  // Two passes: this one puts the caller's format in as plain text, so its conversions survive for
  // vsnprintf below. The prefix and source become part of that format too and must hold no percent
  // sign.
  snprintf(composed, sizeof composed, "%s %s(%d) : %s", prefix, base_name(source), line, format);
  char text[kLineBytes];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, composed, args);
  va_end(args);
  if (print_function != nullptr) print_function(text);
}

void zqvPrint(const char* format, ...) {
  char text[kLineBytes];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (print_function != nullptr) print_function(text);
}

void* zqvMemAlloc(uint32_t size, int zero) {
  void* block = alloc_function != nullptr ? alloc_function(size) : nullptr;
  if (block == nullptr) {
    ZQV_ERROR(kSource, "can't allocate memory (%d)\n", static_cast<int>(size));
    return nullptr;
  }
  // Blocks must be 16-byte aligned, so a host allocator has to provide that; one that is not goes
  // straight back and counts as a failure.
  if ((reinterpret_cast<uintptr_t>(block) & 15) != 0) {
    ZQV_ERROR(kSource, "alignment error (%X)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)));
    if (free_function != nullptr) free_function(block);
    return nullptr;
  }
  if (zero != 0) memset(block, 0, size);
  total_allocated += size;
  return block;
}

void* zqvMemAllocArray(uint32_t count, uint32_t stride, int zero) {
  // Multiplied in 64 bits: 0x10000001 records of 32 bytes would wrap to just 32 in 32 bits. The
  // report gives -1 in place of the size.
  const uint64_t bytes = static_cast<uint64_t>(count) * stride;
  if (bytes > 0x7FFFFFFFu) {
    ZQV_ERROR(kSource, "can't allocate memory (%d)\n", -1);
    return nullptr;
  }
  return zqvMemAlloc(static_cast<uint32_t>(bytes), zero);
}

void zqvMemFree(void* block) {
  if (block != nullptr && free_function != nullptr) free_function(block);
}

// Frees do not lower this sum, so it is not the memory in use now.
uint32_t zqvMemTotal(void) { return total_allocated; }

void zqvMemClearTotal(void) { total_allocated = 0; }

}  // extern "C"
