#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "talvok/merge/merge_config.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

class DiscFiles;

// The bytes the merge adds to sector.lst: 136 per added pack while the merge is on.
u32 sector_list_growth();

// Whether the file calls rewrite reads of this file: the merge is on with packs and the path
// is sector.lst (the whole name or its last component).
bool merge_rewrites_sector_list(std::string_view path);

// Rewrites the bytes of the sector.lst just read (from its start) in place: builds the
// changed disc packs (first read only) from `disc`, points their entries at the merge's
// sector windows and appends the added packs from `first_added` (the disc file's own size) on.
void merge_sector_list(kelprun::Runtime& runtime, DiscFiles& disc, std::span<u8> bytes, u32 first_added);

// A block read of `count` sectors from `first`, served from the first pack whose window holds
// `first` (zeros past its bytes); false when none does and the disc serves the read.
bool read_merged_sectors(u32 first, u32 count, std::span<u8> out);

// The data files of the packs of that character ("chr/<id>/" in the path).
std::vector<std::string> merge_files_for_character(std::string_view id);

}  // namespace talvok
