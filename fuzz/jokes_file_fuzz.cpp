// KELPO.DAT with any contents. Loading fills the slots from the first without
// gaps and within the list, gives each decoded line back as the file stored
// it, and fails only with the numbers a damaged file can give: 5 for a code
// below the offset, 14 for a line longer than the string space.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "fuzz_support.h"
#include "messages/jokes_file.h"
#include "pc/errors.h"
#include "pc/pc.h"
#include "program/program.h"

namespace {

std::string Encoded(const std::string& decoded) {
  std::string stored;
  for (const char c : decoded)
    stored += static_cast<char>(static_cast<unsigned char>(c) + kelpo::kJokeCodeOffset);
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kelpo::fuzz::WriteScratchFile("KELPO.DAT", bytes);
  kelpo::HeadlessBackend backend;
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{kelpo::fuzz::ScratchFolder()}, "");
  kelpo::Program program(pc);
  try {
    kelpo::TextFile file = pc.files.OpenTextFile("KELPO.DAT");
    kelpo::LoadJokes(program, file);
  } catch (const kelpo::RunTimeError& error) {
    KELPO_FUZZ_CHECK(error.number == kelpo::kIllegalFunctionCall || error.number == kelpo::kOutOfStringSpace);
    return 0;
  }
  bool gap = false;
  for (const kelpo::JokeSlot& slot : program.jokes) {
    if (gap) KELPO_FUZZ_CHECK(slot.line1.empty() && slot.line2.empty());
    if (slot.line2.empty()) gap = true;
    if (!slot.line2.empty()) KELPO_FUZZ_CHECK(!slot.line1.empty());
    // A decoded line, raised again, stands in the file as it was stored.
    for (const std::string* line : {&slot.line1, &slot.line2}) {
      if (line->empty()) continue;
      const std::string stored = Encoded(*line);
      const size_t at = bytes.find(stored);
      KELPO_FUZZ_CHECK(at != std::string_view::npos);
    }
  }
  return 0;
}
