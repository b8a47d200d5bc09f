// The .brec files: round trips of both kinds, the older version, short and oversized files,
// the index's keys, names to paths, the listing and the pruning of battle recordings.
#include "talvok/training/battle_recording.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;
namespace fs = std::filesystem;

// The input bytes count up from fill and wrap at 256, so input[0] alone tells a test which record
// it got back.
FighterStateRecord filled_record(u32 tick, u32 slot, u8 fill) {
  FighterStateRecord r{tick, slot, 0xC0DE0000 + tick, {}};
  for (std::size_t i = 0; i < r.input.size(); ++i) r.input[i] = static_cast<u8>(fill + i);
  return r;
}

// Three ticks of data: a side recording gets 3 records and no samples, a battle gets 6 records
// (slots 0 and 1 in each tick) and 3 samples. Records go in through add, which also makes them
// available to find.
BattleRecording sample_recording(RecordingKind kind, u32 rate) {
  BattleRecording r;
  r.kind = kind;
  r.ticks = 3;
  r.rate = rate;
  for (u32 tick = 0; tick < 3; ++tick) {
    r.add(filled_record(tick, 0, static_cast<u8>(tick)));
    if (kind == RecordingKind::battle) {
      r.add(filled_record(tick, 1, static_cast<u8>(100 + tick)));
      r.samples.push_back({0x1000u << tick, static_cast<u8>(10 * tick), 200});
    }
  }
  return r;
}

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Lowest byte first, whatever the host's byte order: 4,000,000 is 0x003D0900 and becomes 00 09 3D
// 00.
void put32(std::string& out, u32 value) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(value >> (8 * b)));
}

// A version-1 file: no rate word after the record count.
std::string version_one(const BattleRecording& r) {
  std::string v2 = encode_battle_recording(r);
  // The current header is 24 bytes long with the rate word at 20 to 23. Keeping the first 20 bytes
  // and going on from byte 24 drops just that word, and byte 5 is the version digit in the magic.
  std::string v1 = v2.substr(0, 20);
  v1[5] = '1';
  return v1 + v2.substr(24);
}

TEST(BattleRecording, BothKindsAndRatesComeBackAsWritten) {
  for (const RecordingKind kind : {RecordingKind::side, RecordingKind::battle}) {
    for (const u32 rate : {30u, 60u}) {
      const BattleRecording written = sample_recording(kind, rate);
      const std::string bytes = encode_battle_recording(written);
      // The length is given explicitly because the magic ends in a null byte, where a plain
      // literal would stop.
      EXPECT_EQ(bytes.substr(0, 8), std::string("TKREC2\n\0", 8));
      // The low byte of the word holds the rate and 0x100 marks a battle: 60 gives 60 for a side
      // and 316 for a battle.
      EXPECT_EQ(static_cast<u8>(bytes[20]) | static_cast<u8>(bytes[21]) << 8,
                rate + (kind == RecordingKind::battle ? 0x100 : 0));
      BattleRecording read;
      ASSERT_TRUE(decode_battle_recording(bytes_of(bytes), read));
      EXPECT_EQ(read.kind, kind);
      EXPECT_EQ(read.ticks, 3u);
      EXPECT_EQ(read.rate, rate);
      EXPECT_TRUE(read.rate_known);
      EXPECT_EQ(read.records, written.records);
      EXPECT_EQ(read.samples, written.samples);
      // Compares the index too, so decoding has to rebuild the same keys that add made while
      // recording.
      EXPECT_EQ(read.index, written.index);
    }
  }
}

TEST(BattleRecording, VersionOneBattlesTakeTheGamesRateAndSidesKeepThirty) {
  for (const RecordingKind kind : {RecordingKind::side, RecordingKind::battle}) {
    BattleRecording read;
    // Recorded at 60 so that the expected 30 cannot come from the sample itself; the rate is lost
    // with the dropped word. rate_known tells a side's fixed 30 from a battle's, which is not
    // known from the file.
    ASSERT_TRUE(decode_battle_recording(bytes_of(version_one(sample_recording(kind, 60))), read));
    EXPECT_EQ(read.rate, 30u);
    EXPECT_EQ(read.rate_known, kind == RecordingKind::side);
    EXPECT_EQ(read.records.size(), kind == RecordingKind::side ? 3u : 6u);
    EXPECT_EQ(read.samples.size(), kind == RecordingKind::side ? 0u : 3u);
  }
}

TEST(BattleRecording, ShortAndOversizedFilesCannotBeRead) {
  const std::string whole = encode_battle_recording(sample_recording(RecordingKind::battle, 30));
  // Header plus six records of 180 bytes, which is 1104; the four-byte sample count starts there.
  const std::size_t records_end = 24 + 6 * 180;
  struct Case {
    const char* name;
    std::string bytes;
    bool readable;
    std::size_t samples;
  };
  // Bytes 16 to 19 are the record count, lowest byte first. Byte 19 is already 0 because the
  // sample holds only 6 records.
  std::string huge_records = whole.substr(0, 24);
  huge_records[16] = '\x00';
  huge_records[17] = '\x09';
  huge_records[18] = '\x3D';  // 4,000,000 records in a 24-byte file
  std::string too_many = huge_records;
  too_many[16] = '\x01';  // 4,000,001
  // The two sample counts part at the limit: 4,000,000 is accepted as a count, so the absent
  // samples make the file unreadable, while 4,000,001 is taken as no samples and the records are
  // still read.
  std::string huge_samples = whole.substr(0, records_end);
  put32(huge_samples, 4000000);
  std::string beyond_limit = whole.substr(0, records_end);
  put32(beyond_limit, 4000001);
  // Samples are optional but not partly so: a file that stops before or within the sample count
  // reads with none, while one that stops inside the samples is refused.
  const Case cases[] = {
      {"whole", whole, true, 3},
      {"records end before the sample count", whole.substr(0, records_end), true, 0},
      {"half a sample count", whole.substr(0, records_end + 2), true, 0},
      {"a sample short", whole.substr(0, whole.size() - 1), false, 0},
      {"a record short", whole.substr(0, records_end - 1), false, 0},
      {"header short", whole.substr(0, 23), false, 0},
      {"another magic", "TKREC3\n" + whole.substr(7), false, 0},
      {"empty", "", false, 0},
      {"4,000,000 records in 24 bytes", huge_records, false, 0},
      {"more than 4,000,000 records", too_many, false, 0},
      {"4,000,000 samples that are not there", huge_samples, false, 0},
      {"a sample count past the limit is no samples", beyond_limit, true, 0},
  };
  for (const Case& c : cases) {
    BattleRecording read;
    // Each case decodes into a fresh recording, so nothing from the case before can satisfy the
    // sample check.
    EXPECT_EQ(decode_battle_recording(bytes_of(c.bytes), read), c.readable) << c.name;
    if (c.readable) {
      EXPECT_EQ(read.samples.size(), c.samples) << c.name;
    }
  }
}

TEST(BattleRecording, TheLaterOfTwoRecordsWinsAndSidesAreKeyedByParity) {
  BattleRecording battle;
  battle.kind = RecordingKind::battle;
  battle.add(filled_record(5, 2, 1));
  battle.add(filled_record(5, 2, 9));
  battle.add(filled_record(5, 0, 4));
  ASSERT_NE(battle.find(5, 2), nullptr);
  EXPECT_EQ(battle.find(5, 2)->input[0], 9) << "the later one";
  EXPECT_EQ(battle.find(5, 0)->input[0], 4) << "slots 0 and 2 apart in a battle";
  EXPECT_EQ(battle.find(6, 2), nullptr);

  // Kind is left at its default, which behaves as a side recording: slots share a key by parity,
  // so slot 2 answers to 0 but not to 1. The record itself keeps slot 2.
  BattleRecording side;
  side.add(filled_record(7, 2, 3));
  ASSERT_NE(side.find(7, 0), nullptr) << "slot 2 is found under slot 0";
  EXPECT_EQ(side.find(7, 0)->slot, 2u);
  EXPECT_EQ(side.find(7, 1), nullptr);
  BattleRecording read;
  // The folding of slots has to survive a round trip, as find on the decoded copy uses the index
  // that decoding built.
  ASSERT_TRUE(decode_battle_recording(bytes_of(encode_battle_recording(side)), read));
  EXPECT_NE(read.find(7, 0), nullptr);
}

TEST(BattleRecording, NamesBecomePathsUnderTheBaseFolder) {
  const fs::path base = "/opt/talvok";
  struct Case {
    std::string name;
    bool battle;
    fs::path path;
  };
  // Absolute names skip both the base folder and the added extension. The two names with colons
  // differ in where the dot stands: fourth from the end in a.b:c, which stays as it is, and second
  // from the end in ab:c.d, which gets .brec.
  const Case cases[] = {
      {"best", false, base / "recordings/best.brec"},
      {"best.rec", false, base / "recordings/best.rec"},
      {"best", true, base / "replays/best.brec"},
      {"sub/take", false, base / "recordings/sub/take.brec"},
      {"a.b:c", false, base / "recordings/a.b:c"},
      {"ab:c.d", false, base / "recordings/ab:c.d.brec"},
      {"/x/y.brec", false, "/x/y.brec"},
      {"/x/y", true, "/x/y"},
  };
  for (const Case& c : cases) EXPECT_EQ(recording_path(c.name, c.battle, base), c.path) << c.name;
}

TEST(BattleRecording, FilesAreWrittenListedAndPruned) {
  test_support::TempDir dir;
  const fs::path replays = dir.path() / "replays";
  EXPECT_TRUE(list_battle_recordings(replays).empty()) << "no folder";
  // One battle more than pruning keeps. The two-digit number makes name order the same as number
  // order, and the first write also has to create the folder.
  for (int i = 0; i < 31; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "battle-20261230-1200%02d.brec", i);
    ASSERT_TRUE(write_battle_recording(sample_recording(RecordingKind::battle, 30), replays / name));
  }
  ASSERT_TRUE(write_battle_recording(sample_recording(RecordingKind::side, 30), replays / "mine.brec"));
  std::ofstream(replays / "battle-notes.txt") << "kept";
  // 31 battles and mine.brec; the text file is not listed.
  EXPECT_EQ(list_battle_recordings(replays).size(), 32u);
  // Names come without their extension and in descending order, so mine stands before the battles
  // and the highest battle number follows it.
  EXPECT_EQ(list_battle_recordings(replays).front(), "mine");
  EXPECT_EQ(list_battle_recordings(replays)[1], "battle-20261230-120030");
  prune_battle_recordings(replays);
  EXPECT_FALSE(fs::exists(replays / "battle-20261230-120000.brec")) << "the smallest name goes";
  EXPECT_TRUE(fs::exists(replays / "battle-20261230-120001.brec"));
  EXPECT_TRUE(fs::exists(replays / "battle-20261230-120030.brec"));
  EXPECT_TRUE(fs::exists(replays / "mine.brec"));
  EXPECT_TRUE(fs::exists(replays / "battle-notes.txt"));
  // A second pass finds 30 battles and must delete nothing more.
  prune_battle_recordings(replays);
  EXPECT_EQ(list_battle_recordings(replays).size(), 31u) << "30 battles and one other";

  BattleRecording read;
  ASSERT_TRUE(read_battle_recording(read, replays / "battle-20261230-120030.brec"));
  EXPECT_EQ(read.records, sample_recording(RecordingKind::battle, 30).records);
  EXPECT_FALSE(read_battle_recording(read, replays / "missing.brec"));
}

TEST(BattleRecording, AFailedWriteLeavesWhatWasThere) {
  test_support::TempDir dir;
  const fs::path target = dir.path() / "recordings" / "take.brec";
  fs::create_directories(target / "inside");  // a folder in the way: the rename cannot replace it
  EXPECT_FALSE(write_battle_recording(sample_recording(RecordingKind::side, 30), target));
  EXPECT_TRUE(fs::exists(target / "inside"));
  // The one entry is the target folder itself; a leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left beside it";
}

}  // namespace
}  // namespace talvok
