#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// .ttd texture sets: named GIM, TIM2 or BMP images one after another.
namespace talvok::asset_writer {

struct TtdEntry {
  std::string name;                // at most 31 characters
  std::vector<kelprun::u8> image;  // empty: an empty entry
};

std::vector<kelprun::u8> write_ttd(const std::vector<TtdEntry>& entries);

}  // namespace talvok::asset_writer
