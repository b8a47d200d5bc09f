#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
struct AllegrexContext;
}

namespace talvok {

// sceUtilityMsgDialogInitStart: 0 or a result code.
kelprun::u32 start_msg(kelprun::Runtime& runtime, kelprun::u32 request);

void msg_get_status(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void msg_update(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void msg_shutdown_start(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

// Closes the message dialog because the savedata kind started.
void close_msg_for_other_kind();

}  // namespace talvok
