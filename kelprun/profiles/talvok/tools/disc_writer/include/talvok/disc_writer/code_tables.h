#pragma once
#include <string>

namespace talvok::disc_writer {

// The game's two code tables as the host's iconv (EUC-JISX0213) reads every JIS code: 65536
// little-endian 16-bit entries each. jis2ucs.bin is indexed by the 16-bit JIS code (single
// bytes by their value, double-byte ((row + 32) << 8) | (cell + 32), plane 2 with bit 15) and
// holds 0 where iconv gives no character, two code points or one above U+FFFF.
// ucs2jis.bin is its reverse: the lowest JIS code of each UCS-2 value.
std::string jis_to_ucs_table();
std::string ucs_to_jis_table();

}  // namespace talvok::disc_writer
