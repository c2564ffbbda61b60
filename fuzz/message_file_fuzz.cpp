// KELPO.ADV with any contents. At most two message lines of at most 32
// characters are kept, none of them a comment line or empty, the second only
// after the first; the stage is back to 0 after a load, and a failure is only
// a line longer than the string space (error 14).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "fuzz_support.h"
#include "messages/message_file.h"
#include "pc/errors.h"
#include "pc/pc.h"
#include "program/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kelpo::fuzz::WriteScratchFile("KELPO.ADV", bytes);
  kelpo::HeadlessBackend backend;
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{kelpo::fuzz::ScratchFolder()}, "");
  kelpo::Program program(pc);
  try {
    kelpo::LoadMessages(program);
  } catch (const kelpo::RunTimeError& error) {
    KELPO_FUZZ_CHECK(error.number == kelpo::kOutOfStringSpace);
    KELPO_FUZZ_CHECK(program.startup.LoadStage == 3);
    return 0;
  }
  KELPO_FUZZ_CHECK(program.startup.LoadStage == 0);
  const kelpo::MessagesList& messages = program.messages;
  if (messages.line1.empty()) KELPO_FUZZ_CHECK(messages.line2.empty());
  for (const std::string* line : {&messages.line1, &messages.line2}) {
    KELPO_FUZZ_CHECK(line->size() <= 32);
    if (line->empty()) continue;
    KELPO_FUZZ_CHECK(line->front() != '|');
    KELPO_FUZZ_CHECK(line->find_first_of("\r\n") == std::string::npos);
    KELPO_FUZZ_CHECK(bytes.find(*line) != std::string_view::npos);
  }
  return 0;
}
