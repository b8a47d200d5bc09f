#pragma once
#include <string>

#include "kelprun/types.h"

// What local play reads of the controller's hooks: the frame clock, the window, the tick
// stream and rollback; and its log lines.
namespace talvok::local_context {

kelprun::u64 frame();
bool window_open();
kelprun::i64 replay_tick();
bool rollback_resimulating();
// At most `frames` frames since `then` (never: false).
bool within(kelprun::u64 then, kelprun::u64 frames);
// Writes the line and a line end to standard output at once.
void log_line(const std::string& line);

}  // namespace talvok::local_context
