// Feeds arbitrary bytes to the program loader as a robot program, and as a
// saved program. A program that loads must save and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "language/binding_pass.h"
#include "language/compile_error_sink.h"
#include "language/program_io.h"
#include "language/program_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  {
    // Raw bytes read as a saved program only need to fail with StreamError, never crash.
    BinaryReader in(bytes);
    Program program;
    try {
      // The low bit of the first byte chooses which of the two formats to read.
      ReadProgram(in, program, size > 0 && data[0] & 1 ? kFirstOpcodeFormat : kLastRowIndexFormat);
    } catch (const StreamError&) {
    }
  }

  std::istringstream in(bytes);
  Program program;
  GlobalStore globals;
  CollectingErrorSink sink;
  // Compiling and binding each stop the test at the first fatal diagnostic. Only a fully bound
  // program is saved and compared.
  Compile(in, program, sink);
  if (sink.HasFatal()) return 0;
  Bind(program, globals, sink);
  if (sink.HasFatal()) return 0;

  BinaryWriter out;
  WriteProgram(out, program);
  BinaryReader back(out.Bytes());
  Program copy;
  ReadProgram(back, copy);
  // The read must use up every written byte and give the same number of sections.
  if (!back.AtEnd() || copy.sections.size() != program.sections.size()) std::abort();
  for (std::size_t s = 0; s < program.sections.size(); ++s) {
    const auto& a = program.sections[s].instructions;
    const auto& b = copy.sections[s].instructions;
    if (a.size() != b.size()) std::abort();
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Instructions must match in opcode, jump target and source line, and their arguments must
      // match in count and text.
      if (a[i].Opcode() != b[i].Opcode() || a[i].jump != b[i].jump || a[i].line != b[i].line) std::abort();
      if (a[i].args.size() != b[i].args.size()) std::abort();
      for (std::size_t k = 0; k < a[i].args.size(); ++k) {
        if (a[i].args[k].text != b[i].args[k].text) std::abort();
      }
    }
  }
  return 0;
}
