// A record at a fixed guest address: its object goes into the section the executable's link
// places at the address of the guest address map (guest_address_map.csv). Test programs link
// the same objects unpinned.
#pragma once

#define GAME_PIN(name) __attribute__((section(".bss.pin." #name)))
