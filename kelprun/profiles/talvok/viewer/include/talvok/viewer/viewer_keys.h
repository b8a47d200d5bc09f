#pragma once
#include "kelprun/types.h"

// The viewer's key table, handled once a frame while the viewer battle is active.
namespace talvok {

// Scripted at this frame, or the rising edge of the host's key (kept in viewer_key_state).
bool viewer_key_pressed(kelprun::u32 key);
// Every key of the table, in the table's order.
void handle_viewer_keys();

}  // namespace talvok
