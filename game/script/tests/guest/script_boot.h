// The start of the booted script programs: the heaps on 4 MiB, the pads, the task ring, the
// script machine, the disc's packs and the resource cache, and the common pack (where the
// tests put their scripts) loaded.
#pragma once

void ScriptBootStart(void);
