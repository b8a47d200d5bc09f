/*
 * Checks parse_json in two ways. Random strict documents are written by the nlohmann library, read
 * by both parsers and compared node by node, while hand-written tables cover the places where the
 * reader is looser or stricter than JSON, its escapes and its limits. The remaining tests cover
 * number reading under another locale and the lookups json_member and json_item.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "talvok/mesh_pack/json_value.h"

namespace talvok {
namespace {

// Our tree equals the library's tree of the same text.
void expect_same_tree(const JsonValue& ours, const nlohmann::ordered_json& theirs) {
  switch (theirs.type()) {
    case nlohmann::json::value_t::null: EXPECT_EQ(ours.kind, JsonValue::null); break;
    case nlohmann::json::value_t::boolean:
      ASSERT_EQ(ours.kind, JsonValue::boolean);
      // A boolean has no field of its own here; it is kept in number as 1 or 0.
      EXPECT_EQ(ours.number, theirs.get<bool>() ? 1.0 : 0.0);
      break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      ASSERT_EQ(ours.kind, JsonValue::number_kind);
      // Exact equality is meant: both parsers must arrive at the same double, whether the text was
      // an integer or a fraction.
      EXPECT_EQ(ours.number, theirs.get<double>());
      break;
    case nlohmann::json::value_t::string:
      ASSERT_EQ(ours.kind, JsonValue::string);
      EXPECT_EQ(ours.text, theirs.get<std::string>());
      break;
    case nlohmann::json::value_t::array:
      ASSERT_EQ(ours.kind, JsonValue::array);
      // The sizes are asserted first because the loop indexes both trees. A failed ASSERT leaves
      // just this call, so the callers further up go on comparing.
      ASSERT_EQ(ours.items.size(), theirs.size());
      for (std::size_t i = 0; i < ours.items.size(); ++i) expect_same_tree(ours.items[i], theirs[i]);
      break;
    case nlohmann::json::value_t::object: {
      ASSERT_EQ(ours.kind, JsonValue::object);
      ASSERT_EQ(ours.members.size(), theirs.size());
      // Members are compared by position, which works because ordered_json keeps the order of
      // insertion and the reader must keep that of the text.
      std::size_t i = 0;
      for (const auto& [name, value] : theirs.items()) {
        EXPECT_EQ(ours.members[i].name, name);
        expect_same_tree(ours.members[i].value, value);
        ++i;
      }
      break;
    }
    default: FAIL() << "unexpected kind";
  }
}

// A random strict document: names unique within their object, numbers short, strings of
// ASCII with every escape the writer uses.
nlohmann::ordered_json random_document(std::mt19937& random, int depth) {
  // From depth 5 on, only the four leaf kinds are drawn, which ends the recursion.
  const int kind = depth >= 5 ? random() % 4 : random() % 6;
  auto text = [&] {
    std::string s;
    const int length = random() % 12;
    // Gives 1 to 127: no zero byte and nothing outside ASCII, but control characters, quotes and
    // backslashes that the writer must escape.
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(1 + random() % 127));
    return s;
  };
  switch (kind) {
    case 0: return nullptr;
    case 1: return random() % 2 == 0;
    case 2: {
      if (random() % 2) return static_cast<int>(random() % 200000) - 100000;
      return std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    }
    case 3: return text();
    case 4: {
      auto array = nlohmann::ordered_json::array();
      const int n = random() % 5;
      for (int i = 0; i < n; ++i) array.push_back(random_document(random, depth + 1));
      return array;
    }
    default: {
      auto object = nlohmann::ordered_json::object();
      const int n = random() % 5;
      // The appended index keeps names unique even when text() repeats itself: n is at most 4, so
      // i is one digit and the last characters differ.
      for (int i = 0; i < n; ++i) object[text() + std::to_string(i)] = random_document(random, depth + 1);
      return object;
    }
  }
}

TEST(JsonReader, RandomStrictDocumentsReadAsTheLibraryReadsThem) {
  std::mt19937 random(54);
  for (int round = 0; round < 400; ++round) {
    const nlohmann::ordered_json document = random_document(random, 0);
    // Even rounds write compact text, odd rounds indent by 2, so whitespace between tokens is
    // covered as well.
    const std::string text = document.dump(round % 2 == 0 ? -1 : 2);
    const std::optional<JsonValue> ours = parse_json(text);
    ASSERT_TRUE(ours) << text;
    expect_same_tree(*ours, nlohmann::ordered_json::parse(text));
  }
}

std::string nested_arrays(int count) { return std::string(count, '[') + std::string(count, ']'); }

struct DeviationCase {
  const char* name;
  std::string text;
  bool ok;
};

TEST(JsonReader, AcceptsAndRefusesAsTheReaderIsDefined) {
  // With 65 arrays the innermost lies 64 levels below the outermost, the deepest accepted. Text
  // after the top value is ignored, so truex passes alone, but within an array a comma or bracket
  // must follow.
  const DeviationCase cases[] = {
      {"empty object", "{}", true},
      {"empty object with space", "{ \n }", true},
      {"empty array with space", "[\t]", true},
      {"trailing comma in object", "{\"a\":1,}", false},
      {"trailing comma in array", "[1,]", false},
      {"65 nested arrays", nested_arrays(65), true},
      {"66 nested arrays", nested_arrays(66), false},
      {"missing colon", "{\"a\" 1}", false},
      {"name not a string", "{a:1}", false},
      {"unclosed string", "\"abc", false},
      {"unclosed array", "[1, 2", false},
      {"no number", "-", false},
      {"text after the value not examined", "{} trailing", true},
      {"true followed by a letter at the top", "truex", true},
      {"true followed by a letter in an array", "[truex]", false},
      {"leading plus accepted", "+1", true},
      {"hexadecimal accepted", "0x10", true},
      {"number past 64 characters in an array", "[" + std::string(70, '1') + "]", false},
      {"empty text", "", false},
  };
  for (const DeviationCase& c : cases) EXPECT_EQ(parse_json(c.text).has_value(), c.ok) << c.name;
}

// An escape above ASCII is expected as a single question mark, whereas raw bytes, even a bare tab,
// pass unchanged. An unknown escape such as \q just loses its backslash.
TEST(JsonReader, ResolvesEscapesByteForByte) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {R"("\u0041")", "A"},
      {R"("\u00e9")", "?"},
      {R"("\u004A\u004a")", "JJ"},
      {R"("\/\\\"")", "/\\\""},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\q")", "q"},
      {"\"\xc3\xa9\"", "\xc3\xa9"},
      {"\"tab\there\"", "tab\there"},
  };
  for (const Case& c : cases) {
    const std::optional<JsonValue> value = parse_json(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->text, c.bytes) << c.text;
  }
}

TEST(JsonReader, ReadsNumbersInTheClassicFormWhateverTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that previous points to.
  const std::string saved = previous ? previous : "C";
  const bool comma_locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // The last number has 1 + 63 = 64 characters, the longest length accepted.
  const std::optional<JsonValue> value = parse_json("[1.5, 2e3, 1" + std::string(63, '0') + "]");
  // Restored before the first ASSERT, which could otherwise leave the test with the changed locale
  // still set for the tests after it.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->items[0].number, 1.5);
  EXPECT_EQ(value->items[1].number, 2000.0);
  EXPECT_EQ(value->items[2].number, 1e63);
  if (!comma_locale) GTEST_LOG_(INFO) << "no comma locale here; read in the classic locale only";
}

// Both members named "a" are kept, hence the size of 3, and a lookup returns the first. Asking an
// object for an item, or an array for a member, gives null.
TEST(JsonReader, MemberAndItemFindTheFirstAndStayInRange) {
  const std::optional<JsonValue> value = parse_json(R"({"a": 1, "b": [true, null], "a": 2})");
  ASSERT_TRUE(value);
  ASSERT_EQ(value->members.size(), 3u);
  ASSERT_NE(json_member(*value, "a"), nullptr);
  EXPECT_EQ(json_member(*value, "a")->number, 1.0);
  EXPECT_EQ(json_member(*value, "c"), nullptr);
  const JsonValue* b = json_member(*value, "b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(json_item(*b, 0)->kind, JsonValue::boolean);
  EXPECT_EQ(json_item(*b, 1)->kind, JsonValue::null);
  EXPECT_EQ(json_item(*b, 2), nullptr);
  EXPECT_EQ(json_item(*value, 0), nullptr);
  EXPECT_EQ(json_member(*b, "a"), nullptr);
}

}  // namespace
}  // namespace talvok
