// The conversions against the host's iconv: random Shift JIS texts of both planes with bad
// leads and trails (SHIFT_JISX0213), and UTF-16 texts with lone surrogates (UTF-16LE), each
// character compared as far as iconv reads the text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <random>

#include "text_guest.h"

namespace text_test {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole conversion of the bytes (flushed), or nothing when iconv refuses them.
  std::optional<std::string> convert(const std::string& bytes) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(64, '\0');
    char* in_at = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    if (in_left != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// One character as iconv reads it: its code point and UTF-8 bytes.
struct Reference {
  std::vector<u32> codes;
  std::string utf8;
};

bool sjis_single(u8 b) { return b < 0x80 || (b >= 0xA0 && b <= 0xDF) || b >= 0xFD; }

class SjisReference {
 public:
  SjisReference() : to32_("UTF-32LE", "SHIFT_JISX0213"), to8_("UTF-8", "SHIFT_JISX0213") {}
  bool ok() const { return to32_.ok() && to8_.ok(); }

  // The characters before the first that iconv cannot give as one code point up to U+FFFF.
  // The game's table follows EUC-JISX0213, whose single bytes 0x5C and 0x7E are ASCII where
  // SHIFT_JISX0213 reads a yen sign and an overline.
  Reference read(const std::string& text) {
    Reference out;
    for (std::size_t at = 0; at < text.size();) {
      const u8 b = static_cast<u8>(text[at]);
      const std::size_t length = sjis_single(b) ? 1 : 2;
      if (at + length > text.size()) break;
      const std::string bytes = text.substr(at, length);
      if (length == 1 && (b == 0x5C || b == 0x7E)) {
        out.codes.push_back(b);
        out.utf8 += static_cast<char>(b);
        at += 1;
        continue;
      }
      const auto wide = to32_.convert(bytes);
      const auto utf8 = to8_.convert(bytes);
      if (!wide || !utf8 || wide->size() != 4) break;
      u32 code = 0;
      std::memcpy(&code, wide->data(), 4);
      if (code == 0 || code > 0xFFFF) break;
      out.codes.push_back(code);
      out.utf8 += *utf8;
      at += length;
    }
    return out;
  }

 private:
  Iconv to32_;
  Iconv to8_;
};

std::string random_sjis(std::mt19937& rng) {
  auto pick = [&](u32 low, u32 high) { return static_cast<char>(std::uniform_int_distribution<u32>(low, high)(rng)); };
  auto good_trail = [&] {
    char t = pick(0x40, 0xFB);
    return t == '\x7F' ? '\xFC' : t;
  };
  auto plane1_lead = [&] {
    const char lead = pick(0x81, 0xAF);  // 0x81-0x9F and 0xE0-0xEF
    return lead >= '\xA0' ? static_cast<char>(lead + 0x40) : lead;
  };
  static const char kBadLeads[] = {'\x80', '\xFD', '\xFE', '\xFF'};
  static const char kBadTrails[] = {'\x01', '\x20', '\x3F', '\x7F', '\xFD', '\xFE', '\xFF'};
  std::string text;
  const u32 chars = std::uniform_int_distribution<u32>(1, 16)(rng);
  for (u32 i = 0; i < chars; ++i) {
    const u32 kind = std::uniform_int_distribution<u32>(0, 99)(rng);
    if (kind < 5) {
      text += pick(0x20, 0x7E);
    } else if (kind < 10) {
      text += pick(0xA1, 0xDF);
    } else if (kind < 60) {
      text += {plane1_lead(), good_trail()};
    } else if (kind < 92) {
      text += {pick(0xF0, 0xFC), good_trail()};
    } else if (kind < 95) {
      text += {kBadLeads[rng() % 4], good_trail()};
    } else {
      text += {plane1_lead(), kBadTrails[rng() % 7]};
    }
  }
  return text;
}

std::string ucs2_bytes(const std::vector<u32>& codes) {
  std::string bytes;
  for (const u32 code : codes) bytes += {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  return bytes;
}

TEST(CodeConversions, RandomShiftJisTextsReadAsIconvReadsThem) {
  SjisReference reference;
  ASSERT_TRUE(reference.ok()) << "iconv has no SHIFT_JISX0213";
  TextGuest guest;
  std::mt19937 rng(20261228);
  int compared_chars = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string text = random_sjis(rng);
    const Reference want = reference.read(text);
    compared_chars += static_cast<int>(want.codes.size());
    const Converted utf8 = guest.sjis_to_utf8(text, 256);
    ASSERT_EQ(utf8.result, want.codes.size()) << testing::PrintToString(text);
    ASSERT_EQ(utf8.bytes, want.utf8) << testing::PrintToString(text);
    ASSERT_TRUE(utf8.terminated && utf8.within);
    // UCS-2 output ends at the first single byte: the double-byte characters before it.
    std::vector<u32> double_bytes;
    for (std::size_t at = 0, c = 0; c < want.codes.size(); ++c) {
      if (sjis_single(static_cast<u8>(text[at]))) break;
      double_bytes.push_back(want.codes[c]);
      at += 2;
    }
    const Converted ucs2 = guest.sjis_to_ucs2(text);
    const std::string expected = ucs2_bytes(double_bytes);
    ASSERT_GE(ucs2.bytes.size(), expected.size()) << testing::PrintToString(text);
    ASSERT_EQ(ucs2.bytes.substr(0, expected.size()), expected) << testing::PrintToString(text);
    ASSERT_TRUE(ucs2.within);
  }
  // Most texts are read several characters deep.
  EXPECT_GT(compared_chars, 300000);
}

TEST(CodeConversions, RandomUtf16TextsInEverySizeReadAsIconvReadsThem) {
  Iconv to8("UTF-8", "UTF-16LE");
  ASSERT_TRUE(to8.ok());
  TextGuest guest(false);
  std::mt19937 rng(7);
  auto unit = [&](u32 low, u32 high) { return static_cast<u16>(std::uniform_int_distribution<u32>(low, high)(rng)); };
  for (int i = 0; i < 20000; ++i) {
    std::vector<u16> text;
    const u32 chars = std::uniform_int_distribution<u32>(0, 6)(rng);
    for (u32 c = 0; c < chars; ++c) {
      switch (rng() % 6) {
        case 0: text.push_back(unit(1, 0x7F)); break;
        case 1: text.push_back(unit(0x80, 0x7FF)); break;
        case 2: text.push_back(rng() % 2 ? unit(0x800, 0xD7FF) : unit(0xE000, 0xFFFF)); break;
        case 3: text.insert(text.end(), {unit(0xD800, 0xDBFF), unit(0xDC00, 0xDFFF)}); break;
        case 4: text.push_back(unit(0xD800, 0xDBFF)); break;
        default: text.push_back(rng() % 4 ? unit(1, 0x7F) : unit(0xDC00, 0xDFFF)); break;
      }
    }
    text.push_back(0);
    const u32 size = static_cast<u32>(rng() % 13);
    // The characters iconv reads before a lone surrogate, as many as fit with the terminator.
    std::string want;
    u32 count = 0;
    for (std::size_t at = 0; text[at] != 0;) {
      const std::size_t length = text[at] >= 0xD800 && text[at] < 0xDC00 ? 2 : 1;
      std::string bytes;
      for (std::size_t k = 0; k < length; ++k) {
        bytes += {static_cast<char>(text[at + k] & 0xFF), static_cast<char>(text[at + k] >> 8)};
      }
      const auto utf8 = to8.convert(bytes);
      if (!utf8 || want.size() + utf8->size() + 1 > size) break;
      want += *utf8;
      ++count;
      at += length;
    }
    const Converted out = guest.utf16_to_utf8(text, size);
    ASSERT_EQ(out.result, count) << i;
    ASSERT_EQ(out.bytes, want) << i;
    ASSERT_EQ(out.terminated, size > 0) << i;
    ASSERT_TRUE(out.within) << i;
  }
}

}  // namespace
}  // namespace text_test
