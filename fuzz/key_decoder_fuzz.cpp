// The terminal key decoder on any bytes. Decoding the input key by key takes
// at least one byte each time and never more than there are, a paused input
// never stays incomplete, and a waiting one decodes the same once its
// sequence is whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/terminal/key_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const kelpo::DecodedKey waiting = kelpo::DecodeKey(input, false);
    const kelpo::DecodedKey paused = kelpo::DecodeKey(input, true);
    KELPO_FUZZ_CHECK(paused.kind != kelpo::DecodedKey::Kind::kIncomplete);
    KELPO_FUZZ_CHECK(paused.length >= 1 && paused.length <= input.size());
    if (waiting.kind != kelpo::DecodedKey::Kind::kIncomplete) {
      KELPO_FUZZ_CHECK(waiting.length >= 1 && waiting.length <= input.size());
      // More bytes may follow a whole sequence without changing it.
      const kelpo::DecodedKey whole = kelpo::DecodeKey(input.substr(0, waiting.length), false);
      if (whole.kind != kelpo::DecodedKey::Kind::kIncomplete) {
        KELPO_FUZZ_CHECK(whole.kind == waiting.kind && whole.length == waiting.length);
      }
    }
    input.remove_prefix(paused.length);
  }
  return 0;
}
