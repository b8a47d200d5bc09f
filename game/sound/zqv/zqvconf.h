// The zqv configuration commands: short command texts carried by sound data that set the
// message flags, output mode, master and category levels and ranges, global registers and
// the SAS effect, or stop sounds.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The command-name table, sorted at library start; 1 when it was made.
int zqvConfTableInit(void);
void zqvConfTableTerm(void);
// Runs the command up to the first ";" or line feed: 1 when it ran, was empty or has no
// effect, 0 for an unknown name.
int zqvConfCommand(const char* text);
// Runs every line of a resource's configuration entry.
int zqvConfRunResource(int resource, int entry);
// Runs the configuration entry of that name (resource -1: every open resource in order).
int zqvConfRunName(int resource, const char* name);
int zqvConfRunNameFormat(int resource, const char* format, ...) __attribute__((format(printf, 2, 3)));
void zqvConfEcho(const char* text);

SDK_EXTERN_C_END
