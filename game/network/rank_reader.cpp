// The response readers of the ranking operations: one walk over the records, placing each
// value by its tag as the operation's field tables say.
#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "network/rank_records.h"
#include "network/rank_results.h"
#include "network/rank_token.h"
#include "sdk/md5.h"
#include "sdk/string.h"

namespace {

// The kind fixes which value sizes place() accepts and what it stores. The text kinds store a
// pointer into the body, not a copy; kTextFallback gives way to a text already placed; kDigest is
// kept outside the record.
enum Kind : uint8_t { kInt, kInt64, kText, kTextFallback, kDate, kDigest };

// `count` tags from `tag`, `step` apart, placed `stride` bytes apart from `offset`.
struct Field {
  uint16_t tag;
  uint8_t count;
  Kind kind;
  uint16_t offset;
  uint16_t stride;
  // Must not be 0, as place_field() divides by it. With a step of 3 the tags in between are free
  // for other fields.
  uint8_t step;
};

// The record is the header followed by equal item slots. For a fixed record header_bytes is the
// whole size and item_bytes is 0.
struct Layout {
  const Field* header;
  uint32_t header_fields;
  const Field* item;
  uint32_t item_fields;
  uint32_t header_bytes;  // where the items begin
  uint32_t item_bytes;
  uint16_t count_tag, open_tag, close_tag;  // 0: a fixed record without items
  int32_t count_offset;
  int32_t own_offset;  // -1: no own entry
  int32_t overflow;
  const char* overflow_message;
};

constexpr uint16_t kOwnOpen = 0x4230, kOwnClose = 0x4240, kTokenTag = 0x0060;

#define FIELD(tag, kind, record, member) {tag, 1, kind, offsetof(record, member), 0, 1}
#define FIELDS(tag, n, kind, record, member, size) {tag, n, kind, offsetof(record, member), size, 1}
// A board's four groups: value, start and end tags interleave, three tags a group.
#define GROUPS(tag, kind, member) {tag, 4, kind, offsetof(RankBoard, groups[0].member), sizeof(RankBoardGroup), 3}

const Field kLogin[] = {FIELD(0x0000, kInt, RankLoginResult, code), FIELD(0x2020, kInt, RankLoginResult, value),
                        FIELD(0x2030, kText, RankLoginResult, text)};
const Field kRegScore[] = {FIELD(0x0000, kInt, RankRegScoreResult, code),
                           FIELD(0x4270, kInt, RankRegScoreResult, value_a),
                           FIELD(0x42A0, kInt, RankRegScoreResult, value_b)};
// Tags 0x1020 and 0x1040 fill the same text pointer, and 0x1020 wins in either order: it
// overwrites, while 0x1040 only fills a null. The digest row's offset of 0 is never written
// through.
const Field kEula[] = {FIELD(0x0000, kInt, RankEulaResult, code), FIELD(0x1050, kInt, RankEulaResult, licence),
                       FIELD(0x1000, kInt, RankEulaResult, value), FIELD(0x1030, kInt, RankEulaResult, text_length),
                       FIELD(0x1020, kText, RankEulaResult, text), FIELD(0x1040, kTextFallback, RankEulaResult, text),
                       {0x1010, 1, kDigest, 0, 0, 1}};
const Field kServerTime[] = {FIELD(0x0000, kInt, RankServerTime, code), FIELD(0x5000, kDate, RankServerTime, time)};
const Field kInfoHeader[] = {FIELD(0x0000, kInt, RankInfoList, code), FIELD(0x3000, kInt, RankInfoList, count)};
const Field kInfoItem[] = {FIELD(0x3030, kText, RankInfoItem, text_a), FIELD(0x3040, kText, RankInfoItem, text_b)};
const Field kBoardHeader[] = {FIELD(0x0000, kInt, RankBoardList, code), FIELD(0x4100, kInt, RankBoardList, count),
                              FIELD(0x4110, kInt, RankBoardList, value)};
// The text rows are 4 bytes apart while place() stores a whole pointer for each, so this table
// relies on 4-byte pointers. In the groups, tag 0x4177 is 6 past 0x4171, which with step 3 makes
// it groups[2].from.
const Field kBoard[] = {
    FIELD(0x4140, kText, RankBoard, name),
    FIELDS(0x4150, 3, kText, RankBoard, texts, 4),
    GROUPS(0x4170, kInt, value),
    GROUPS(0x4171, kDate, from),
    GROUPS(0x4172, kDate, to),
    FIELD(0x4180, kText, RankBoard, text),
    FIELD(0x4190, kInt, RankBoard, value),
    FIELDS(0x41A0, 5, kText, RankBoard, texts_a, 4),
    FIELDS(0x41B0, 5, kInt, RankBoard, values_b, 4),
    FIELDS(0x41C0, 5, kInt, RankBoard, values_c, 4),
    FIELDS(0x41D0, 5, kText, RankBoard, texts_d, 4),
    FIELDS(0x41E0, 5, kInt, RankBoard, values_e, 4),
    FIELDS(0x41F0, 5, kInt, RankBoard, values_f, 4),
};
const Field kScoreHeader[] = {FIELD(0x0000, kInt, RankScoreList, code), FIELD(0x4200, kInt, RankScoreList, count),
                              FIELD(0x4210, kInt, RankScoreList, value), FIELD(0x4220, kInt, RankScoreList, own_flag),
                              FIELD(0x42A0, kInt, RankScoreList, value_b), FIELD(0x42B0, kText, RankScoreList, text)};
// Serves both the listed entries and the own entry; walk() only changes the base address.
const Field kScoreEntry[] = {
    FIELD(0x4270, kInt, RankScoreEntry, value),
    FIELD(0x0020, kText, RankScoreEntry, texts[0]),
    FIELD(0x0030, kText, RankScoreEntry, texts[1]),
    FIELD(0x4280, kText, RankScoreEntry, texts[2]),
    FIELD(0x0040, kText, RankScoreEntry, texts[3]),
    FIELD(0x4290, kText, RankScoreEntry, texts[4]),
    FIELDS(0x4500, 10, kInt64, RankScoreEntry, values, 8),
    FIELDS(0x4600, 10, kText, RankScoreEntry, value_texts, 4),
};

#undef FIELD
#undef FIELDS
#undef GROUPS

#define TABLE(t) t, sizeof t / sizeof t[0]

// layout_of() picks these by index, so their order matters.
const Layout kFixed[] = {
    {TABLE(kLogin), nullptr, 0, sizeof(RankLoginResult), 0, 0, 0, 0, 0, -1, 0, nullptr},
    {TABLE(kRegScore), nullptr, 0, sizeof(RankRegScoreResult), 0, 0, 0, 0, 0, -1, 0, nullptr},
};
const Layout kEulaLayout = {TABLE(kEula), nullptr, 0, sizeof(RankEulaResult), 0, 0, 0, 0, 0, -1, 0, nullptr};
// The count tag 0x3000 is also a header field: announced_items() reads it to size the record, then
// walk() stores it in the record.
const Layout kInfoLayout = {TABLE(kInfoHeader), TABLE(kInfoItem), offsetof(RankInfoList, items), sizeof(RankInfoItem),
                            0x3000, 0x3010, 0x3020, offsetof(RankInfoList, count), -1, kRankErrInfoCount,
                            "InfoNum Error. num:%d\n"};
const Layout kBoardLayout = {TABLE(kBoardHeader), TABLE(kBoard), offsetof(RankBoardList, boards), sizeof(RankBoard),
                             0x4100, 0x4120, 0x4130, offsetof(RankBoardList, count), -1, kRankErrBoardCount,
                             "BoardCount Error. num:%d\n"};
const Layout kScoreLayout = {TABLE(kScoreHeader), TABLE(kScoreEntry), offsetof(RankScoreList, entries),
                             sizeof(RankScoreEntry), 0x4200, 0x4250, 0x4260, offsetof(RankScoreList, count),
                             offsetof(RankScoreList, own), kRankErrScoreCount, "ScoreCount Error. num:%d\n"};
const Layout kTimeLayout = {TABLE(kServerTime), nullptr, 0, sizeof(RankServerTime), 0, 0, 0, 0, 0, -1, 0, nullptr};

#undef TABLE

const Layout* layout_of(int32_t operation) {
  switch (operation) {
    case kRankOpLogin: return &kFixed[0];
    case kRankOpRegScore: return &kFixed[1];
    case kRankOpGetEula: return &kEulaLayout;
    case kRankOpGetInfo: return &kInfoLayout;
    case kRankOpGetBoardList: return &kBoardLayout;
    case kRankOpGetScoreList: return &kScoreLayout;
    case kRankOpGetServerTime: return &kTimeLayout;
    default: return nullptr;
  }
}

uint32_t le32(const uint8_t* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Two decimal digits, one in each half of the byte: 0x59 gives 5 * 10 + 9 = 59.
uint16_t bcd(uint8_t byte) { return static_cast<uint16_t>((byte >> 4) * 10 + (byte & 0xF)); }

// What one reading carries along. RankReadResponse() allocates the record and frees it on failure;
// the digest points into the body.
struct Reading {
  uint8_t* record;
  const uint8_t* digest;
};

// Places one value; -104 when the record is not of the field's kind.
int32_t place(Reading& r, uint8_t* at, Kind kind, const RankRecordView& v) {
  switch (kind) {
    case kInt:
      if (v.value_bytes != 4) return kRankErrMalformed;
      // The bytes are copied as they stand, so the little-endian value comes out right on a
      // little-endian machine; memcpy() also asks for no alignment.
      memcpy(at, v.value, 4);
      return 0;
    case kInt64:
      if (v.value_bytes != 8) return kRankErrMalformed;
      memcpy(at, v.value, 8);
      return 0;
    case kText:
    case kTextFallback: {
      // An empty text is accepted and leaves the pointer as it was, null if nothing was placed
      // before.
      if (v.value_bytes == 0) return 0;
      // Only the pointer is kept, without a length, so the terminating zero has to lie inside the
      // value.
      if (memchr(v.value, 0, v.value_bytes) == nullptr) return kRankErrMalformed;
      const char* text = reinterpret_cast<const char*>(v.value);
      const char* held;
      memcpy(&held, at, sizeof held);
      if (kind == kText || held == nullptr) memcpy(at, &text, sizeof text);
      return 0;
    }
    case kDate: {
      if (v.value_bytes != 8) return kRankErrMalformed;
      // The year takes two bytes: 0x20 and 0x15 give 20 * 100 + 15 = 2015. The eighth byte must be
      // present but is not used.
      const RankDateTime time = {static_cast<uint16_t>(bcd(v.value[0]) * 100 + bcd(v.value[1])), bcd(v.value[2]),
                                 bcd(v.value[3]), bcd(v.value[4]), bcd(v.value[5]), bcd(v.value[6])};
      memcpy(at, &time, sizeof time);
      return 0;
    }
    case kDigest:
      if (v.value_bytes != MD5_DIGEST_BYTES) return kRankErrMalformed;
      r.digest = v.value;
      return 0;
  }
  return 0;
}

int32_t place_field(Reading& r, uint8_t* base, const Field* fields, uint32_t count, const RankRecordView& v) {
  for (uint32_t i = 0; i < count; ++i) {
    const Field& f = fields[i];
    if (v.tag < f.tag) continue;
    // Tag 0x41A3 against the row from 0x41A0 gives index 3, so the value goes 3 * 4 = 12 bytes
    // into texts_a.
    const uint32_t index = (v.tag - f.tag) / f.step;
    if ((v.tag - f.tag) % f.step != 0 || index >= f.count) continue;
    return place(r, base + f.offset + index * f.stride, f.kind, v);
  }
  // A tag without a row is skipped, not refused. The start marker passes through walk() this way,
  // as does an item's tag met outside an item.
  return 0;
}

// The announced item count; -1 when the body cannot hold it (each item takes two markers).
int32_t announced_items(const Layout& layout, const uint8_t* body, uint32_t length) {
  RankRecordView v;
  for (uint32_t at = 0; (at = RankReadRecord(body, length, at, &v)) != 0 && v.tag != kRankTagEnd;) {
    if (v.tag != layout.count_tag) continue;
    if (v.value_bytes != 4) return -1;
    const int32_t count = static_cast<int32_t>(le32(v.value));
    // Two short headers take 8 bytes, so an 800-byte body can announce at most 100 items. This
    // keeps the size computed in RankReadResponse() in proportion to the body. The sign is tested
    // before the cast.
    return count >= 0 && static_cast<uint32_t>(count) <= length / (2 * kRankShortHeaderBytes) ? count : -1;
  }
  // Without a count record the list has no items, and walk() then refuses the first opening
  // marker.
  return 0;
}

int32_t walk(const Layout& layout, Reading& r, uint8_t* body, uint32_t length, int32_t items) {
  // Where fields go now: null means the record's header, otherwise a list slot or the own entry.
  // Markers move it, so the meaning of a tag depends on the markers before it.
  uint8_t* item = nullptr;
  int32_t opened = 0;
  RankRecordView v;
  for (uint32_t at = 0; (at = RankReadRecord(body, length, at, &v)) != 0 && v.tag != kRankTagEnd;) {
    int32_t result = 0;
    if (v.tag == kTokenTag) {
      // The token is handed over as soon as it is met, before the records after it are looked at.
      // Its length includes the padding.
      result = rkgSetTmpPasswd(const_cast<uint8_t*>(v.value), v.value_bytes);
    } else if (layout.open_tag != 0 && v.tag == layout.open_tag) {
      // With 2 items announced, the third opening marker ends the reading here, before an address
      // past the last slot is formed. Fewer items than announced are accepted and leave the
      // remaining slots zero.
      if (opened == items) {
        RankLog(layout.overflow_message, static_cast<int>(items));
        return layout.overflow;
      }
      item = r.record + layout.header_bytes + static_cast<uint32_t>(opened++) * layout.item_bytes;
    } else if (layout.own_offset >= 0 && v.tag == kOwnOpen) {
      // The own entry has its place in the header part and does not count towards `opened`.
      item = r.record + layout.own_offset;
    } else if ((layout.open_tag != 0 && v.tag == layout.close_tag) || (layout.own_offset >= 0 && v.tag == kOwnClose)) {
      item = nullptr;
    } else if (item != nullptr) {
      result = place_field(r, item, layout.item, layout.item_fields, v);
    } else {
      result = place_field(r, r.record, layout.header, layout.header_fields, v);
    }
    if (result != 0) return result;
  }
  return 0;
}

// The licence text against its digest, over at most the text's own length.
int32_t check_licence(const Reading& r) {
  const RankEulaResult& eula = *reinterpret_cast<const RankEulaResult*>(r.record);
  // A zero length, which is also what a missing length record leaves, means there is no text to
  // check, and no digest is asked for.
  if (eula.text_length == 0) return 0;
  if (eula.text_length < 0 || eula.text == nullptr || r.digest == nullptr) return kRankErrMalformed;
  // The hash covers the shorter of the announced length and the text up to its zero: "ABC"
  // announced as 10 bytes is hashed over 3. place() has already made sure of the zero.
  const uint32_t length = strnlen(eula.text, static_cast<uint32_t>(eula.text_length));
  uint8_t digest[MD5_DIGEST_BYTES];
  md5_digest(reinterpret_cast<const uint8_t*>(eula.text), length, digest);
  if (memcmp(digest, r.digest, sizeof digest) == 0) return 0;
  RankLog("Hash error.\n");
  return kRankErrDigest;
}

}  // namespace

// Works in two passes: the first finds the item count, which sizes the record, and the second
// fills it. On success the caller owns the record, and its texts still point into `body`, so the
// body must live as long as they are used. On failure `out` stays null.
extern "C" int32_t RankReadResponse(int32_t operation, uint8_t* body, uint32_t length, void** out) {
  *out = nullptr;
  const Layout* layout = layout_of(operation);
  if (layout == nullptr) return kRankErrMalformed;
  int32_t items = 0;
  if (layout->count_tag != 0) {
    items = announced_items(*layout, body, length);
    if (items < 0) return kRankErrMalformed;
  }
  // An empty list still gets one zeroed slot, though walk() is told 0 items and will not fill it.
  const uint32_t slots = layout->count_tag != 0 ? (items > 0 ? static_cast<uint32_t>(items) : 1) : 0;
  const uint32_t size = layout->header_bytes + slots * layout->item_bytes;
  Reading r = {static_cast<uint8_t*>(rkgMemAlloc(size)), nullptr};
  if (r.record == nullptr) return kRankErrAlloc;
  // The zeros matter: kTextFallback tests for a null pointer, and fields the body leaves out read
  // as 0 or null.
  memset(r.record, 0, size);
  int32_t result = walk(*layout, r, body, length, items);
  // Done after the walk because text, length and digest may come in any order.
  if (result == 0 && operation == kRankOpGetEula) result = check_licence(r);
  if (result != 0) {
    rkgMemFree(r.record);
    return result;
  }
  *out = r.record;
  return 0;
}
