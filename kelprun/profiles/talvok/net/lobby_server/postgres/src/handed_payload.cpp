/*
 * Turns a datagram into the text one server hands another, and back. The reader checks the whole
 * head before it assigns out, so a refused payload leaves out untouched.
 */
#include "handed_payload.h"

#include "kelprun/saturating_numbers.h"

namespace talvok {

std::string handed_payload(const OutDatagram& datagram) {
  return std::to_string(datagram.to.address) + " " + std::to_string(datagram.to.port) + "\n" + datagram.bytes;
}

bool read_handed_payload(std::string_view payload, OutDatagram& out) {
  const std::size_t space = payload.find(' ');
  const std::size_t line = payload.find('\n');
  if (space == 0 || space == std::string_view::npos || line == std::string_view::npos || space > line) return false;
  const std::string_view address = payload.substr(0, space);
  const std::string_view port_text = payload.substr(space + 1, line - space - 1);
  // Ten digits are enough for any 32-bit address, and stoll cannot overflow on so few.
  if (address.find_first_not_of("0123456789") != std::string_view::npos || address.size() > 10) return false;
  if (port_text.empty() || port_text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const long long number = std::stoll(std::string(address));
  const int port = kelprun::read_decimal(port_text);
  if (number > 0xFFFFFFFFll || port <= 0 || port > 65535) return false;
  // From "16 7000\nhi" come address 16, port 7000 and the bytes hi; later line feeds stay in the
  // bytes.
  out = OutDatagram{{static_cast<kelprun::u32>(number), static_cast<kelprun::u16>(port)}, std::string(payload.substr(line + 1))};
  return true;
}

}  // namespace talvok
