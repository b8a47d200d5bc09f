#pragma once
#include <ostream>

#include "kelprun/runtime.h"
#include "kelprun/types.h"

// One guest test program: its two builds and the code generated from the PSP build.
struct RecompiledGuestProgram {
  const char* name;
  const char* psp_elf;
  const char* linux_elf;
  void (*register_code)(kelprun::Runtime&);
  kelprun::u32 result_address;
  const char* expected_digest;
};

inline void PrintTo(const RecompiledGuestProgram& program, std::ostream* out) { *out << program.name; }
