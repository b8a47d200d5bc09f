// Running commands: the dispatch through the command table, shared by thread turns, hooks
// and events.
#pragma once

#include <stdint.h>

#include "script/seq_records.h"

// Runs code from `pc` on `thread`'s registers until a handler returns null; the addresses
// are not kept. `cache_sync` writes back and invalidates the data cache around each command.
void SeqRunCode(SeqContext* context, SeqThread* thread, uint32_t* pc, bool cache_sync);
// Thread `index`'s turn from its pc, on its alternate program base when it has one; 0 when
// the thread ended (pc 0).
int SeqRunTurn(SeqContext* context, uint32_t index);
