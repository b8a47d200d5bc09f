// The menu item slot program (menu_item.sq) as the slot of 2D script instances holds it: a
// plain script task over a copy of its bytes, with a resource entry that gives the program's
// size as the resource cache would.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"

extern "C" {
extern const unsigned char seq_menu_item[];
extern const unsigned seq_menu_item_size;
extern const unsigned seq_menu_item_at_item;
extern const unsigned seq_menu_item_at_on_kill;
extern const unsigned seq_menu_item_at_count;
}

constexpr uint32_t kMenuItemBytes = 1024;  // room for the program's copy

// The task over `copy` (kMenuItemBytes), `entry` its resource; null when it cannot start.
void* MenuItemTask(uint8_t* copy, ResEntry* entry);
// Ends the task (its program freed) unless it is gone already.
void MenuItemTaskEnd(void* task);
