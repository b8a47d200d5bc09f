#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "talvok/merge/merge_config.h"

namespace talvok {

// The pack with the patches and pictures applied to its members: touched members unpacked,
// changed and packed again (stored raw when packing would not shorten them), every member
// laid out anew at a multiple of 16 in table order, the total size and a checksum that is
// never 0 written. Nothing, with the reason, when the pack or a change does not fit; when
// `failed_section` is given it gets the section of the change that did not fit (empty when the
// pack itself is at fault).
std::optional<std::vector<u8>> rebuild_pack(std::span<const u8> pack,
                                            const std::vector<MergePatch>& patches,
                                            const std::vector<MergePicture>& pictures,
                                            std::string& message, std::string* failed_section = nullptr);

}  // namespace talvok
