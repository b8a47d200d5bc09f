// A record at a fixed guest address: its object goes into the section the executable's link
// places at the address of the guest address map (guest_address_map.csv). Test programs link
// the same objects unpinned.
#pragma once

#define GAME_PIN(name) __attribute__((section(".bss.pin." #name)))

// A function at a fixed guest address (its row in the guest address map): the executable's
// link places it there and the code around it; never inlined nor analysed across calls, so
// that every call reaches it and callers assume nothing of what the host may change there.
// Test programs place the section with the rest of their code.
#define GAME_CODE_PIN(name) __attribute__((section(".pinned_text." #name), noinline, noipa))
