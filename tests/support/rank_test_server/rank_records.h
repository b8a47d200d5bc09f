#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ranking server's side of the client's binary records: little-endian u16 tag and u16
// length in words, the long form from 262,140 value bytes, padding bytes holding their count.
namespace rank_server {

using Bytes = std::vector<std::uint8_t>;

struct Record {
  std::uint16_t tag;
  Bytes value;  // the record's data, padding included
};

// Writes records into a body: the start marker, the records, the end marker and the filler
// to 8 bytes.
class BodyWriter {
 public:
  BodyWriter();
  BodyWriter& marker(std::uint16_t tag);
  BodyWriter& integer(std::uint16_t tag, std::int32_t value);
  BodyWriter& integer64(std::uint16_t tag, std::int64_t value);
  BodyWriter& text(std::uint16_t tag, std::string_view text);
  BodyWriter& bytes(std::uint16_t tag, const Bytes& value);
  BodyWriter& date(std::uint16_t tag, int year, int month, int day, int hour, int minute, int second);
  Bytes finish();

 private:
  Bytes body_;
};

// The records of a body from its start marker to its end marker; empty when the body is not
// well formed (a record past the end, a length of 0, no markers, a filler that is not 04s).
std::optional<std::vector<Record>> read_body(const Bytes& body);

// A text record's value without its terminator and padding; empty when it does not end in a
// zero inside the record.
std::optional<std::string> text_of(const Record& record);
std::optional<std::int32_t> integer_of(const Record& record);
std::optional<std::int64_t> integer64_of(const Record& record);

// Blowfish in ECB over whole 8-byte blocks with big-endian halves, in place.
void encipher(std::string_view key, Bytes& data);
void decipher(std::string_view key, Bytes& data);

std::string base64(std::string_view data);
std::string to_hex(const Bytes& bytes);
Bytes md5(std::string_view data);

}  // namespace rank_server
