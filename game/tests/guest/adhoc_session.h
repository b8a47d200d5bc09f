// The booted ad hoc programs' wireless session: set up as the scripts set one up, and the text
// the connection-lost dialog showed.
#pragma once

#include <stdint.h>

enum AdhocShownText : uint32_t { kShownOther = 0, kShownLost = 1, kShownSwitch = 2, kShownDiffers = 3 };

// Tasks, dialogs, their texts' code table and the frame's drawing ready (the lost dialog runs
// frames); wireless mode with the one-to-one link.
void adhoc_session_start(void);
// Which dialog text the last message dialog showed.
AdhocShownText adhoc_shown_text(void);
