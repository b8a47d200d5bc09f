// The resource and pack paths recompiled, against a reference built here from the tables of
// categories, folders and number parts; the examples as fixed texts; the output bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data_guest.h"

namespace data_test {
namespace {

// Runs the guest's path builders through one fixture call and compares each text with one composed
// here from switch tables. A case travels as an Args value: the fixture turns it into seven words
// for the guest, and Reference turns the same value into the expected text. Reference takes the
// fighter codes from the guest's own table, so it checks how a path is put together and not the
// codes. The pack builder changes to the compact form when two guest words are 1, so comparisons
// with the long form need those words left as a new guest has them.
constexpr u32 kOutBytes = 256;
// None of the four bytes is zero, so even a lone terminator written just past the 256 bytes
// changes the word.
constexpr u32 kGuard = 0x5AFEC0DEu;
constexpr u32 kOptionsInstalled = symbols::sym_GameOptions + 0x1A98;

// A width such as %02d is a minimum: -1 gives "-1" and 300 gives "300".
std::string format(const char* pattern, int a) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

// has_suffix tells a null suffix pointer from a given text. The reference appends suffix without
// looking at the flag, so suffix must be empty when the flag is false.
struct Args {
  int category, id, variant, number, sub;
  std::string suffix;
  bool has_suffix;
};

// The reference: what the tables of the paths say, written independently of the game's code.
class Reference {
 public:
  explicit Reference(DataGuest& guest) {
    for (u32 id = 0; id < 92; ++id) codes_.push_back(guest.text(guest.word(symbols::sym_CharCodeTable + 4 * id)));
  }

  std::string resource(const Args& a) const {
    const std::string n = ddnn(a);
    std::string path;
    switch (a.category) {
      case 0: path = "cmn/" + n; break;
      // Ids below 92 include negative ones: -1 gives "chr/---", while 92 gives "chr/092".
      case 1: case 3: path = a.id < 92 ? "chr/" + code(a.id) : "chr/" + format("%03d", a.id); break;
      case 2: path = "stg/" + stage_folder(a.id); break;
      case 4: path = a.id == 0 ? "2d/game/" + n : "2d/game/chr/" + code(a.id) + "/" + n; break;
      case 5: path = "eft/" + category_code(a.id); break;
      case 6: path = "eft/chr/" + code(a.id); break;
      case 7: path = "eft/stg/" + stage_folder(a.id); break;
      case 9: path = "eft/story/" + code(a.id); break;
      case 10: path = "eft/minigame/" + format("%03d", a.id); break;
      case 11: path = "2d/chrsel/" + n; break;
      case 12: path = "2d/title/" + n; break;
      case 13: path = (a.sub == 0 ? "2d/menu/" : "2d/sub/") + n; break;
      case 14: path = "2d/option/" + n; break;
      case 15: path = "2d/result/" + n; break;
      case 16: {
        static const char* const fonts[6] = {"story/story_000", "story/story_001", "story/story_002",
                                             "story/story_003", "story/story_004", "story/story_cmn"};
        // The remainder keeps the sign of the variant: 99 picks entry 3, while -1 stays -1 and is
        // taken as entry 1.
        const int index = a.variant % 6;
        path = a.id == 0 ? "font/" + n : std::string("font/") + fonts[index < 0 ? 1 : index];
        break;
      }
      case 18: path = "cpu/" + code(a.id) + "/" + n; break;
      case 19: path = "mcard/" + n; break;
      case 20: path = "minigame/" + format("%03d", a.id) + "/" + n; break;
      case 21: path = "2d/story/" + n; break;
      case 22: path = "2d/name/" + n; break;
      // An id of 92 or more leaves the path empty, so the suffix stands alone; -1 still counts as
      // a battle id.
      case 23: path = a.id == 0 ? "2d/mission/" + n : (a.id < 92 ? "2d/mission/battle/" + n : ""); break;
      case 24: path = "2d/extra/" + n; break;
      case 25: path = "2d/secret/" + n; break;
      case 26: path = "2d/logo/" + n; break;
      case 27: path = "2d/rank/" + n; break;
      case 28: path = "2d/nextstg/" + n; break;
      case 29: path = "2d/vs/" + (a.id < 92 ? code(a.id) : format("%03d", a.id)) + "/" + n; break;
      case 30: path = "2d/op/" + n; break;
      case 33: path = "2d/game/" + n; break;
      default: break;
    }
    // Categories whose folder is followed by the number part. The others carry their number in the
    // switch or have none, as fonts with a non-zero id do.
    const std::vector<int> numbered = {1, 2, 3, 5, 6, 7, 9, 10};
    if (std::find(numbered.begin(), numbered.end(), a.category) != numbered.end()) path += number_part(a);
    return bounded(path + a.suffix);
  }

  std::string pack(const Args& a) const {
    const std::string n = ddnn(a);
    std::string folder;
    switch (a.category) {
      case 0: folder = "cmn/" + n; break;
      case 1: case 3: folder = a.id < 92 ? "chr/" + code(a.id) : "chr/" + format("%03d", a.id); break;
      // The id goes in as it stands, without the renumbering of stage_code(): stage 31 is
      // "stg/031" in a pack path and "stg/051" in a resource path.
      case 2: folder = a.id == 36 ? "stg/extra" : "stg/" + format("%03d", a.id); break;
      case 4: folder = "game/" + n; break;
      case 5: folder = "eft/" + category_code(a.id); break;
      case 6: folder = "eft/chr/" + code(a.id); break;
      // stage_code() ends at 35, so stage 36 gives "eft/stg/---" here where resource() has
      // "eft/stg/extra".
      case 7: folder = "eft/stg/" + stage_code(a.id); break;
      case 9: folder = "eft/story/" + code(a.id); break;
      case 10: folder = "eft/minigame/" + format("%03d", a.id); break;
      case 11: folder = "2d/chrsel/" + n; break;
      case 12: folder = "2d/title/" + n; break;
      case 14: folder = "2d/option/" + n; break;
      case 15: folder = "2d/result/" + n; break;
      case 18: folder = "cpu/" + code(a.id); break;
      case 20: folder = a.id <= 0 ? "minigame/cmn" : "minigame/" + format("%03d", a.id); break;
      case 21: folder = "story/" + (a.id < 92 ? code(a.id) : format("%03d", a.id)) + "/" + n; break;
      case 23: folder = "2d/mission/" + (a.id < 92 ? code(a.id) : format("%03d", a.id)) + "/" + n; break;
      case 24: folder = "2d/extra/" + n; break;
      case 26: folder = "2d/logo/" + n; break;
      case 27: folder = "2d/rank/" + n; break;
      case 28: folder = "2d/nextstg/" + n; break;
      case 29: folder = "2d/vs/" + (a.id < 92 ? code(a.id) : format("%03d", a.id)) + "/" + n; break;
      case 30: folder = "2d/op/" + n; break;
      case 33: folder = "2d/game/" + n; break;
      case 34: folder = "snd/se/"; break;  // the set has no name
      case 35: folder = "snd/se/stg" + format("%02d", a.id); break;
      case 36: folder = "snd/se/se_sys_" + code(a.id); break;
      case 37: folder = "voice/" + code(a.id) + "/0000"; break;  // no fighter: voice set 0
      default: break;
    }
    const std::vector<int> numbered = {1, 2, 3, 5, 6, 7, 9, 20};
    if (std::find(numbered.begin(), numbered.end(), a.category) != numbered.end()) folder += number_part(a);
    return bounded("fpack/" + folder + a.suffix);
  }

  // A two-character group, then the id, then the number. Groups 01, 02 and 03 write the id in
  // hexadecimal, the rest in decimal.
  std::string compact(const Args& a) const {
    std::string path;
    switch (a.category) {
      case 2: path = "00" + format("%02d", a.id); break;
      case 1: path = "01" + format("%02x", a.id); break;
      case 33: path = "02" + format("%02x", a.id); break;
      case 5: path = "03" + format("%02x", a.id); break;
      default: path = "ff" + format("%02d", a.id); break;
    }
    const std::vector<int> numbered = {1, 2, 3, 5, 6, 7, 9, 20, 33};
    if (std::find(numbered.begin(), numbered.end(), a.category) != numbered.end()) {
      // Without a sub number the digits follow the id directly; with one a slash comes first, so
      // sub 3 turns "010a1000" into "010a/1000_03".
      path += a.sub == 0 ? ddnn(a) : "/" + ddnn(a) + "_" + format("%02d", a.sub % 100);
    }
    return bounded(path + a.suffix);
  }

 private:
  // The hundreds of the number are added to the variant and wrapped at 100: variant 99 with number
  // 1234 gives 99 + 12 = 111, so 11, then 34. Negative remainders keep their sign: variant 5 with
  // number -7 gives "05-7".
  static std::string ddnn(const Args& a) {
    return format("%02d", (a.variant + a.number / 100) % 100) + format("%02d", a.number % 100);
  }
  static std::string number_part(const Args& a) {
    return "/" + ddnn(a) + (a.sub == 0 ? "" : "_" + format("%02d", a.sub % 100));
  }
  // 255 characters leave room for the terminator. The cut comes after the suffix is added, so an
  // overlong suffix loses its end.
  static std::string bounded(const std::string& path) { return path.substr(0, 255); }
  std::string code(int id) const { return id >= 0 && id < 92 ? codes_[id] : "---"; }
  // Stages 31 to 35 move up by 20, so 35 is "055"; 1 to 30 keep their number, and ids outside 0 to
  // 35 give dashes.
  static std::string stage_code(int id) {
    if (id < 0 || id > 35) return "---";
    if (id == 0) return "cmn";
    return format("%03d", id <= 30 ? id : 50 + (id - 30));
  }
  static std::string stage_folder(int id) { return id < 36 ? stage_code(id) : (id == 36 ? "extra" : format("%03d", id)); }
  static std::string category_code(int id) {
    static const char* const codes[3] = {"cmn", "chr", "stg"};
    return id >= 0 && id < 3 ? codes[id] : "---";
  }
  std::vector<std::string> codes_;
};

class ResourcePathsTest : public ::testing::Test {
 protected:
  // Runs a builder into the output area with a guard word after its 256 bytes.
  std::string build(u32 function, const Args& a) {
    guest.set_word(DataGuest::kOut + kOutBytes, kGuard);
    // A missing suffix goes to the guest as address 0 and not as an empty text, so the builder's
    // null case is run too.
    const u32 suffix = a.has_suffix ? guest.put_text(a.suffix) : 0;
    guest.call(function, {DataGuest::kOut, static_cast<u32>(a.category), static_cast<u32>(a.id),
                          static_cast<u32>(a.variant), static_cast<u32>(a.number), static_cast<u32>(a.sub), suffix});
    EXPECT_EQ(guest.word(DataGuest::kOut + kOutBytes), kGuard) << "the output ran past 256 bytes";
    return guest.text(DataGuest::kOut);
  }
  std::string resource(const Args& a) { return build(symbols::sym_build_resource_path, a); }
  std::string pack(const Args& a) { return build(symbols::sym_GdBuildPackPath, a); }
  std::string compact(const Args& a) { return build(symbols::sym_GdBuildCompactPath, a); }

  DataGuest guest;
};

TEST_F(ResourcePathsTest, EveryCategoryAndEdgeIdMatchesTheReference) {
  const Reference reference(guest);
  const std::string long_suffix(300, 'x');
  const struct {
    std::string text;
    bool given;
  } suffixes[] = {{"", false}, {".fpk", true}, {long_suffix, true}};
  // The ids sit at the edges of the tables: below them, the common entry, an ordinary one, the
  // first renumbered stage, the extra stage, the first id past the fighter codes and one far past.
  const int ids[] = {-1, 0, 5, 31, 36, 92, 300};
  // The rows give the number parts "1000", "1134_03", "-100" and "05-7_42": a plain one, a wrapped
  // variant with a sub number, and two from negative input.
  const struct {
    int variant, number, sub;
  } numbers[] = {{0, 1000, 0}, {99, 1234, 3}, {-1, 0, 0}, {5, -7, 142}};
  // 0 to 40 takes in numbers without a case, such as 8, 17 and 38, so the default branches are
  // compared as well.
  for (int category = 0; category <= 40; ++category) {
    for (const int id : ids) {
      for (const auto& n : numbers) {
        for (const auto& s : suffixes) {
          const Args a{category, id, n.variant, n.number, n.sub, s.given ? s.text : "", s.given};
          const std::string what = "category " + std::to_string(category) + " id " + std::to_string(id) +
                                   " variant " + std::to_string(n.variant) + " number " + std::to_string(n.number) +
                                   " sub " + std::to_string(n.sub) + " suffix of " + std::to_string(a.suffix.size());
          ASSERT_EQ(resource(a), reference.resource(a)) << what;
          ASSERT_EQ(pack(a), reference.pack(a)) << what;
          ASSERT_EQ(compact(a), reference.compact(a)) << what;
        }
      }
    }
  }
}

TEST_F(ResourcePathsTest, TheExamplesGiveTheirFixedTexts) {
  const std::string code5 = guest.text(guest.word(symbols::sym_CharCodeTable + 4 * 5));
  const struct {
    Args args;
    std::string resource, pack;
  } cases[] = {
      {{1, 5, 0, 1000, 0, "", false}, "chr/" + code5 + "/1000", "fpack/chr/" + code5 + "/1000"},
      {{1, 5, 0, 1000, 3, "", false}, "chr/" + code5 + "/1000_03", "fpack/chr/" + code5 + "/1000_03"},
      {{0, 0, 99, 1234, 0, "", false}, "cmn/1134", "fpack/cmn/1134"},
      {{2, 36, 0, 1000, 0, "", false}, "stg/extra/1000", "fpack/stg/extra/1000"},
      {{2, 40, 0, 1000, 0, "", false}, "stg/040/1000", "fpack/stg/040/1000"},
      {{2, 5, 0, 1000, 0, ".fpk", true}, "stg/005/1000.fpk", "fpack/stg/005/1000.fpk"},
      {{2, 31, 0, 1000, 0, "", false}, "stg/051/1000", "fpack/stg/031/1000"},
      {{34, 2, 0, 0, 0, ".fpk", true}, ".fpk", "fpack/snd/se/.fpk"},
      {{41, 2, 0, 0, 0, ".fpk", true}, ".fpk", "fpack/.fpk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resource(c.args), c.resource) << c.resource;
    EXPECT_EQ(pack(c.args), c.pack) << c.pack;
  }
  EXPECT_EQ(compact({1, 10, 0, 1000, 0, ".fpk", true}), "010a1000.fpk");
}

TEST_F(ResourcePathsTest, ThePackPathTakesTheCompactNameWhileTheInstalledCopyIsInUse) {
  const Args a{1, 10, 0, 1000, 0, ".fpk", true};
  // The compact name needs both words at 1; installed 2 keeps the long path. Just the length of
  // the expected text is compared, since what follows "fpack/chr/" depends on the fighter code
  // table.
  const struct {
    u32 installed, use;
    std::string path;
  } cases[] = {{0, 0, "fpack/chr/"}, {1, 0, "fpack/chr/"}, {0, 1, "fpack/chr/"}, {1, 1, "010a1000.fpk"}, {2, 1, "fpack/chr/"}};
  for (const auto& c : cases) {
    guest.set_word(kOptionsInstalled, c.installed);
    guest.set_word(symbols::sym_GameInstalledUse, c.use);
    EXPECT_EQ(pack(a).substr(0, c.path.size()), c.path) << "installed " << c.installed << " use " << c.use;
  }
}

TEST_F(ResourcePathsTest, LookupsOutsideTheTablesGiveClassZeroAndNoPick) {
  for (const int id : {-1, 92, 300}) {
    EXPECT_EQ(guest.call(symbols::sym_GdCharClass, {static_cast<u32>(id)}), 0u) << id;
    EXPECT_EQ(guest.call(symbols::sym_GdCharPickable, {static_cast<u32>(id)}), 0u) << id;
  }
  // 91 is the last id of the code table and can be picked, while 85 lies inside it and cannot, so
  // the answer is more than a range check.
  EXPECT_EQ(guest.call(symbols::sym_GdCharPickable, {91}), 1u);
  EXPECT_EQ(guest.call(symbols::sym_GdCharPickable, {85}), 0u);
}

}  // namespace
}  // namespace data_test
