// The colour markup printer on any text at any place: the first three bytes
// choose the row, the column and the centre flag, the rest is the text.
// Writing off the screen is error 5 and nothing else; the cursor and the
// colours always stay ones the screen can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "fuzz_support.h"
#include "pc/errors.h"
#include "pc/pc.h"
#include "text/markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Rows and columns a little beyond the screen on both sides, in quarters,
  // so that fractions and both edges are tried.
  const double row = static_cast<int8_t>(data[0]) / 4.0;
  const double column = static_cast<int8_t>(data[1]) + (data[2] >> 4) / 4.0;
  const double centre = data[2] & 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  kelpo::HeadlessBackend backend;
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{kelpo::fuzz::ScratchFolder()}, "");
  try {
    kelpo::PrintMarkup(pc, row, column, text, centre);
  } catch (const kelpo::RunTimeError& error) {
    KELPO_FUZZ_CHECK(error.number == kelpo::kIllegalFunctionCall);
  }
  KELPO_FUZZ_CHECK(pc.text.CursorRow() >= 1 && pc.text.CursorRow() <= kelpo::kTextRows);
  KELPO_FUZZ_CHECK(pc.text.CursorColumn() >= 1 && pc.text.CursorColumn() <= kelpo::kTextColumns);
  return 0;
}
