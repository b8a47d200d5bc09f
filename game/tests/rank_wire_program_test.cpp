// The ranking client's pure functions recompiled and under qemu-mipsel: the tables of the
// writers, the response check, the element reader, board names, result codes and the text
// measure, then Blowfish, MD5 and Base64 against OpenSSL on the published vectors and on
// random keys and data.
#include <gtest/gtest.h>
// The low-level Blowfish and MD5 calls serve as the reference here only.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game_rank_wire_program_program.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;
using Bytes = std::vector<u8>;
using Words = std::vector<u32>;

constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kMalformed = static_cast<u32>(-104);

struct CryptoCase {
  Bytes key, data;
  std::string text;  // Base64 of the data, or a text the decoder must refuse
  bool valid_text = true;
};

Bytes hex(const char* text) {
  Bytes out;
  for (; text[0] != '\0' && text[1] != '\0'; text += 2) out.push_back(static_cast<u8>(std::stoul(std::string(text, 2), nullptr, 16)));
  return out;
}

std::string base64(const Bytes& data) {
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// Published Blowfish vectors (key, clear text), the MD5 suite's texts, block and padding
// boundaries, random keys of every length class and random data.
std::vector<CryptoCase> crypto_cases() {
  std::vector<CryptoCase> cases;
  const char* const kVectors[][2] = {{"0000000000000000", "0000000000000000"},
                                     {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF"},
                                     {"3000000000000000", "1000000000000001"},
                                     {"0123456789ABCDEF", "1111111111111111"},
                                     {"FEDCBA9876543210", "0123456789ABCDEF"}};
  for (const auto& v : kVectors) cases.push_back({hex(v[0]), hex(v[1]), base64(hex(v[1]))});
  for (const char* text : {"", "a", "abc", "message digest", "abcdefghijklmnopqrstuvwxyz",
                           "12345678901234567890123456789012345678901234567890123456789012345678901234567890"}) {
    const Bytes data(text, text + std::strlen(text));
    cases.push_back({hex("0011223344556677"), data, base64(data)});
  }
  std::mt19937 random(86);
  auto bytes = [&random](std::size_t n) {
    Bytes out(n);
    for (auto& b : out) b = static_cast<u8>(random());
    return out;
  };
  for (const std::size_t key_length : {1u, 4u, 16u, 20u, 33u, 56u, 72u}) {
    for (const std::size_t data_length : {55u, 56u, 64u, 129u}) {
      const Bytes data = bytes(data_length);
      cases.push_back({bytes(key_length), data, base64(data)});
    }
  }
  for (const char* bad : {"QUJD!", "QQ=A", "Q", "QUJDRA==="}) cases.push_back({hex("01"), {}, bad, false});
  return cases;
}

void put_word(Bytes& out, u32 word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(word >> (8 * i)));
}

void put_padded(Bytes& out, const u8* data, std::size_t n) {
  put_word(out, static_cast<u32>(n));
  out.insert(out.end(), data, data + n);
  out.resize((out.size() + 3) & ~std::size_t{3}, 0);
}

Bytes crypto_input(const std::vector<CryptoCase>& cases) {
  Bytes input;
  put_word(input, static_cast<u32>(cases.size()));
  for (const CryptoCase& c : cases) {
    put_padded(input, c.key.data(), c.key.size());
    put_padded(input, c.data.data(), c.data.size());
    put_padded(input, reinterpret_cast<const u8*>(c.text.data()), c.text.size());
  }
  return input;
}

void put_bytes(Words& out, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    u32 word = 0;
    for (std::size_t b = 0; b < 4 && i + b < bytes.size(); ++b) word |= static_cast<u32>(bytes[i + b]) << (8 * b);
    out.push_back(word);
  }
}

// OpenSSL's answers: ECB over whole blocks (OpenSSL takes keys up to 72 bytes and the game's
// schedule uses the first 56), MD5, the decoded text.
void expect_crypto(Words& out, const CryptoCase& c) {
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(std::min<std::size_t>(c.key.size(), 56)), c.key.data());
  Bytes cipher = c.data;
  for (std::size_t at = 0; at + 8 <= cipher.size(); at += 8) BF_ecb_encrypt(&cipher[at], &cipher[at], &key, BF_ENCRYPT);
  put_bytes(out, cipher);
  out.push_back(1);
  Bytes digest(16);
  MD5(c.data.data(), c.data.size(), digest.data());
  put_bytes(out, digest);
  if (!c.valid_text) {
    out.push_back(static_cast<u32>(-1));
    return;
  }
  out.push_back(static_cast<u32>(c.data.size()));
  put_bytes(out, c.data);
}

struct Parsed {
  const char* text;
  Words calls;  // index, value offset, value length per call
  u32 answer;
};

Words fixed_words() {
  Words w;
  // Writers: a 262,136-byte value is the longest short record; from 262,137 bytes the long form.
  w.insert(w.end(), {262140, 262140, 0xFFFF2010, 0xABABABAB, 0xABABABAB});
  w.insert(w.end(), {262148, 262148, 0x2010FFFF, 0x00010001, 0x030303AB});
  w.insert(w.end(), {262148, 262148, 0x2010FFFF, 0x00010001, 0x01ABABAB});
  w.insert(w.end(), {262148, 262148, 0x2010FFFF, 0x00010001, 0xABABABAB});
  w.insert(w.end(), {12, 0x00030010, 0x56525851, 0x02020035});
  w.insert(w.end(), {32, 28, 0x00018000, 0x00020050, 1, 0x00034500, 0x89ABCDEF, 0x01234567, 0x00018010, 0x04040404});
  // The response check: whole, records before the start, no end, past the end, length 0, a
  // long length that wraps in 32 bits, a long record, a cut long header.
  w.insert(w.end(), {0, 0, kMalformed, kMalformed, kMalformed, kMalformed, 0, kMalformed});
  const Parsed parsed[] = {
      {"<ss>1</ss>", {0, 4, 1}, 0},
      {"<msg1><lang1>hi</lang1><lang2>yo</lang2></msg1>", {1, 6, 34}, 0},
      {"<gam>x</gameurl1><game>y</game>", {2, 5, 1}, 0},
      {"</ss><ss>2</x></ss>", {0, 9, 5}, 0},
      {"<ss>1</ss><msg1>a</msg1>", {0, 4, 1}, 77},
      {"<zz>9</zz><ss", {}, 0},
      {"<ss>unclosed", {}, 0},
      {"< >1</ ><ss>3</ss>", {0, 12, 1}, 0},
  };
  for (const Parsed& p : parsed) {
    w.push_back(0xFEED0000u | static_cast<u32>(std::strlen(p.text)));
    w.insert(w.end(), p.calls.begin(), p.calls.end());
    w.push_back(p.answer);
  }
  w.insert(w.end(), {0, 0, 0});
  const int boards[] = {31, 19, 44, -1, 9, 9, 10, 18, -1, 8, -1, 0, 4, -1, 4, -1, 2, 1, 5, 5, -1, -1, 3, 7, 3, -1, -1, -1};
  for (const int b : boards) w.push_back(static_cast<u32>(b));
  return w;
}

Words code_and_text_words() {
  Words w = {69102, 0, 69501, 5, 69500, 4, 69158, 2, 69013, 2, 69014, 1,
             69016, 0, 69157, 0, 69999, 1, 69002, 0, 68001, 0, 60000, 0};
  w.insert(w.end(), {3, 1, 4, 1, 14, 3, 1, 2, 0, 1, 3, 1, 2, 1, 2, 1, 0});
  return w;
}

// The token's text as the game builds it, padded and enciphered with the token key.
Bytes token(u32 saved_low, u32 now_low, u32 seconds, const std::string& password) {
  auto letter = [](u32 bits) {
    const u32 v = (bits & 0x7F) % 52;
    return static_cast<char>(v < 26 ? 'a' + v : 'A' + v - 26);
  };
  const std::string text = std::string{letter(saved_low), letter(saved_low >> 7), letter(now_low), letter(now_low >> 7)} +
                           std::to_string(seconds) + password;
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  const std::size_t padding = (8 - bytes.size() % 8) % 8;
  bytes.insert(bytes.end(), padding, static_cast<u8>(padding));
  BF_KEY key;
  BF_set_key(&key, 16, reinterpret_cast<const unsigned char*>("0123456789abcdef"));
  for (std::size_t at = 0; at < bytes.size(); at += 8) BF_ecb_encrypt(&bytes[at], &bytes[at], &key, BF_ENCRYPT);
  return bytes;
}

void put_token(Words& out, const Bytes& bytes) {
  out.push_back(static_cast<u32>(bytes.size()));
  put_bytes(out, bytes);
}

void put_password(Words& out, u32 code, const std::string& password) {
  out.insert(out.end(), {code, static_cast<u32>(password.size())});
  put_bytes(out, Bytes(password.begin(), password.end()));
  out.insert(out.end(), {0, 0});  // the clock of the run reads 0
}

// Tokens: 5 seconds, the 30-day cap, the clock gone back, 45 characters refused (nothing
// written) and 44 taken, no password yet; then the arrivals of new passwords.
Words token_words() {
  const u32 saved = 0x9ABCDEF0u;
  const std::string digits = "0123456789012345678901234567890123456789";
  Words w;
  put_token(w, token(saved, saved + 5500000u, 5, "_abc"));
  put_token(w, token(saved, static_cast<u32>(0x123456789ABCDEF0ull + 31ull * 86400 * 1000000), 2592000, "_abc"));
  w.insert(w.end(), {static_cast<u32>(-107), 0xEEEEEEEE, static_cast<u32>(-106), 0xEEEEEEEE});
  put_token(w, token(0, 9000000, 9, "_" + digits.substr(0, 38)));
  put_token(w, token(0, 0, 0, ""));
  put_password(w, 0, "_pass1");
  put_password(w, kMalformed, "_pass1");
  put_password(w, 0, "_klmno");
  put_password(w, static_cast<u32>(-101), "_klmno");
  return w;
}

void put_text(Words& out, const std::string& text) {
  out.push_back(static_cast<u32>(text.size()));
  put_bytes(out, Bytes(text.begin(), text.end()));
}

// The filled slot 3: its texts (an absent one as length 0xFFFFFFFF), the plain "http:" URL
// not kept, the encryption flags cleared for the operations not on plain HTTP; then the
// codes of a status 3, a missing and an empty "ss", a file environment that is not Base64,
// a status 9, and a text the heap refuses.
Words server_information_words() {
  Words w = {0, 2};
  put_text(w, "hello");
  put_text(w, "");
  w.push_back(0xFFFFFFFF);
  put_text(w, "https://rank.test/login");
  w.push_back(0xFFFFFFFF);
  w.insert(w.end(), {0, 1, 0, 0, 1, 1, 0, 0});
  put_text(w, "https://rank.test/b");
  put_text(w, "env");
  w.insert(w.end(), {16, 0});
  w.insert(w.end(), {kMalformed, kMalformed, kMalformed, kMalformed, 0, static_cast<u32>(-101)});
  return w;
}

// The response readers' results (offsets of texts into the body).
Words response_words() {
  const Words v9 = {2, 0x3976};
  Words w = {0, 0x90000000, 2, 1};
  const u32 entries[][3] = {{500, 44, 1500}, {10, 96, 30}, {20, 144, 60}};
  for (const auto& e : entries) {
    w.insert(w.end(), {e[0], e[1], e[2], 0x11, 1});
    w.insert(w.end(), v9.begin(), v9.end());
  }
  w.insert(w.end(), {static_cast<u32>(-110), 1});
  for (int claim = 0; claim < 3; ++claim) {
    w.insert(w.end(), {0, static_cast<u32>(-1)});
    put_text(w, "licence text");
  }
  w.push_back(static_cast<u32>(-111));
  w.insert(w.end(), {0, 2026, 12, 30, 5, 59, 7});
  w.insert(w.end(), {0, 0, kMalformed, kMalformed});
  return w;
}

// The drawn entry names: the kind's word, "_", 24 to 62 letters and digits; their words are
// taken out of `words` at `at`.
void expect_board_names(const Words& words, std::size_t& at) {
  const char* const kWords[] = {"survival", "", "timeattackn", "endurance"};
  for (const char* word : kWords) {
    ASSERT_LT(at, words.size());
    const u32 length = words[at++];
    std::string name;
    for (u32 i = 0; i < length; ++i) name.push_back(static_cast<char>(words[at + i / 4] >> (8 * (i % 4))));
    at += (length + 4) / 4;
    const std::string prefix = std::string(word) + "_";
    ASSERT_EQ(name.substr(0, prefix.size()), prefix) << name;
    const std::string drawn = name.substr(prefix.size());
    EXPECT_GE(drawn.size(), 24u) << name;
    EXPECT_LE(drawn.size(), 62u) << name;
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        << name;
  }
}

// "word i: got x, want y" for the first differing word of `got` from `at`, or "none".
std::string first_difference(const Words& got, std::size_t at, const Words& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (at + i >= got.size()) return "word " + std::to_string(at + i) + ": missing";
    if (got[at + i] != want[i]) {
      return "word " + std::to_string(at + i) + ": got " + std::to_string(got[at + i]) + ", want " + std::to_string(want[i]);
    }
  }
  return "none";
}

std::vector<std::string> printed;

void install(kelprun::Runtime& runtime) {
  test_support::install_game_program_services(runtime);
  kelprun::register_hle(runtime, "SysMemUserForUser", kPrintf, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
    printed.push_back(r.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
    ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
  });
}

TEST(RankWireProgram, RecompiledAndQemuGiveTheTablesAndOpenSslAnswers) {
  const std::vector<CryptoCase> cases = crypto_cases();
  const Bytes input = crypto_input(cases);
  printed.clear();
  const auto run = test_support::run_recompiled(game_rank_wire_program_program(), install, 400000000, input);
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  const Bytes reference = test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_RANK_WIRE_PROGRAM_LINUX_ELF, input);
  const Words words = test_support::result_words(run.result);
  EXPECT_EQ(test_support::first_word_difference(run.result, reference), "none");

  const Words fixed = fixed_words();
  ASSERT_EQ(first_difference(words, 0, fixed), "none");
  std::size_t at = fixed.size();
  expect_board_names(words, at);
  Words expected = code_and_text_words();
  const Words tokens = token_words();
  expected.insert(expected.end(), tokens.begin(), tokens.end());
  const Words server = server_information_words();
  expected.insert(expected.end(), server.begin(), server.end());
  const Words responses = response_words();
  expected.insert(expected.end(), responses.begin(), responses.end());
  for (const CryptoCase& c : cases) expect_crypto(expected, c);
  EXPECT_EQ(first_difference(words, at, expected), "none");

  EXPECT_EQ(std::count(printed.begin(), printed.end(), "CheckDownloadData() error.\n"), 5);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "chk:SimpleParser : error 77 \n"), 1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "<ss> tag not found\n"), 3);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "sceBase64Decoder() failed.\n"), 1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "path failed.\n"), 1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "ScoreCount Error. num:3\n"), 1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "Hash error.\n"), 1);
}

}  // namespace
