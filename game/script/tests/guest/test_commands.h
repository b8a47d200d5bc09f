// Test commands in groups 137 and 138 of the command table, which no command family fills:
// logging, waits, ends, stacks, texts and the operand fetchers, each result through
// result_put.
#pragma once

#include "script/seq_records.h"

SDK_EXTERN_C_BEGIN

void TestCommandsInstall(void);

SDK_EXTERN_C_END
