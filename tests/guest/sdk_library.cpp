// The SDK layer's libc and C++ run-time support: static constructors in priority order,
// operator new and delete on an installed heap, virtual calls, the string functions and
// the formatter. Results: the constructor order; the heap checks; the string results; per
// format case its length and 32 bytes of output.
#include "format_cases.h"
#include "guest_test.h"
#include "sdk/format.h"
#include "sdk/heap_hooks.h"
#include "sdk/string.h"

namespace {

// Every check reports through result_put, so the order of calls in test_main and of the lines
// within each check fixes the layout of the result buffer. The recorders fill this array before
// test_main runs; it is zero-initialized before any constructor, so they can use it safely early.
// The heap checks install the bump heap before their first new, and the string and format checks
// work on stack buffers alone.
unsigned constructed[4];
unsigned constructed_count;

struct Recorder {
  explicit Recorder(unsigned id) { constructed[constructed_count++] = id; }
};

Recorder first(1);
Recorder second(2);
// Lower priorities run first and objects without one run last, in order of declaration, so the
// recorded order is 3, 1, 2.
__attribute__((init_priority(200))) Recorder early(3);

// A bump heap over a static arena; releases are counted.
alignas(16) unsigned char arena[256];
unsigned arena_used;
unsigned released;

void* bump_allocate(size_t size) {
  // Rounds up to 16, so that blocks stay aligned in the aligned arena: 12 becomes 16 and 17
  // becomes 32.
  size = (size + 15) & ~size_t{15};
  if (arena_used + size > sizeof arena) return nullptr;
  void* block = arena + arena_used;
  arena_used += size;
  return block;
}

void count_release(void*) { ++released; }

struct Shape {
  // Virtual, because heap_checks deletes the shapes through base pointers.
  virtual ~Shape() = default;
  virtual unsigned area() const = 0;
};

struct Square : Shape {
  explicit Square(unsigned side) : side(side) {}
  unsigned area() const override { return side * side; }
  unsigned side;
};

struct Rectangle : Shape {
  Rectangle(unsigned w, unsigned h) : w(w), h(h) {}
  unsigned area() const override { return w * h; }
  unsigned w, h;
};

unsigned in_arena(const void* p) {
  auto* byte = static_cast<const unsigned char*>(p);
  return byte >= arena && byte < arena + sizeof arena;
}

void heap_checks() {
  sdk_set_heap(bump_allocate, count_release);
  Shape* shapes[] = {new Square(7), new Rectangle(3, 5)};
  for (Shape* shape : shapes) {
    result_put(in_arena(shape));
    result_put(shape->area());
  }
  unsigned* numbers = new unsigned[4]{1, 2, 3, 4};
  result_put(in_arena(numbers));
  result_put(numbers[0] + numbers[3]);
  delete[] numbers;
  for (Shape* shape : shapes) delete shape;
  // Releases are only counted, so arena_used still includes the deleted blocks.
  result_put(released);
  result_put(arena_used);
}

// The C standard fixes only the sign of a comparison result, so the sign is what gets recorded.
int sign(int x) { return (x > 0) - (x < 0); }

void string_checks() {
  char text[16];
  memcpy(text, "abcdefghij", 11);
  // "abcdefghij" becomes "ababcdehij"; a plain forward byte copy would overwrite source bytes
  // before reading them.
  memmove(text + 2, text, 5);  // overlapping, forwards
  result_put(static_cast<unsigned>(memcmp(text, "ababcdehij", 11) == 0));
  memmove(text, text + 3, 6);  // overlapping, backwards
  result_put(static_cast<unsigned>(memcmp(text, "bcdehiehi", 9) == 0));
  memset(text, 'z', 3);
  result_put(static_cast<unsigned>(text[2] == 'z' && text[3] == 'e'));
  // Bytes compare as unsigned, so 0x80 is above 0x7F and the sign is 1.
  result_put(static_cast<unsigned>(sign(memcmp("\x01\x80", "\x01\x7F", 2))));
  result_put(strlen("seven77"));
  result_put(strnlen("seven77", 3));
  result_put(static_cast<unsigned>(sign(strcmp("abc", "abd"))));
  result_put(static_cast<unsigned>(sign(strcmp("abc", "ab"))));
  result_put(static_cast<unsigned>(strcmp("same", "same")));
  result_put(static_cast<unsigned>(sign(strncmp("abcX", "abcY", 3))));
  result_put(static_cast<unsigned>(sign(strncmp("abcX", "abcY", 4))));
  const char* path = "fpack/cmn/sys.fpk";
  result_put(static_cast<unsigned>(strchr(path, '/') - path));
  result_put(static_cast<unsigned>(strrchr(path, '/') - path));
  result_put(static_cast<unsigned>(strchr(path, '#') == nullptr));
  // Searching for the terminator finds it, giving the length, 17.
  result_put(static_cast<unsigned>(strchr(path, '\0') - path));
  char padded[8];
  memset(padded, 'x', sizeof padded);
  // Pads with zeros up to 5 bytes and leaves the sixth alone.
  strncpy(padded, "ab", 5);
  result_put(static_cast<unsigned>(padded[2] == 0 && padded[4] == 0 && padded[5] == 'x'));
  char joined[16] = "cmn/";
  strcat(joined, "boot");
  result_put(static_cast<unsigned>(strcmp(joined, "cmn/boot") == 0));
}

// Reads 32 bytes whatever the length says, so the buffer must be that large.
void put_formatted(const char* text, int length) {
  result_put(static_cast<unsigned>(length));
  unsigned words[8] = {};
  memcpy(words, text, 32);
  for (unsigned word : words) result_put(word);
}

void format_checks() {
// The 0x5A fill gives the bytes that snprintf leaves alone a known value, so a write past the
// given size shows up in the result.
#define RUN_FORMAT(size, ...)                                   \
  {                                                             \
    char out[32];                                               \
    memset(out, 0x5A, sizeof out);                              \
    put_formatted(out, snprintf(out, size, __VA_ARGS__));      \
  }
  FORMAT_CASES(RUN_FORMAT)
#undef RUN_FORMAT
}

}  // namespace

extern "C" void test_main() {
  for (unsigned i = 0; i < 3; ++i) result_put(constructed[i]);
  heap_checks();
  string_checks();
  format_checks();
}
