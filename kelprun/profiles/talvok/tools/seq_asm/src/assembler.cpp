// Two passes over the source: the first places every line (sizes never depend on label
// values) and collects the labels, the second writes the words.
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "talvok/seq_asm/seq_asm.h"

namespace talvok::seq_asm {
namespace {

// The top two bits of a script operand's descriptor choose the memory forms and the low six name
// the base. 63 alone is an immediate; as a base it is what '#' stands for.
constexpr uint32_t kDisplaced = 0x40;
constexpr uint32_t kIndexed = 0x80;
constexpr uint32_t kImmediate = 63;
// Descriptors from here up make a two-operand command carry its second descriptor in a word of its
// own, see b_in_head().
constexpr uint32_t kFirstBase = 48;
// text[k] assembles to this value plus k, so text[3] is 0x7FFFFF03.
constexpr uint32_t kTextReference = 0x7FFFFF00;
constexpr uint32_t kMaxThreads = 65534;
constexpr uint32_t kMaxWords = 65535;

// Carriage returns count as blanks, so sources with CRLF line ends read the same.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

bool is_identifier(const std::string& text) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
    return false;
  }
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// The line without its comment (';' outside a string).
std::string strip_comment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Skips the character behind a backslash, so an escaped quote does not end the string and
    // expose a later ';'.
    if (line[i] == '\\' && quoted) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ';' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Splits at commas outside brackets and strings.
std::vector<std::string> split_operands(const std::string& text) {
  std::vector<std::string> parts;
  // Blank text gives no parts, while a trailing comma gives an empty last part, which is then
  // refused where an operand or value is read.
  if (trim(text).empty()) return parts;
  std::string part;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Keeps an escape as its two characters; inline_text() resolves it later.
    if (quoted && c == '\\' && i + 1 < text.size()) {
      part += c;
      part += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '[') ++depth;
    if (!quoted && c == ']') --depth;
    if (!quoted && depth == 0 && c == ',') {
      parts.push_back(trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(trim(part));
  return parts;
}

// An operand before it is placed: the descriptor goes wherever the command's shape puts it, and
// the extra words follow in this order.
struct Operand {
  uint32_t descriptor = 0;
  std::vector<uint32_t> extra;
};

// The effect machine's descriptors.
constexpr uint32_t kEftLastRegister = 32;
constexpr uint32_t kEftImmediate = 44;
constexpr uint32_t kEftIndexed = 45;
constexpr uint32_t kEftVector = 46;
constexpr uint32_t kEftMatrix = 47;
constexpr uint32_t kEftInteger = 48;
constexpr uint32_t kEftIntegerAt = 49;

struct FixedRecord {
  const char* name;
  uint32_t descriptor;
};

constexpr FixedRecord kFixedRecords[] = {{"sys", 34},     {"pad", 35},       {"padsum", 36},
                                         {"options", 38}, {"gamestate", 39}, {"battle", 41},
                                         {"players", 42}};

// A nested operand as an index or element word: the descriptor in the top byte, then its
// extra words.
std::vector<uint32_t> nested_words(const Operand& op) {
  std::vector<uint32_t> words{op.descriptor << 24};
  words.insert(words.end(), op.extra.begin(), op.extra.end());
  return words;
}

// Runs one pass. Both passes execute the same code and must emit the same number of bytes for
// every line; they differ in the labels they start with and in whether an unknown label is an
// error. An object serves for one run, since run() moves its output away.
class Assembler {
 public:
  Assembler(const std::vector<CommandForm>& forms, const std::vector<CommandForm>& effect_forms,
            bool final_pass, std::map<std::string, uint32_t> labels)
      : forms_(forms), effect_forms_(effect_forms), final_(final_pass), labels_(std::move(labels)) {}

  Assembly run(const std::string& source) {
    std::istringstream in(source);
    std::string raw;
    for (line_ = 1; std::getline(in, raw); ++line_) statement(trim(strip_comment(raw)));
    out_.labels = labels_;
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw AsmError(line_, message); }

  // The offset of the next byte. Everything is emitted in whole words, so it stays a multiple of
  // 4.
  uint32_t here() const { return static_cast<uint32_t>(out_.bytes.size()); }

  // Little-endian: 0x12345678 is stored as 78 56 34 12.
  void put(uint32_t word) {
    for (int i = 0; i < 4; ++i) out_.bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
  }

  // Overwrites a word that put() has already written; it does not grow the output.
  void patch(uint32_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) out_.bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
  }

  void define_label(const std::string& name) {
    // Duplicates are checked against this pass's own definitions, because in the second pass
    // labels_ already holds every label from the first.
    if (defined_.count(name) != 0) fail("label '" + name + "' defined twice");
    defined_.insert({name, here()});
    labels_[name] = here();
  }

  void statement(std::string text) {
    // The part before the colon must be an identifier, so a colon inside a string is not taken for
    // a label. One label is split off per line, and it gets the offset before anything on that
    // line is emitted.
    if (const auto colon = text.find(':'); colon != std::string::npos &&
                                           is_identifier(trim(text.substr(0, colon)))) {
      define_label(trim(text.substr(0, colon)));
      text = trim(text.substr(colon + 1));
    }
    if (text.empty()) return;
    const auto space = text.find_first_of(" \t");
    const std::string head = text.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : trim(text.substr(space));
    if (head == ".program") return program(rest);
    if (head == ".effect") return effect_program(rest);
    if (head == ".word") {
      for (const std::string& item : split_operands(rest)) put(expression(item));
      return;
    }
    if (head == ".float") {
      for (const std::string& item : split_operands(rest)) put(float_bits(item));
      return;
    }
    if (head == ".text") return inline_text(rest);
    if (head[0] == '.') fail("unknown directive '" + head + "'");
    // A line that is just text[k] emits the reference as a data word; this has to be tested before
    // the line is read as a command.
    if (text_reference(text)) return put(*text_reference(text));
    instruction(head, split_operands(rest));
  }

  // Items are split at blanks, so "threads=4" must be written without spaces around '='. The name
  // is optional and may stand anywhere among the keys, but there can be just one.
  void program(const std::string& text) {
    std::istringstream in(text);
    PlacedProgram placed{"", here(), 0, 0, 0, false};
    bool seen[3] = {false, false, false};
    for (std::string item; in >> item;) {
      const auto equals = item.find('=');
      if (equals == std::string::npos) {
        if (!placed.name.empty() || !is_identifier(item)) fail("bad program name '" + item + "'");
        placed.name = item;
        continue;
      }
      const std::string key = item.substr(0, equals);
      const uint32_t value = number(item.substr(equals + 1));
      if (key == "threads") {
        placed.threads = value, seen[0] = true;
      } else if (key == "globals") {
        placed.globals = value, seen[1] = true;
      } else if (key == "stack") {
        placed.stack = value, seen[2] = true;
      } else {
        fail("unknown program key '" + key + "'");
      }
    }
    if (!seen[0] || !seen[1] || !seen[2]) fail(".program needs threads=, globals= and stack=");
    if (placed.threads < 1 || placed.threads > kMaxThreads) fail("threads must be 1 to 65534");
    if (placed.globals > kMaxWords || placed.stack > kMaxWords) {
      fail("globals and stack must be at most 65535");
    }
    // The header is four words, the last zero, so the first instruction lies 16 bytes behind the
    // program's recorded offset.
    put(placed.threads);
    put(placed.globals);
    put(placed.stack);
    put(0);
    out_.programs.push_back(placed);
    // Commands and operands from here on are read in the script machine's syntax, until the next
    // .effect.
    effect_ = false;
  }

  // An effect program runs from its first instruction: it has a name and no header.
  void effect_program(const std::string& text) {
    if (!is_identifier(text)) fail(".effect needs a name");
    out_.programs.push_back({text, here(), 0, 0, 0, true});
    effect_ = true;
  }

  // A NUL-terminated string padded with zeros to whole words: it ends at the first word that
  // holds a zero byte, so four characters take a second, zero word.
  void inline_text(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') fail("expected a \"text\"");
    std::string bytes;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      char c = text[i];
      if (c == '\\') {
        // The escaped character must lie before the closing quote: in "a\" the backslash sits
        // right in front of it, so nothing is left to escape.
        if (i + 2 >= text.size()) fail("text ends in an escape");
        const char e = text[++i];
        if (e == 'n') c = '\n';
        else if (e == 't') c = '\t';
        else if (e == '"' || e == '\\') c = e;
        else fail(std::string("unknown escape '\\") + e + "'");
      }
      bytes += c;
    }
    bytes += '\0';
    while (bytes.size() % 4 != 0) bytes += '\0';
    out_.bytes.insert(out_.bytes.end(), bytes.begin(), bytes.end());
  }

  // Empty when the text does not have the form text[...], so callers can try other readings; an
  // index that has the form but is bad or too large is an error at once.
  std::optional<uint32_t> text_reference(const std::string& text) const {
    if (text.rfind("text[", 0) != 0 || text.back() != ']') return std::nullopt;
    const uint32_t k = number(text.substr(5, text.size() - 6));
    if (k > 0xFF) fail("text index above 255");
    return kTextReference + k;
  }

  // Accepts what strtoll reads in base 0, so 0x10 is 16 and 010 is 8. The range covers signed and
  // unsigned 32-bit spellings: -1 and 0xFFFFFFFF give the same word.
  uint32_t number(const std::string& text) const {
    const std::string t = trim(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(t.c_str(), &end, 0);
    if (t.empty() || *end != '\0' || errno != 0 || value < -2147483648LL || value > 0xFFFFFFFFLL) {
      fail("bad number '" + t + "'");
    }
    return static_cast<uint32_t>(value);
  }

  uint32_t float_bits(const std::string& text) const {
    const std::string t = trim(text);
    char* end = nullptr;
    const float value = std::strtof(t.c_str(), &end);
    if (t.empty() || *end != '\0') fail("bad float '" + t + "'");
    // Copies the bit pattern rather than converting the value: 1.5 becomes 0x3FC00000.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

  uint32_t label(const std::string& name) const {
    const auto found = labels_.find(name);
    if (found != labels_.end()) return found->second;
    // In the first pass a label may still lie further down, so 0 takes its place; that is harmless
    // because no line's size depends on the value.
    if (final_) fail("unknown label '" + name + "'");
    return 0;
  }

  // Terms joined by + and -: numbers, labels (their offsets) and text[k].
  uint32_t expression(const std::string& text) const {
    const std::string t = trim(text);
    if (t.empty()) fail("missing value");
    uint32_t total = 0;
    std::size_t at = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
      negative = t[0] == '-';
      at = 1;
    }
    // The bound includes t.size() so that a trailing sign, as in "a+", leads to one more, empty
    // term, which number() refuses.
    while (at <= t.size()) {
      std::size_t next = at;
      while (next < t.size() && t[next] != '+' && t[next] != '-') ++next;
      const std::string term = trim(t.substr(at, next - at));
      uint32_t value;
      if (const auto reference = text_reference(term)) {
        value = *reference;
      } else if (is_identifier(term)) {
        value = label(term);
      } else {
        value = number(term);
      }
      // Unsigned arithmetic wraps, so negative totals come out as two's complement. With end at
      // 0x40 and start at 0x10, "end-start+4" gives 0x34.
      total = negative ? total - value : total + value;
      if (next >= t.size()) break;
      negative = t[next] == '-';
      at = next + 1;
    }
    return total;
  }

  // r0-r23, h24-h47, b48-b62: the register's number, checked against its range.
  std::optional<uint32_t> register_name(const std::string& text) const {
    // Names that do not look like a register give an empty result and may still be something else
    // to the caller, while a register out of range, such as r24, is an error.
    if (text.size() < 2 || (text[0] != 'r' && text[0] != 'h' && text[0] != 'b')) return std::nullopt;
    if (text.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    const uint32_t reg = static_cast<uint32_t>(std::stoul(text.substr(1)));
    const uint32_t low = text[0] == 'r' ? 0 : text[0] == 'h' ? 24 : kFirstBase;
    // b registers stop at 62 because 63 is the immediate descriptor.
    const uint32_t high = text[0] == 'r' ? 23 : text[0] == 'h' ? 47 : 62;
    if (reg < low || reg > high) fail("register '" + text + "' is not " + text[0] +
                                      std::to_string(low) + "-" + std::to_string(high));
    return reg;
  }

  uint32_t immediate(const std::string& text) const {
    const std::string value = trim(text.substr(1));
    // Only a decimal point makes a float: #1.0 gives 0x3F800000 and #1 gives 1. Everything else
    // goes through expression(), so labels and text[k] work as immediates too.
    const bool is_float = value.find('.') != std::string::npos && value.rfind("0x", 0) != 0 &&
                          !is_identifier(value);
    return is_float ? float_bits(value) : expression(value);
  }

  Operand operand(const std::string& text) const {
    if (text.empty()) fail("missing operand");
    // The two machines number their descriptors differently, so the mode must be settled before
    // any syntax they share, such as '#' and '['.
    if (effect_) return effect_operand(text);
    if (text[0] == '#') return {kImmediate, {immediate(text)}};
    if (text[0] == '[') return memory_operand(text);
    if (const auto reg = register_name(text)) return {*reg, {}};
    fail("bad operand '" + text + "'");
  }

  // The number behind a one-letter prefix, or nothing when the rest is not all digits.
  std::optional<uint32_t> numbered(const std::string& text, char prefix) const {
    if (text.size() < 2 || text[0] != prefix) return std::nullopt;
    if (text.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    return number(text.substr(1));
  }

  // r0-r32, the fixed records by name, #immediate, [index+d] (45), v<n> (46), m<n> (47), i<n>
  // (48), i[operand] (49) and d<n>, a bare descriptor with no extra words.
  Operand effect_operand(const std::string& text) const {
    if (text[0] == '#') return {kEftImmediate, {immediate(text)}};
    if (text[0] == '[') return indexed_operand(text);
    if (text.rfind("i[", 0) == 0) {
      if (text.back() != ']') fail("operand '" + text + "' lacks its ']'");
      // The inner operand may itself be nested. i[v3] becomes descriptor 49 with the words
      // 0x2E000000 (46 in the top byte) and 3.
      return {kEftIntegerAt, nested_words(effect_operand(trim(text.substr(2, text.size() - 3))))};
    }
    for (const FixedRecord& record : kFixedRecords) {
      if (text == record.name) return {record.descriptor, {}};
    }
    if (const auto reg = numbered(text, 'r')) {
      if (*reg > kEftLastRegister) fail("register '" + text + "' is not r0-32");
      return {*reg, {}};
    }
    if (const auto descriptor = numbered(text, 'd')) {
      if (*descriptor > 0xFF) fail("descriptor '" + text + "' above 255");
      return {*descriptor, {}};
    }
    constexpr std::pair<char, uint32_t> kTables[] = {{'v', kEftVector}, {'m', kEftMatrix}, {'i', kEftInteger}};
    for (const auto& [prefix, descriptor] : kTables) {
      if (const auto n = numbered(text, prefix)) return {descriptor, {*n}};
    }
    fail("bad operand '" + text + "'");
  }

  // [X+d]: displacement d, then X as the index word (a register or fixed record in its top
  // byte, or a nested operand whose value is added).
  Operand indexed_operand(const std::string& text) const {
    if (text.back() != ']') fail("operand '" + text + "' lacks its ']'");
    const std::string inner = trim(text.substr(1, text.size() - 2));
    std::size_t split = 0;
    int depth = 0;
    // Looks for the first sign outside inner brackets that is not part of a value, so [#-4+8]
    // splits into "#-4" and "+8". Position 0 can never be a split, which lets 0 mean that none was
    // found.
    for (std::size_t i = 0; i < inner.size() && split == 0; ++i) {
      const char c = inner[i];
      if (c == '[') ++depth;
      if (c == ']') --depth;
      const bool sign_of_value = i == 0 || inner[i - 1] == '#';
      if (depth == 0 && (c == '+' || c == '-') && !sign_of_value) split = i;
    }
    const std::string index = trim(split == 0 ? inner : inner.substr(0, split));
    if (index.empty() || index[0] == '+' || index[0] == '-') fail("operand '" + text + "' lacks its index");
    // The leading 0 makes the rest, sign included, a complete expression: "-8" is read as "0-8".
    const uint32_t displacement = split == 0 ? 0 : expression("0" + inner.substr(split));
    std::vector<uint32_t> words{displacement};
    const std::vector<uint32_t> nested = nested_words(effect_operand(index));
    // [[r1+4]+8] gives the words 8, 0x2D000000, 4 and 0x01000000: the outer displacement, then the
    // inner operand as index with its own displacement and register word.
    words.insert(words.end(), nested.begin(), nested.end());
    return {kEftIndexed, words};
  }

  // [base+d], [base+X+d]; base a register or '#' (the word behind the extra word).
  Operand memory_operand(const std::string& text) const {
    if (text.back() != ']') fail("operand '" + text + "' lacks its ']'");
    const std::string inner = trim(text.substr(1, text.size() - 2));
    std::size_t split = inner.find_first_of("+-");
    const std::string base_text = trim(inner.substr(0, split));
    uint32_t base = kImmediate;
    if (base_text != "#") {
      const auto reg = register_name(base_text);
      if (!reg) fail("bad base '" + base_text + "'");
      base = *reg;
    }
    std::string rest = split == std::string::npos ? "" : trim(inner.substr(split));
    std::optional<uint32_t> index;
    // An index register counts only directly behind the base and after a '+'. If no register name
    // stands there, `rest` is left whole and read as the displacement.
    if (rest.size() > 1 && rest[0] == '+') {
      const std::string after = trim(rest.substr(1));
      const std::size_t end = after.find_first_of("+-");
      if (const auto reg = register_name(trim(after.substr(0, end)))) {
        // Only r and h registers can be an index; the b range starts at 48.
        if (*reg >= kFirstBase) fail("index register above 47");
        index = *reg;
        rest = end == std::string::npos ? "" : trim(after.substr(end));
      }
    }
    const uint32_t displacement = rest.empty() ? 0 : expression("0" + rest);
    // Without an index the displacement has the whole extra word: [r1+4] is descriptor 0x41 with
    // the word 4.
    if (!index) return {kDisplaced | base, {displacement}};
    const auto signed_d = static_cast<int32_t>(displacement);
    // With an index only the upper half of the word is left for the displacement, so a larger one
    // would lose its high bits in the shift below.
    if (signed_d < -32768 || signed_d > 32767) fail("index displacement outside -32768..32767");
    // [r1+r5+4] is descriptor 0x81 with the word 0x00040005, and [r1+r5-4] has 0xFFFC0005.
    return {kIndexed | base, {*index | (displacement << 16)}};
  }

  // A name from the current machine's table comes first; otherwise the head is read as
  // "group.sub/shape", so "12.3/2w" is group 12, sub 3, shape "2w". The caller owns `generic`
  // because the returned reference may point to it.
  const CommandForm& form_of(const std::string& head, CommandForm& generic) const {
    for (const CommandForm& form : effect_ ? effect_forms_ : forms_) {
      if (form.name == head) return form;
    }
    const auto dot = head.find('.');
    if (dot == std::string::npos || !std::isdigit(static_cast<unsigned char>(head[0]))) {
      fail("unknown command '" + head + "'");
    }
    const auto slash = head.find('/');
    const uint32_t group = number(head.substr(0, dot));
    const uint32_t sub = number(head.substr(dot + 1, slash == std::string::npos ? slash : slash - dot - 1));
    if (group > 138 || sub > 255) fail("command '" + head + "' outside groups 0-138, subs 0-255");
    // Without a slash the shape is empty and the command takes no operands.
    generic = {head, group, sub, slash == std::string::npos ? "" : head.substr(slash + 1)};
    if (generic.shape.find_first_not_of("21ocpwthbBfrH") != std::string::npos) {
      fail("bad shape in '" + head + "'");
    }
    return generic;
  }

  // Writes the extra words at the current position, so it must be called exactly where the machine
  // expects them. Only the first word is recorded, though all are written.
  void put_extra(const Operand& op, PlacedOperand& placed) {
    placed.descriptor = op.descriptor;
    placed.extra_offset = -1;
    if (op.extra.empty()) return;
    placed.extra_offset = here();
    placed.extra = op.extra[0];
    for (const uint32_t word : op.extra) put(word);
  }

  // Where B's descriptor goes: the head's top byte, unless A's extra words come between.
  bool b_in_head(const Operand& first) const {
    // In script programs the descriptor decides, not the extra words: a plain b register has none
    // and still moves B out of the head.
    return effect_ ? first.extra.empty() : first.descriptor < kFirstBase;
  }

  void instruction(const std::string& head, const std::vector<std::string>& items) {
    CommandForm generic;
    const CommandForm& form = form_of(head, generic);
    PlacedInstruction placed{line_, here(), 0, {}};
    const uint32_t at = here();
    uint32_t word = form.group | (form.sub << 8);
    // Holds the head's place so that later words get their right offsets; descriptors and small
    // values are gathered in `word` and patched in at the end.
    put(word);
    std::size_t next = 0;
    const auto take = [&]() -> const std::string& {
      if (next >= items.size()) fail("'" + head + "' needs more operands");
      return items[next++];
    };
    for (const char item : form.shape) {
      PlacedOperand a{}, b{};
      switch (item) {
        // For group 5, sub 0, "r1, r2" fits in the head 0x02010005, while "#7, r2" takes three
        // words: 0x003F0005, 7 and 2. B's own extra words come last in both layouts.
        case '2': {
          const Operand first = operand(take());
          const Operand second = operand(take());
          word |= first.descriptor << 16;
          if (b_in_head(first)) {
            word |= second.descriptor << 24;
            // When B fits in the head, A has no extra words in either mode, so there is nothing to
            // place for it.
            a = {first.descriptor, -1, 0};
          } else {
            put_extra(first, a);
            put(second.descriptor);
          }
          put_extra(second, b);
          placed.operands.push_back(a);
          placed.operands.push_back(b);
          break;
        }
        case '1':
        case 'r': {
          const std::string& text = take();
          const Operand op = operand(text);
          if (item == 'r' && !op.extra.empty()) {
            fail("operand '" + text + "' has an extra word where '" + head + "' reads an inline word");
          }
          word |= op.descriptor << 24;
          put_extra(op, a);
          placed.operands.push_back(a);
          break;
        }
        case 'o': {
          const Operand op = operand(take());
          put(op.descriptor << 24);
          put_extra(op, a);
          placed.operands.push_back(a);
          break;
        }
        case 'c': {
          const uint32_t target = expression(take());
          // here() is the address of the label word itself, as the head and earlier items are
          // already written. A word at 0x20 that refers to a label at 0x10 holds -16.
          const uint32_t offset = effect_ ? target - here() : target;
          // Holds in the first pass as well, where a label not yet seen counts as 0, since here()
          // is a multiple of 4.
          if (offset % 4 != 0) {
            fail("code offset " + std::to_string(static_cast<int32_t>(offset)) + " is not a word's");
          }
          put(offset);
          break;
        }
        case 'p':
        case 'w': put(expression(take())); break;
        case 't': inline_text(take()); break;
        case 'b':
        case 'B': {
          // Going through int32_t turns 0xFFFFFFFF back into -1, so the range check accepts signed
          // and unsigned spellings alike; -1 and 255 both store 0xFF.
          const auto value = static_cast<int64_t>(static_cast<int32_t>(expression(take())));
          if (value < -128 || value > 255) fail("value outside 8 bits");
          word |= static_cast<uint32_t>(value & 0xFF) << (item == 'b' ? 16 : 24);
          break;
        }
        case 'f': put(float_bits(take())); break;
        case 'H': {
          uint32_t halves = 0;
          // Takes two items from the source for this one letter: "1, 2" gives 0x00020001.
          for (int half = 0; half < 2; ++half) {
            const auto value = static_cast<int64_t>(static_cast<int32_t>(expression(take())));
            if (value < -32768 || value > 65535) fail("value outside 16 bits");
            halves |= static_cast<uint32_t>(value & 0xFFFF) << (16 * half);
          }
          put(halves);
          break;
        }
        case 'h': {
          const auto value = static_cast<int64_t>(static_cast<int32_t>(expression(take())));
          if (value < -32768 || value > 65535) fail("value outside 16 bits");
          word |= static_cast<uint32_t>(value & 0xFFFF) << 16;
          break;
        }
        default: fail("bad shape letter");
      }
    }
    // take() catches missing operands; this catches the ones left over when the shape is used up.
    if (next != items.size()) fail("'" + head + "' takes " + std::to_string(next) + " operands");
    patch(at, word);
    placed.end = here();
    out_.instructions.push_back(placed);
  }

  // References to the caller's tables, which must outlive the assembler.
  const std::vector<CommandForm>& forms_;
  const std::vector<CommandForm>& effect_forms_;
  bool final_;
  bool effect_ = false;
  // Starts with the labels handed in and is updated as definitions are met, so forward references
  // resolve in the second pass.
  std::map<std::string, uint32_t> labels_;
  std::map<std::string, uint32_t> defined_;
  Assembly out_;
  // The current source line, counted from 1; fail() puts it in the error and instruction() in the
  // listing data.
  uint32_t line_ = 0;
};

}  // namespace

Assembly assemble(const std::string& source, const std::vector<CommandForm>& forms,
                  const std::vector<CommandForm>& effect_forms) {
  // Only the labels of this pass are kept. Its bytes may hold 0 for forward references, so the
  // second pass, which starts with every label known, writes the output from scratch.
  const Assembly first = Assembler(forms, effect_forms, false, {}).run(source);
  return Assembler(forms, effect_forms, true, first.labels).run(source);
}

}  // namespace talvok::seq_asm
