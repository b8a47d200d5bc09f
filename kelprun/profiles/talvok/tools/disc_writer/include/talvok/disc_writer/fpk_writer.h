#pragma once
#include <string>
#include <vector>

namespace talvok::disc_writer {

// One member of a .fpk pack.
struct FpkMember {
  std::string name;  // at most 36 bytes; a 36-byte name has no terminator
  std::string bytes;
  bool compress = true;  // packed with pack_lz unless that is no shorter than the bytes
};

// A pack as the game reads it: the 16-byte header (checksum, count, table offset 16, total
// size), the 48-byte entries, each member's data at a multiple of 16, zero padding to a
// multiple of 16. A member whose packed stream is not shorter than its bytes is stored raw
// (to the game, stored size = unpacked size means raw). The checksum is never 0: such a pack
// ends in one more 16-byte block whose last byte is 1.
std::string write_fpk(const std::vector<FpkMember>& members);

// One record of a .ttd picture set: the 80-byte head (byte size at 0, name of at most 31
// characters at 16) and the image as it stands (GIM, TIM2 or BMP data).
std::string image_record(const std::string& name, const std::string& image);
// A record whose picture is TIM2: "TIM2" and `body`.
std::string picture_record(const std::string& name, const std::string& body);
// An empty record: 16 bytes, size 0.
std::string empty_record();
// A .ttd picture set: the count, 12 bytes of zeros, the records.
std::string write_picture_set(const std::vector<std::string>& records);

}  // namespace talvok::disc_writer
