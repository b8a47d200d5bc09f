#pragma once
#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

// Epochs of RAM writes, for snapshots that copy only what changed since they were last filled.
// They are kept only in the reserved layout of guest memory, where the host's page protection
// sees every write to RAM: of the recompiled code at any view, of host code, of other threads.
// Closing the running epoch answers its number (1 for the first, in which every page counts as
// written); a copy of RAM made right after the close of epoch e differs from RAM later at most
// in the pages written after it. In the checked layout nothing is kept: the calls answer 0 and
// copy nothing.
namespace kelprun {

bool keeps_ram_write_epochs(const GuestMemory& memory);
// Identifies the memory's epochs: no other memory of the process has the same (0 without).
u64 ram_write_epochs_id(const GuestMemory& memory);
u64 close_ram_write_epoch(GuestMemory& memory);
// The pages written after the close of epoch `since` (every page for 0) into a RAM-sized
// image; the number of pages.
u32 copy_ram_pages_since(const GuestMemory& memory, u8* image, u64 since);
// The same pages from the image back into RAM; made right after a close, they count as written
// in the epoch it closed. The number of pages.
u32 put_back_ram_pages_since(GuestMemory& memory, const u8* image, u64 since);

// Video memory keeps epochs the same way only where the system's asynchronous write
// protection watches all its mappings, the host's too (page protection cannot: drawing threads
// write through it). Without, the calls answer 0 and copy nothing.
bool keeps_video_write_epochs(const GuestMemory& memory);
u64 close_video_write_epoch(GuestMemory& memory);
u32 copy_video_pages_since(const GuestMemory& memory, u8* image, u64 since);
u32 put_back_video_pages_since(GuestMemory& memory, const u8* image, u64 since);

}  // namespace kelprun
