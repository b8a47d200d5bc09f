// The ranking client's pure functions built both ways (recompiled and under qemu-mipsel):
// the record writers, the response check, the element reader, board names and indexes, the
// result codes and the text measure, then the SDK's Blowfish, MD5 and Base64 over the cases
// of the input.
#include "guest_input.h"
#include "guest_test.h"
#include "network/rank_boards.h"
#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_parser.h"
#include "network/rank_records.h"
#include "network/rank_results.h"
#include "network/rank_ssinfo.h"
#include "network/rank_result_code.h"
#include "network/rank_text.h"
#include "network/rank_token.h"
#include "sdk/base64.h"
#include "sdk/md5.h"
#include "sdk/string.h"

namespace {

// Room for a long record and, past it, the value it copies.
alignas(8) uint8_t area[0x82000];
// The longest value here, 262,140 bytes, fits with its header and markers in the 0x41000 (266,240)
// bytes in front of source, so a record written at area never runs into the value it is copied
// from.
uint8_t* const source = area + 0x41000;

// Packs the bytes into little-endian words and fills the last one up with zeros: 01 02 03 04 05
// gives 0x04030201 and 0x00000005. A count of 0 puts nothing.
void put_bytes(const uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; i += 4) {
    uint32_t word = 0;
    for (uint32_t b = 0; b < 4 && i + b < count; ++b) word |= static_cast<uint32_t>(bytes[i + b]) << (8 * b);
    result_put(word);
  }
}

// Per value size: the record's bytes, its first 8 bytes and its last word.
void writers(void) {
  // 262136 bytes are exactly 65534 words; the other three sizes round up to 65535, or 0xFFFF, the
  // highest number a 16-bit word count can hold.
  const uint32_t sizes[] = {262136, 262137, 262139, 262140};
  for (const uint32_t size : sizes) {
    // With each value byte 0xAB, the last word put below tells value from padding: it holds one
    // value byte at 262137, three at 262139 and four at the other two sizes.
    memset(source, 0xAB, size);
    const uint8_t* end = rkgPutBytes(area, 0x2010, source, size);
    const uint32_t bytes = static_cast<uint32_t>(end - area);
    result_put(bytes);
    // The predicted size stands next to the written one, because RankBodyBytes is given such
    // predictions before a record exists.
    result_put(RankRecordBytes(size));
    put_bytes(area, 8);
    put_bytes(end - 4, 4);
  }
  // A 4-byte header, then five characters and their terminator rounded up to 8 bytes: 12 in all.
  uint8_t* end = rkgPutString(area, 0x0010, "QXRV5");
  result_put(static_cast<uint32_t>(end - area));
  put_bytes(area, 12);
  // 20 bytes of records between the markers: 28, sent as 32 ending in the filler.
  const uint32_t size = RankBodyBytes(RankRecordBytes(4) + RankRecordBytes(8));
  result_put(size);
  // Bytes that the writers leave alone stay 0xCD and show up among the 32 put below.
  memset(area, 0xCD, 32);
  // The body's size is needed before its first record, so it is worked out from the value sizes: 8
  // bytes for the integer's record and 12 for the 64-bit one's.
  uint8_t* p = RankBeginBody(area, size);
  p = rkgPutInt(p, 0x0050, 1);
  p = rkgPutInt64(p, 0x4500, 0x89ABCDEFu, 0x01234567u);
  p = rkgPutMarker(p, kRankTagEnd);
  // The offset just behind the end marker, which comes before the end of the 32 bytes.
  result_put(static_cast<uint32_t>(p - area));
  put_bytes(area, 32);
}

// Response bodies: a writer fills one, the check answers.
typedef uint32_t (*BodyWriter)(uint8_t* body);

// The markers and the integer take 4 + 8 + 4 = 16 bytes, so 8 of the 24 lie behind the end marker.
uint32_t body_whole(uint8_t* body) {
  uint8_t* p = RankBeginBody(body, 24);
  p = rkgPutInt(p, 0x0000, 0);
  p = rkgPutMarker(p, kRankTagEnd);
  return 24;
}

// The integer comes ahead of the start marker, so the body does not open with the marker.
uint32_t body_leading_records(uint8_t* body) {
  uint8_t* p = rkgPutInt(body, 0x0000, 7);
  p = rkgPutMarker(p, kRankTagStart);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t body_no_end(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  p = rkgPutInt(p, 0x0000, 0);
  return static_cast<uint32_t>(p - body);
}

// A record whose length reaches past the body: the end marker lies inside its claimed value.
uint32_t body_past_end(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  uint8_t* record = p;
  p = rkgPutInt(p, 0x0000, 0);
  p = rkgPutMarker(p, kRankTagEnd);
  // This is the low byte of the header's word count. Nine words claim 36 bytes, while the body has
  // 8 left after the header: the integer and the end marker.
  record[2] = 9;
  return static_cast<uint32_t>(p - body);
}

uint32_t body_zero_length(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // A zero header is tag 0x0000, the integer's tag in the other bodies, with no value words behind
  // it.
  memset(p, 0, 4);
  rkgPutMarker(p + 4, kRankTagEnd);
  return 12;
}

// A long record whose word count wraps 32 bits when counted in bytes.
uint32_t body_long_wrap(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // 0xFFFF opens a long record, then come the tag 0x1020 and a count of 0x40000001 words. Times 4
  // that is 0x100000004, which 32 bits cut to 4: just the size of the end marker, so a wrapped
  // length would end neatly at the body's 16 bytes.
  const uint8_t header[] = {0xFF, 0xFF, 0x20, 0x10, 0x01, 0x00, 0x00, 0x40};
  memcpy(p, header, sizeof header);
  rkgPutMarker(p + 8, kRankTagEnd);
  return 16;
}

uint32_t body_long_records(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // The value is the 0xAB fill that writers() left in source, so that function has to run first
  // for these contents.
  p = rkgPutBytes(p, 0x1020, source, 262140);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t body_cut_header(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // The two 0xFF bytes announce a long record, and the length of 6 ends the body right behind
  // them. The memory after that still holds the previous body, so the length alone shows that the
  // header is cut.
  p[0] = 0xFF;
  p[1] = 0xFF;
  return 6;
}

void checks(void) {
  const BodyWriter writers[] = {body_whole, body_leading_records, body_no_end, body_past_end,
                                body_zero_length, body_long_wrap, body_long_records, body_cut_header};
  // The bodies are built over each other in area without clearing it, and their answers are told
  // apart by position alone: a new writer belongs at the end of the list.
  for (const BodyWriter write : writers) {
    const uint32_t length = write(area);
    result_put(static_cast<uint32_t>(CheckDownloadData(length, area)));
  }
}

struct ParserLog {
  const char* text;
  int32_t stop_at;  // the call whose answer is non-zero (-1 none)
  int32_t calls;
};

// Called by SimpleParser for a value it has found; the index is the name's place in kNames and the
// context is the ParserLog of the running case.
int32_t log_value(int32_t index, const char* value, uint32_t length, void* context) {
  ParserLog* log = static_cast<ParserLog*>(context);
  result_put(static_cast<uint32_t>(index));
  // An offset into the text stays the same wherever the program is loaded, which an address would
  // not.
  result_put(static_cast<uint32_t>(value - log->text));
  result_put(length);
  // The count is compared before it goes up, so stop_at 0 answers 77 on the first call, and -1
  // never matches.
  return log->calls++ == log->stop_at ? 77 : 0;
}

void parser(void) {
  static const char* const kNames[] = {"ss", "msg1", "gameurl1", "lang1", "lang2"};
  struct Case {
    const char* text;
    int32_t stop_at;
  };
  const Case cases[] = {
      {"<ss>1</ss>", -1},
      {"<msg1><lang1>hi</lang1><lang2>yo</lang2></msg1>", -1},
      {"<gam>x</gameurl1><game>y</game>", -1},
      {"</ss><ss>2</x></ss>", -1},
      {"<ss>1</ss><msg1>a</msg1>", 0},
      {"<zz>9</zz><ss", -1},
      {"<ss>unclosed", -1},
      {"< >1</ ><ss>3</ss>", -1},
  };
  for (const Case& c : cases) {
    ParserLog log = {c.text, c.stop_at, 0};
    // Opens a case, since the number of logged values varies from case to case. The low half is
    // the text's length: the first case, 10 characters, gives 0xFEED000A.
    result_put(0xFEED0000u | static_cast<uint32_t>(strlen(c.text)));
    result_put(static_cast<uint32_t>(SimpleParser(c.text, strlen(c.text), kNames, 5, log_value, &log)));
  }
  // A length that ends inside the text reads no further; missing arguments do nothing.
  ParserLog log = {"<ss>1</ss>", -1, 0};
  // Six characters take in the opening tag, the 1 and the first character of the closing tag.
  result_put(static_cast<uint32_t>(SimpleParser(log.text, 6, kNames, 5, log_value, &log)));
  result_put(static_cast<uint32_t>(SimpleParser(log.text, 10, kNames, 0, log_value, &log)));
  result_put(static_cast<uint32_t>(SimpleParser(log.text, 10, kNames, 5, nullptr, &log)));
}

void boards(void) {
  // Each prefix comes with numbers, with other suffixes and bare; forms such as survivalt and
  // timeattacknt lack the underscore, and the last two names match no prefix.
  static const char* const kNames[] = {
      "ruzi_121", "ruzi_1", "ruzi_251", "ruzi_261", "ruzi", "ruzi_x", "char_1", "char_81", "char_91", "char",
      "char_ab7", "survival_3", "survival_t", "survival_x", "survivalt", "survival", "timeattackr_5",
      "timeattackn_2", "timeattackn_t", "timeattacknt", "timeattackn", "time_9", "endurance_0",
      "endurance_t", "endurancet9", "endurance", "other_1", "",
  };
  for (const char* name : kNames) result_put(static_cast<uint32_t>(RankBoardIndex(name)));
  const int32_t kinds[] = {8, 5, 6, 9};
  for (const int32_t kind : kinds) {
    // The length is taken from the returned pointer and the bytes from area, so the name has to be
    // built at the start of the buffer passed in.
    const char* name = RankMakeBoardName(kind, reinterpret_cast<char*>(area));
    const uint32_t length = strlen(name);
    result_put(length);
    // One byte more than the length, so that the terminator is put too.
    put_bytes(area, length + 1);
  }
}

void result_codes(void) {
  // Neighbours such as 0x90000500 and 0x90000501 are mapped separately; 0x80000001 and 0 lie
  // outside the 0x9000 group.
  const uint32_t codes[] = {0x90000102, 0x90000501, 0x90000500, 0x90000158, 0x90000013, 0x90000014,
                            0x90000016, 0x90000157, 0x90000999, 0x90000002, 0x80000001, 0};
  for (const uint32_t code : codes) {
    result_put(static_cast<uint32_t>(RankResultNumber(6, code)));
    result_put(static_cast<uint32_t>(RankResultCategory(code)));
  }
}

void text_measure(void) {
  // The second text has 7 bytes but 4 characters, of one, three, two and one byte in UTF-8. In
  // three of the later texts a lead byte promises more than follows: the terminator or a newline
  // stands where a continuation byte belongs.
  static const char* const kTexts[] = {
      "abc", "a\xE3\x81\x82\xC3\xA9z", "one\r\ntwo\nthree", "\n", "", "ab\xE3\x81", "a\xC3", "\xE3\n\nb",
  };
  for (const char* text : kTexts) {
    result_put(static_cast<uint32_t>(RankTextMeasure(text, 0)));
    result_put(static_cast<uint32_t>(RankTextMeasure(text, 1)));
  }
  result_put(static_cast<uint32_t>(RankTextMeasure(nullptr, 1)));
}

// A heap that only grows, for the client, which can be told to refuse.
bool refuse_alloc = false;
alignas(8) uint8_t client_heap[0x8000];
// Never set back, so everything allocated through the client during the run shares these 32,768
// bytes.
uint32_t client_used = 0;

void* client_alloc(uint32_t size) {
  const uint32_t bytes = (size + 7) & ~7u;
  // Comparing with the room left avoids adding the request to client_used, and the subtraction
  // cannot go below zero because client_used never passes the heap's size.
  if (refuse_alloc || bytes > sizeof client_heap - client_used) return nullptr;
  client_used += bytes;
  // The start of the block just taken: a first request of 13 bytes moves client_used to 16 and
  // returns offset 0.
  return client_heap + client_used - bytes;
}

// Ignoring the pointer also lets the client hand back the static password buffer, which never came
// from client_alloc.
void client_free(void*) {}

void set_password(const char* password, uint64_t tick) {
  // Static because the client keeps the pointer after this function returns. A password may have
  // up to 63 characters; the longest case has 40.
  static char held[64];
  if (password != nullptr) strcpy(held, password);
  GameRankClient.tmp_password = password != nullptr ? held : nullptr;
  GameRankClient.tmp_tick = tick;
}

// Tokens per (password, its tick, now): the length and the enciphered bytes, or the code and
// the buffer's first word (left as it was).
void tokens(void) {
  static BlowfishKey token_key;
  static const char kTokenKey[] = "0123456789abcdef";
  // 16 leaves the string's terminator out of the key.
  rkgBlowfishInit(reinterpret_cast<const uint8_t*>(kTokenKey), 16, &token_key);
  GameRankClient = RankClient{client_alloc, client_free, nullptr, &token_key, nullptr, 0};
  // Ticks count microseconds, so a day is 86,400,000,000 of them and needs 64 bits.
  const uint64_t kSaved = 0x123456789ABCDEF0ull, kDay = 86400ull * 1000000;
  struct Case {
    const char* password;
    uint64_t saved, now;
  };
  // The first three cases vary the token's age: 5.5 seconds, 31 days and one microsecond before
  // the password was saved. The two long passwords differ in length by one character.
  const Case cases[] = {
      {"_abc", kSaved, kSaved + 5500000},
      {"_abc", kSaved, kSaved + 31 * kDay},
      {"_abc", kSaved, kSaved - 1},
      {"_012345678901234567890123456789012345678", 0, 9000000},
      {"_01234567890123456789012345678901234567", 0, 9000000},
      {nullptr, 0, 0},
  };
  uint8_t buffer[kRankTokenBytes];
  for (const Case& c : cases) {
    set_password(c.password, c.saved);
    // When no token is written, the first word reads 0xEEEEEEEE as long as the buffer was left
    // alone.
    memset(buffer, 0xEE, sizeof buffer);
    const int32_t length = RankBuildToken(c.now, buffer);
    result_put(static_cast<uint32_t>(length));
    put_bytes(buffer, length > 0 ? static_cast<uint32_t>(length) : 4);
  }
  // New passwords: one that ends in its terminator, one without a "_", one that fills its
  // record without a terminator, one whose copy is refused.
  struct Arrival {
    const char* text;
    bool refuse;
  };
  const Arrival arrivals[] = {
      {"xyz_pass1", false}, {"nopassword", false}, {"abcdefghij_klmno", false}, {"q_other", true}};
  // Set once ahead of the loop, so each arrival starts from the password and tick that the one
  // before it left.
  set_password("_before", 7);
  for (const Arrival& a : arrivals) {
    uint8_t record[16];
    memset(record, 0, sizeof record);
    // strnlen stops at 16, so the 16-character text fills the record and no zero byte remains
    // behind it.
    memcpy(record, a.text, strnlen(a.text, sizeof record));
    // rkgSetTmpPasswd is given an enciphered record, so this uses the key the client holds. 16
    // bytes are two whole Blowfish blocks.
    rkgEncrypt(&token_key, record, sizeof record);
    refuse_alloc = a.refuse;
    result_put(static_cast<uint32_t>(rkgSetTmpPasswd(record, sizeof record)));
    const uint32_t length = strlen(GameRankClient.tmp_password);
    result_put(length);
    put_bytes(reinterpret_cast<const uint8_t*>(GameRankClient.tmp_password), length);
    result_put64(GameRankClient.tmp_tick);
  }
  // Left raised, the refusal would carry over into server_information(), which uses the same
  // allocator.
  refuse_alloc = false;
}

// A missing text puts 0xFFFFFFFF and an empty one puts 0, so the two stay distinct in the results.
void put_text(const char* text) {
  const uint32_t length = text != nullptr ? strlen(text) : 0xFFFFFFFFu;
  result_put(length);
  if (text != nullptr) put_bytes(reinterpret_cast<const uint8_t*>(text), length);
}

// Server information documents: one filled, then the codes of the broken ones.
void server_information(void) {
  GameRankClient.alloc = client_alloc;
  GameRankClient.free = client_free;
  RankResetSsInfo();
  static const char kDocument[] =
      "<ss>0x2</ss><msg3><lang1>hello</lang1><lang2></lang2></msg3>"
      "<gameurl3><gameapi_login>https://rank.test/login</gameapi_login>"
      "<gameapi_regscore>http://rank.test/reg</gameapi_regscore>"
      "<encapi_req_login>1</encapi_req_login><encapi_res_regscore>0x1</encapi_res_regscore></gameurl3>"
      "<browserurl3>https://rank.test/b</browserurl3><fileenv3>Wlc1Mg==</fileenv3><interval3>0x10</interval3>";
  // The length leaves out the array's terminator.
  result_put(static_cast<uint32_t>(RankReadSsInfo(kDocument, sizeof kDocument - 1)));
  const SsInfo& info = GameSsInfo;
  const SsSlot& slot = info.slots[kSsClientSlot];
  result_put(static_cast<uint32_t>(info.server_status));
  // The document gives the first message a text, leaves the second empty and does not mention the
  // third.
  put_text(slot.messages[0]);
  put_text(slot.messages[1]);
  put_text(slot.messages[2]);
  put_text(slot.urls[0]);
  put_text(slot.urls[1]);
  result_put(static_cast<uint32_t>(slot.plain_http[0]));
  result_put(static_cast<uint32_t>(slot.plain_http[1]));
  for (int op = 0; op < 3; ++op) {
    // The document sets two of these six values; the other four show what they hold when nothing
    // is given.
    result_put(static_cast<uint32_t>(slot.request_encryption[op]));
    result_put(static_cast<uint32_t>(slot.response_encryption[op]));
  }
  put_text(slot.browser_url);
  put_text(slot.file_env);
  result_put(static_cast<uint32_t>(slot.interval));
  result_put(static_cast<uint32_t>(info.slots[0].request_encryption[0]));
  static const char* const kBroken[] = {"<ss>3</ss>", "<msg1>x</msg1>", "<ss></ss>",
                                        "<ss>1</ss><fileenv1>!!</fileenv1>", "<ss>9</ss>"};
  for (const char* document : kBroken) {
    // Without this, what one document left behind could affect the code of the next.
    RankResetSsInfo();
    result_put(static_cast<uint32_t>(RankReadSsInfo(document, strlen(document))));
  }
  RankResetSsInfo();
  refuse_alloc = true;
  // 32 is the text's full length: 10 for the status and 22 for the URL element, whose text has to
  // be copied while the allocator refuses.
  result_put(static_cast<uint32_t>(RankReadSsInfo("<ss>1</ss><fileurl2>f</fileurl2>", 32)));
  refuse_alloc = false;
}

// Responses read into their result records: a score list of two entries and its own entry,
// one with a fourth item after a count of 3, a licence with its digest (also when its length
// claims more than the text), a wrong digest, a server time, an empty board list, a value of
// the wrong size and a text without its end.
uint8_t* score_entry(uint8_t* p, uint16_t open, uint16_t close, int32_t value, const char* name) {
  p = rkgPutMarker(p, open);
  p = rkgPutInt(p, 0x4270, value);
  p = rkgPutString(p, 0x0020, name);
  // put_entry reads this back as values[3] and the next text as value_texts[9]. For the own entry
  // the first half is 500 * 3 = 1500.
  p = rkgPutInt64(p, 0x4503, static_cast<uint32_t>(value) * 3, 0x11);
  p = rkgPutString(p, 0x4609, "v9");
  return rkgPutMarker(p, close);
}

uint32_t score_list(uint8_t* body, int32_t count, int32_t entries) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  p = rkgPutInt(p, 0x0000, 0x90000000);
  // The count is claimed apart from the entries really written, so the two can be made to
  // disagree.
  p = rkgPutInt(p, 0x4200, count);
  p = rkgPutInt(p, 0x4220, 1);
  p = score_entry(p, 0x4230, 0x4240, 500, "own");
  p = rkgPutInt(p, 0x4270, 99);  // an item field outside an item: ignored
  for (int32_t n = 0; n < entries; ++n) p = score_entry(p, 0x4250, 0x4260, 10 * (n + 1), n == 0 ? "first" : "next");
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t licence(uint8_t* body, int32_t claimed, bool right_digest) {
  static const char kText[] = "licence text";
  uint8_t digest[MD5_DIGEST_BYTES];
  // The digest covers the 12 characters without the terminator.
  md5_digest(reinterpret_cast<const uint8_t*>(kText), sizeof kText - 1, digest);
  // One flipped bit is enough to make the digest wrong.
  if (!right_digest) digest[5] ^= 1;
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  p = rkgPutInt(p, 0x1050, -1);
  p = rkgPutInt(p, 0x1030, claimed);
  p = rkgPutString(p, 0x1040, "fallback");
  p = rkgPutString(p, 0x1020, kText);
  p = rkgPutBytes(p, 0x1010, digest, sizeof digest);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t server_time(uint8_t* body) {
  // Two decimal digits to a byte: 0x59 stands for 59, not 89.
  const uint8_t bcd[7] = {0x20, 0x26, 0x12, 0x30, 0x05, 0x59, 0x07};
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  p = rkgPutBytes(p, 0x5000, bcd, sizeof bcd);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t empty_boards(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  p = rkgPutInt(p, 0x4100, 0);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t short_value(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // Five bytes take two words, where the integer under this tag takes one.
  p = rkgPutBytes(p, 0x0000, "abcde", 5);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

uint32_t open_text(uint8_t* body) {
  uint8_t* p = rkgPutMarker(body, kRankTagStart);
  // Four characters fill their word exactly, so no padding byte can pass for a terminator.
  p = rkgPutBytes(p, 0x2030, "abcd", 4);
  p = rkgPutMarker(p, kRankTagEnd);
  return static_cast<uint32_t>(p - body);
}

void put_entry(const RankScoreEntry& e, const uint8_t* body) {
  result_put(static_cast<uint32_t>(e.value));
  // The text still lies in the response body, so it is put as an offset, and the body must not be
  // rewritten before the entry has been read.
  result_put(static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(e.texts[0]) - body));
  result_put64(static_cast<unsigned long long>(e.values[3]));
  // Fields that score_entry never writes have to come out as zero and null.
  result_put(e.values[0] == 0 && e.texts[1] == nullptr ? 1 : 0);
  put_text(e.value_texts[9]);
}

void responses(void) {
  uint8_t* body = area;
  void* record = nullptr;
  // The length argument is the writer itself: it fills body before RankReadResponse is entered.
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetScoreList, body, score_list(body, 2, 2), &record)));
  const RankScoreList& list = *static_cast<const RankScoreList*>(record);
  result_put(static_cast<uint32_t>(list.code));
  result_put(static_cast<uint32_t>(list.count));
  result_put(static_cast<uint32_t>(list.own_flag));
  put_entry(list.own, body);
  put_entry(list.entries[0], body);
  put_entry(list.entries[1], body);
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetScoreList, body, score_list(body, 3, 4), &record)));
  // Tells whether the failed read cleared the pointer left by the read before.
  result_put(record == nullptr ? 1 : 0);
  // The text's true length, one far beyond it, and none.
  const int32_t claims[] = {12, 1000, 0};
  for (const int32_t claimed : claims) {
    result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetEula, body, licence(body, claimed, true), &record)));
    const RankEulaResult& eula = *static_cast<const RankEulaResult*>(record);
    result_put(static_cast<uint32_t>(eula.licence));
    put_text(eula.text);
  }
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetEula, body, licence(body, 12, false), &record)));
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetServerTime, body, server_time(body), &record)));
  const RankDateTime& t = static_cast<const RankServerTime*>(record)->time;
  const uint16_t parts[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  for (const uint16_t part : parts) result_put(part);
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetBoardList, body, empty_boards(body), &record)));
  result_put(static_cast<uint32_t>(static_cast<const RankBoardList*>(record)->count));
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpLogin, body, short_value(body), &record)));
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpLogin, body, open_text(body), &record)));
}

// Input cases: key length, key, data length, data, Base64 text length, text (each part padded
// to 4 bytes); per case the ciphered data, whether deciphering gives the data back, the data's
// MD5 and the decoded text's length and bytes.
void crypto_cases(void) {
  uint32_t count = 0;
  // Without input there are no cases, and this part puts no results.
  if (guest_input_read(&count, 4) == 0) return;
  static BlowfishKey key;
  for (uint32_t n = 0; n < count; ++n) {
    uint32_t key_length = 0, data_length = 0, text_length = 0;
    uint8_t* key_bytes = area;
    uint8_t* data = area + 0x100;
    char* text = reinterpret_cast<char*>(area + 0x10000);
    uint8_t* copy = area + 0x20000;
    // Each length is checked before its bytes are read, against the room laid out above: 0x100 for
    // the key, 0x8000 for the data and 0x10000 for the text. These limits are multiples of 4, so
    // rounding up cannot pass them.
    if (guest_input_read(&key_length, 4) == 0 || key_length > 0x100 ||
        guest_input_read(key_bytes, (key_length + 3) & ~3u) == 0 || guest_input_read(&data_length, 4) == 0 ||
        data_length > 0x8000 || guest_input_read(data, (data_length + 3) & ~3u) == 0 ||
        guest_input_read(&text_length, 4) == 0 || text_length > 0x10000 ||
        guest_input_read(text, (text_length + 3) & ~3u) == 0) {
      result_put(0xBADu);
      return;
    }
    rkgBlowfishInit(key_bytes, key_length, &key);
    // The cipher works in place; the untouched data is needed for the comparison and the MD5.
    memcpy(copy, data, data_length);
    rkgEncrypt(&key, copy, data_length);
    put_bytes(copy, data_length);
    rkgDecrypt(&key, copy, data_length);
    result_put(memcmp(copy, data, data_length) == 0 ? 1 : 0);
    uint8_t digest[MD5_DIGEST_BYTES];
    md5_digest(data, data_length, digest);
    put_bytes(digest, sizeof digest);
    // Reuses copy, whose ciphered and deciphered contents have been put or compared by now.
    const int32_t decoded = base64_decode(text, text_length, copy, base64_decoded_bound(text_length));
    result_put(static_cast<uint32_t>(decoded));
    if (decoded > 0) put_bytes(copy, static_cast<uint32_t>(decoded));
  }
}

}  // namespace

// The results form one sequence, so the order of the calls is part of their meaning. writers()
// also leaves the fill that checks() copies, and tokens() sets up the client for the parts after
// it.
extern "C" void test_main(void) {
  writers();
  checks();
  parser();
  boards();
  result_codes();
  text_measure();
  tokens();
  server_information();
  responses();
  crypto_cases();
}
