// seq_asm <source> [--forms <csv>]... [--effect-forms <csv>]... [-o <file.seq>] [--listing <file>] [--c-array <file.c>
// --name <symbol>]: assembles a script file; errors name the line.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "talvok/seq_asm/seq_asm.h"

namespace {

constexpr const char* kUsage =
    "usage: seq_asm <source> [--forms <csv>]... [--effect-forms <csv>]... [-o <file.seq>]\n"
    "               [--listing <file>] [--c-array <file.c> --name <symbol>]\n";

bool read_file(const std::string& path, std::string& text) {
  // Binary mode keeps the bytes as they are on disk, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  // An empty file inserts nothing and sets the fail bit on buffer, but not on the result: the
  // function still returns true with empty text.
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// Exit status is 2 for a bad command line, 1 for a file or assembly error and 0 on success.
int main(int argc, char** argv) {
  std::string source_path, output, listing_path, array_path, name;
  std::vector<std::string> form_paths, effect_form_paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, fails its own branch; its leading dash also keeps
    // it from being taken as the source, so it ends in the usage text. A second source path ends
    // there too.
    const bool has_value = i + 1 < argc;
    if (arg == "--forms" && has_value) form_paths.push_back(argv[++i]);
    else if (arg == "--effect-forms" && has_value) effect_form_paths.push_back(argv[++i]);
    else if (arg == "-o" && has_value) output = argv[++i];
    else if (arg == "--listing" && has_value) listing_path = argv[++i];
    else if (arg == "--c-array" && has_value) array_path = argv[++i];
    else if (arg == "--name" && has_value) name = argv[++i];
    else if (source_path.empty() && arg[0] != '-') source_path = arg;
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // The C array needs a symbol prefix, so --c-array without --name is refused before any file is
  // read.
  if (source_path.empty() || (!array_path.empty() && name.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string source;
  if (!read_file(source_path, source)) {
    std::fprintf(stderr, "seq_asm: cannot read %s\n", source_path.c_str());
    return 1;
  }
  using namespace talvok::seq_asm;
  std::vector<CommandForm> forms, effect_forms;
  // Tracks the file being parsed so that the AsmError handler can name it. It moves to each form
  // table in turn and must be set back to the source before assemble runs.
  std::string path_in_error = source_path;
  try {
    const auto read_forms = [&](const std::vector<std::string>& paths, std::vector<CommandForm>& into) {
      for (const std::string& path : paths) {
        std::string text;
        path_in_error = path;
        if (!read_file(path, text)) throw std::runtime_error("cannot read " + path);
        const auto rows = parse_forms(text);
        // Tables given by repeated options are joined in command-line order; the sequence and
        // effect forms stay in separate lists.
        into.insert(into.end(), rows.begin(), rows.end());
      }
    };
    read_forms(form_paths, forms);
    read_forms(effect_form_paths, effect_forms);
    path_in_error = source_path;
    const Assembly assembly = assemble(source, forms, effect_forms);
    // Built from the iterator range, so zero bytes in the program are kept rather than ending the
    // string.
    const std::string bytes(assembly.bytes.begin(), assembly.bytes.end());
    // Outputs are written only after assembly has succeeded. The chain stops at the first failed
    // write, leaving files written before it in place. With no output option, the run just checks
    // the source.
    if ((!output.empty() && !write_file(output, bytes)) ||
        (!listing_path.empty() && !write_file(listing_path, listing(assembly, source))) ||
        (!array_path.empty() && !write_file(array_path, c_array(assembly, name)))) {
      std::fprintf(stderr, "seq_asm: cannot write the output\n");
      return 1;
    }
  } catch (const AsmError& error) {
    std::fprintf(stderr, "%s:%s\n", path_in_error.c_str(), error.what() + 5);
    return 1;
  }  catch (const std::runtime_error& error) {
    std::fprintf(stderr, "seq_asm: %s\n", error.what());
    return 1;
  }
  return 0;
}
