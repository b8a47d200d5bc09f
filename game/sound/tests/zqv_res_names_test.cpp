// The zqv resources' names recompiled: names to requests (kind-0 entries through their
// neighbours), the attribute lists (the shared list wins), and the tuning tables over opens
// and closes of several resources.
#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

sw::ZqvdImage named_bank() {
  sw::ZqvdImage image;
  image.name = "voices";
  image.names = {
      {"punch", sw::name_code(1, 3, 61), sw::attrs({sw::attr_number(5, 4), sw::attr_number(6, 300)})},
      {"alias", sw::name_code(2, 1, 2), sw::attrs({sw::attr_text("hello"), sw::attr_number(9, 1)})},
      {"alias", 0, {}},  // after its namesake: resolves through the entry before it
      {"kick", sw::name_code(3, 7), {}},
      {"lonely", 0, {}},
      {"conf", sw::name_code(6, 2), {}},
      {"odd", sw::name_code(4, 1), {}},
      {"bad", sw::name_code(9, 1), {}},
      {"zeta", 0, {}},
      {"zeta", sw::name_code(3, 5), {}},
  };
  return image;
}

struct Request {
  i32 found, kind, index, entry;
};

class ZqvResNamesTest : public ZqvResTest {
 protected:
  Request request(i32 id, const std::string& name) {
    const i32 found = op(symbols::sym_zqvResNameToReq, {u32(id), g.text(name), kOut, kOut + 4, kOut + 8});
    return {found, out(0), out(1), out(2)};
  }
  i32 tune(i32 id, const std::string& name) { return op(symbols::sym_zqvResGetTune, {u32(id), g.text(name)}); }
};

TEST_F(ZqvResNamesTest, NamesResolveToRequests) {
  const i32 id = open(named_bank());
  struct Case {
    const char* name;
    Request expected;
  };
  const Case cases[] = {
      {"punch", {1, 1, 3, 61}}, {"alias", {1, 2, 1, 2}}, {"kick", {1, 0, 7, 0}},
      {"conf", {1, 18, 2, 0}},  {"odd", {1, 16, 1, 0}},   {"zeta", {1, 0, 5, 0}},
      {"lonely", {0, -1, 0, 0}}, {"bad", {0, -1, 0, 0}},  {"absent", {0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Request got = request(id, c.name);
    EXPECT_EQ(got.found, c.expected.found) << c.name;
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.index, c.expected.index) << c.name;
    EXPECT_EQ(got.entry, c.expected.entry) << c.name;
  }
  EXPECT_EQ(op(symbols::sym_zqvResNameToReq, {u32(id), g.text(""), kOut, kOut + 4, kOut + 8}), 0);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(id)}), 0);  // every search let go
  EXPECT_EQ(op(symbols::sym_zqvResPlayName, {u32(id), 0}), 4);  // punch, alias, kick, zeta
  EXPECT_EQ(op(symbols::sym_zqvResConfName, {u32(id), kOut}), 1);
  EXPECT_EQ(text_at(g.word(kOut)), "conf");

  sw::ZqvdImage second;
  second.names = {{"other", sw::name_code(3, 2), {}}};
  const i32 other = open(second, 1);
  EXPECT_EQ(op(symbols::sym_zqvResNameToReqAll, {g.text("other"), kOut + 12, kOut, kOut + 4, kOut + 8}), 1);
  EXPECT_EQ(out(3), other);
  EXPECT_EQ(op(symbols::sym_zqvResNameToReqAll, {g.text("kick"), kOut + 12, kOut, kOut + 4, kOut + 8}), 1);
  EXPECT_EQ(out(3), id);
}

TEST_F(ZqvResNamesTest, AttributesOwnAndSharedListsTheSharedOneWins) {
  sw::ZqvdImage image = named_bank();
  const i32 own_only = open(image);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameCategory, {u32(own_only), g.text("punch")}), 4);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameAttr, {u32(own_only), g.text("punch"), kOut}), 1);
  EXPECT_EQ(g.word(kOut), 0x6u);  // category and limit seen
  EXPECT_EQ(out(3), 300);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvResGetNameText, {u32(own_only), g.text("alias")})), "hello");
  EXPECT_EQ(op(symbols::sym_zqvResGetNameFlag, {u32(own_only), g.text("alias")}), 1);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameFlag, {u32(own_only), g.text("kick")}), 0);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameCategory, {u32(own_only), g.text("kick")}), -1);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameAttr, {u32(own_only), g.text("absent"), kOut}), 0);
  EXPECT_EQ(g.word(kOut), 0u);

  image.shared_list = true;
  image.shared_attributes = sw::attrs({sw::attr_number(5, 9), sw::attr_number(13, 1), sw::attr_number(7, 130)});
  const i32 shared = open(image, 1);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameAttr, {u32(shared), g.text("punch"), kOut}), 1);
  EXPECT_EQ(g.word(kOut), 0xEu);  // category, limit and group; code 13 skipped
  EXPECT_EQ(out(2), 9);
  EXPECT_EQ(out(3), 300);
  EXPECT_EQ(out(4), 130);
  EXPECT_EQ(op(symbols::sym_zqvResGetNameCategory, {u32(shared), g.text("kick")}), 9);
}

// Own tables (owner = the resource's name) come first, then the global table; a miss takes
// the first non-negative default met, else 128. Tables follow the opens and closes.
TEST_F(ZqvResNamesTest, TuningOverOpensAndCloses) {
  g.call(symbols::sym_zqv_res_hook_sounds, {});
  sw::ZqvdImage voices;
  voices.name = "voices";
  sw::ZqvdImage tables;
  tables.name = "tables";
  tables.tunes = {
      {"voices", 0, 90, {{"punch", 40}, {"kick", 50}}},
      {"", 0, -1, {{"punch", 70}, {"hit", 80}}},
      {"voices", 1, -1, {{"hit", 1}}},  // kind 1: not used
  };
  const i32 v = open(voices);
  EXPECT_EQ(tune(v, "punch"), 128);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_tune_mode)), 0);
  const i32 t = open(tables, 1);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_tune_mode)), 1);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_retunes)), 1);
  EXPECT_EQ(tune(v, "punch"), 40);
  EXPECT_EQ(tune(v, "kick"), 50);
  EXPECT_EQ(tune(v, "hit"), 80);    // global
  EXPECT_EQ(tune(v, "other"), 90);  // own default
  EXPECT_EQ(tune(t, "punch"), 70);  // no own table
  EXPECT_EQ(tune(t, "other"), 128);
  EXPECT_EQ(tune(77, "punch"), 70);  // a bad id still reads the global table

  // A later own table for the same owner wins over the earlier one.
  sw::ZqvdImage later;
  later.tunes = {{"voices", 0, -1, {{"punch", 10}}}};
  const i32 l = open(later, 2);
  EXPECT_EQ(tune(v, "punch"), 10);
  EXPECT_EQ(tune(v, "other"), 128);
  op(symbols::sym_zqvResClose, {u32(l)});
  EXPECT_EQ(tune(v, "punch"), 40);
  op(symbols::sym_zqvResClose, {u32(t)});
  EXPECT_EQ(tune(v, "punch"), 128);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_tune_mode)), 0);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_res_retunes)), 4);

  // A resource opened after the tables resolves its own table at its open.
  const i32 t2 = open(tables, 3);
  op(symbols::sym_zqvResClose, {u32(v)});
  const i32 v2 = open(voices, 4);
  EXPECT_EQ(tune(v2, "kick"), 50);
  op(symbols::sym_zqvResClose, {u32(t2)});
}

}  // namespace
}  // namespace zqv_test
