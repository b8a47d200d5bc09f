#include "talvok/system/console_identity.h"

namespace talvok {

ConsoleMac console_mac(kelprun::u8 station) { return {0x02, 0, 0, 0, 0, static_cast<kelprun::u8>(station + 1)}; }

std::string console_nickname(kelprun::u8 station) { return "Player " + std::to_string(station + 1); }

}  // namespace talvok
