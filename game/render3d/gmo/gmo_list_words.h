// The words of the list being written (GmoState's cursor and end), for the writer's files.
// A writer asks for all its room first; the word calls then assume it.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_list.h"
#include "shared/ge_commands.h"

// False, ending the list, when fewer than `words` are left or it already ended.
bool gmo_room(uint64_t words);
uint64_t gmo_words_left();

inline void gmo_put(uint32_t word) { *GmoState.cursor++ = word; }
inline void gmo_command(unsigned command, uint32_t argument) {
  gmo_put(GE_COMMAND_WORD(command, argument & 0xFFFFFFu));
}
void gmo_float_command(unsigned command, float value);
// BASE with the address's bits 24-27, then the command with bits 0-23.
void gmo_address(unsigned command, uint32_t address);
// The index command 0, then the 12 words of rows 0-3, columns 0-2.
void gmo_affine(unsigned index_command, const float* matrix);
inline uint32_t gmo_guest_address(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The padding word the skinning and morph blocks begin with.
inline constexpr uint32_t kGmoPadWord = 0xFF000000u;
