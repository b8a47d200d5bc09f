/*
 * Writes and reads bodies made of tagged records, and holds the cipher, digest and text encodings
 * that go with them. BodyWriter adds each value through put_record, which pads it to whole 4-byte
 * words, and finish() closes the body. read_body walks the same layout back into records whose
 * values still carry their padding, and text_of, integer_of and integer64_of turn those values
 * into types, giving nothing when the size does not fit.
 */
#include "support/rank_test_server/rank_records.h"

#include <algorithm>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

namespace rank_server {
namespace {

constexpr std::uint16_t kStart = 0x8000, kEnd = 0x8010, kLong = 0xFFFF;
// The largest value the short form can describe: 262,136 bytes and the 4-byte header make 262,140
// bytes, or 65,535 words, the most a u16 holds.
constexpr std::size_t kShortMax = 0xFFFF * 4 - 4;

void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint32_t get16(const Bytes& in, std::size_t at) { return in[at] | static_cast<std::uint32_t>(in[at + 1]) << 8; }

void put_record(Bytes& out, std::uint16_t tag, const std::uint8_t* data, std::size_t length) {
  // Rounds up to a multiple of 4. A 10-byte value becomes 12 and gets two padding bytes of 02; a
  // 12-byte value gets none.
  const std::size_t padded = (length + 3) & ~std::size_t{3};
  if (length > kShortMax) {
    // The length counts the header too, here 8 bytes, and goes out as two u16 halves, low half
    // first.
    const std::uint32_t words = static_cast<std::uint32_t>((8 + padded) / 4);
    put16(out, kLong);
    put16(out, tag);
    put16(out, words);
    put16(out, words >> 16);
  } else {
    put16(out, tag);
    put16(out, static_cast<std::uint32_t>((4 + padded) / 4));
  }
  out.insert(out.end(), data, data + length);
  out.insert(out.end(), padded - length, static_cast<std::uint8_t>(padded - length));
}

void blowfish(std::string_view key, Bytes& data, int direction) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  // Each block is handled on its own. A tail shorter than 8 bytes is left as it is, so callers pad
  // before enciphering.
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) BF_ecb_encrypt(&data[at], &data[at], &schedule, direction);
}

}  // namespace

BodyWriter::BodyWriter() { marker(kStart); }

BodyWriter& BodyWriter::marker(std::uint16_t tag) {
  put_record(body_, tag, nullptr, 0);
  return *this;
}

BodyWriter& BodyWriter::integer(std::uint16_t tag, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  put_record(body_, tag, b, 4);
  return *this;
}

BodyWriter& BodyWriter::integer64(std::uint16_t tag, std::int64_t value) {
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
  put_record(body_, tag, b, 8);
  return *this;
}

BodyWriter& BodyWriter::text(std::uint16_t tag, std::string_view text) {
  Bytes b(text.begin(), text.end());
  b.push_back(0);
  put_record(body_, tag, b.data(), b.size());
  return *this;
}

BodyWriter& BodyWriter::bytes(std::uint16_t tag, const Bytes& value) {
  put_record(body_, tag, value.data(), value.size());
  return *this;
}

BodyWriter& BodyWriter::date(std::uint16_t tag, int year, int month, int day, int hour, int minute, int second) {
  // Two decimal digits go into each byte: 2026 becomes 0x20 0x26, and 14:05:09 becomes 0x14 0x05
  // 0x09. The seven bytes then get one padding byte of 01.
  const auto bcd = [](int v) { return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10)); };
  const std::uint8_t b[7] = {bcd(year / 100), bcd(year % 100), bcd(month), bcd(day), bcd(hour), bcd(minute),
                             bcd(second)};
  put_record(body_, tag, b, 7);
  return *this;
}

// Call it once: the end marker goes into body_ itself, so a second call would add another.
Bytes BodyWriter::finish() {
  marker(kEnd);
  Bytes body = body_;
  // Records are whole words, so the size is off by 4 or not at all. Two markers alone make 8 bytes
  // and need no filler; a third makes 12 and gets four 04s.
  if (body.size() % 8 != 0) body.insert(body.end(), 4, 4);
  return body;
}

std::optional<std::vector<Record>> read_body(const Bytes& body) {
  std::vector<Record> records;
  std::size_t at = 0;
  bool started = false;
  while (at + 4 <= body.size()) {
    std::uint16_t tag = static_cast<std::uint16_t>(get16(body, at));
    std::size_t words = get16(body, at + 2), header = 4;
    if (tag == kLong) {
      if (at + 8 > body.size()) return std::nullopt;
      tag = static_cast<std::uint16_t>(get16(body, at + 2));
      words = get16(body, at + 4) | get16(body, at + 6) << 16;
      header = 8;
    }
    // A length shorter than its own header would give a reversed range, and a length of 0 would
    // keep the loop from advancing.
    if (words * 4 < header || at + words * 4 > body.size()) return std::nullopt;
    const Record record{tag, Bytes(body.begin() + static_cast<long>(at + header), body.begin() + static_cast<long>(at + words * 4))};
    at += words * 4;
    if (!started) {
      // The first record must be the start marker with no value, so exactly 4 bytes have been read
      // by now.
      if (tag != kStart || at != 4) return std::nullopt;
      started = true;
      continue;
    }
    if (tag == kEnd) {
      const std::size_t rest = body.size() - at;
      // Nothing but the filler may follow the end marker. Leaving the loop without having met that
      // marker is a failure as well.
      if (body.size() % 8 != 0 || rest > 4) return std::nullopt;
      for (std::size_t i = at; i < body.size(); ++i) {
        if (body[i] != 4) return std::nullopt;
      }
      return records;
    }
    records.push_back(record);
  }
  return std::nullopt;
}

std::optional<std::string> text_of(const Record& record) {
  const auto zero = std::find(record.value.begin(), record.value.end(), 0);
  if (zero == record.value.end()) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(zero - record.value.begin());
  // The text, its terminator and the padding must fill the value exactly: "logged in" is 9 bytes,
  // 10 with the terminator, so the value must be 12.
  const std::size_t padded = (length + 1 + 3) & ~std::size_t{3};
  if (padded != record.value.size()) return std::nullopt;
  return std::string(record.value.begin(), zero);
}

std::optional<std::int32_t> integer_of(const Record& record) {
  if (record.value.size() != 4) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | record.value[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

std::optional<std::int64_t> integer64_of(const Record& record) {
  if (record.value.size() != 8) return std::nullopt;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | record.value[static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

void encipher(std::string_view key, Bytes& data) { blowfish(key, data, BF_ENCRYPT); }
void decipher(std::string_view key, Bytes& data) { blowfish(key, data, BF_DECRYPT); }

std::string base64(std::string_view data) {
  // EVP_EncodeBlock also writes a terminating zero, hence the extra byte. Its return value leaves
  // that zero out, and the resize drops it.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string to_hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

Bytes md5(std::string_view data) {
  Bytes digest(MD5_DIGEST_LENGTH);
  MD5(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
  return digest;
}

}  // namespace rank_server
