#pragma once
#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// The devices local players use: pads 1-4 (slots 0-3) and the keyboard (4).
namespace talvok {

void reset_local_devices();
// A device's buttons and stick this frame; false when it gives nothing.
bool device_input(int device, kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);
// The pad's state when device_input found it this frame (for its macros).
bool local_pad_found(int pad, XInputGamepad& out);
// The XInput buttons of pads 1-4 newly pressed since the previous call (the left stick
// past 16000 as the d-pad); `changed` when a pad came or went.
kelprun::u32 poll_local_pads(bool& changed);
// Whether poll_local_pads last saw pad 1-4 (0-3); false for any other number.
bool local_pad_connected(int pad);
// The next poll_local_pads looks for every pad at once.
void reset_local_pad_rescan();
// The device this machine plays an online match with.
int netplay_local_device(kelprun::u32 flags);

}  // namespace talvok
