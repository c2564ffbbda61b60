// The switches read from any command tail. Every tail either is read to its
// end or ends the program with the help screen or the complaint (or error 5
// when the complaint would run off the row).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "backends/headless/headless_backend.h"
#include "fuzz_support.h"
#include "pc/errors.h"
#include "pc/pc.h"
#include "program/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte places the cursor, where the complaint goes.
  const std::string tail(reinterpret_cast<const char*>(data + 1), size - 1);
  kelpo::HeadlessBackend backend;
  // The help screen waits for a key: a few are pressed, and a run that still
  // does not end is stopped.
  backend.TypeAt(1'000'000, "  ");
  backend.SetLimits(10'000'000, 1'000'000);
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{kelpo::fuzz::ScratchFolder()}, tail);
  pc.text.MoveCursor(1 + data[0] % kelpo::kTextRows, 1 + (data[0] / kelpo::kTextRows) % kelpo::kTextColumns);
  kelpo::Program program(pc);
  try {
    kelpo::ReadCommandLine(program);
    // Every character of a tail that is read to its end is a blank or in a
    // switch, so an accepted tail starts with a blank or a dash.
    KELPO_FUZZ_CHECK(pc.CommandTail().empty() || pc.CommandTail()[0] == ' ' || pc.CommandTail()[0] == '-');
  } catch (const kelpo::ProgramEnded&) {
  } catch (const kelpo::RunTimeError& error) {
    KELPO_FUZZ_CHECK(error.number == kelpo::kIllegalFunctionCall);
  } catch (const kelpo::HeadlessLimitReached&) {
  }
  return 0;
}
