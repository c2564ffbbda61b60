// The usage record of a KELPO.EXE stand-in holding any ten bytes (and, by the
// eleventh byte, a file that ends before, inside or after the record). A
// count is either written back one higher, with every byte outside the
// record as it was, or refused as a record that cannot hold it (error 59)
// with the file untouched; no temporary file stays behind either way.
#include <dirent.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/usage_record.h"
#include "backends/headless/headless_backend.h"
#include "fuzz_support.h"
#include "pc/errors.h"
#include "pc/pc.h"
#include "program/number_text.h"
#include "program/program.h"

namespace {

constexpr size_t kRecordAt = kelpo::kUsageRecordOffset;
constexpr size_t kFileBytes = 120'000;

// Bytes a person can tell apart from the zeros a lengthened file gets.
std::string StandIn(size_t bytes) {
  std::string file(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) file[i] = static_cast<char>(1 + i % 251);
  return file;
}

int FilesInScratchFolder() {
  int count = 0;
  DIR* dir = ::opendir(kelpo::fuzz::ScratchFolder().c_str());
  while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.' || entry->d_name[1] > '.';
  ::closedir(dir);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string record(10, '\0');
  for (size_t i = 0; i < 10 && i < size; ++i) record[i] = static_cast<char>(data[i]);
  // 0-10: the file ends that far into the record; more: it goes on past it.
  const size_t into_record = size > 10 ? data[10] % 12 : 11;
  const size_t file_bytes = into_record <= 10 ? kRecordAt + into_record : kFileBytes;

  std::string before = StandIn(file_bytes);
  before.replace(kRecordAt, std::min<size_t>(10, file_bytes - kRecordAt), record, 0,
                 std::min<size_t>(10, file_bytes - kRecordAt));
  kelpo::fuzz::WriteScratchFile(kelpo::kProgramFileName, before);

  kelpo::HeadlessBackend backend;
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{kelpo::fuzz::ScratchFolder()}, "");
  kelpo::Program program(pc);
  const std::string after_call = [&] {
    try {
      kelpo::CountRun(program);
    } catch (const kelpo::RunTimeError& error) {
      KELPO_FUZZ_CHECK(error.number == kelpo::kBadRecordLength);
      KELPO_FUZZ_CHECK(kelpo::fuzz::ReadScratchFile(kelpo::kProgramFileName) == before);
      return std::string();
    }
    return kelpo::fuzz::ReadScratchFile(kelpo::kProgramFileName);
  }();
  KELPO_FUZZ_CHECK(FilesInScratchFolder() == 1);
  if (after_call.empty()) return 0;

  // The record as found and as left, zeros where the file ends. Only the
  // length bytes and the count text are written, so a file that ended inside
  // the record may still end there.
  std::string old_record = before.substr(kRecordAt);
  old_record.resize(10, '\0');
  std::string new_record = after_call.substr(std::min(kRecordAt, after_call.size()));
  new_record.resize(10, '\0');
  const size_t old_length = static_cast<uint8_t>(old_record[0]) | static_cast<uint8_t>(old_record[1]) << 8;
  const size_t new_length = static_cast<uint8_t>(new_record[0]) | static_cast<uint8_t>(new_record[1]) << 8;
  KELPO_FUZZ_CHECK(old_length <= 8 && new_length <= 8);
  KELPO_FUZZ_CHECK(after_call.size() == std::max(before.size(), kRecordAt + 2 + new_length));
  KELPO_FUZZ_CHECK(after_call.compare(0, kRecordAt, before, 0, kRecordAt) == 0);
  if (before.size() > kRecordAt + 10)
    KELPO_FUZZ_CHECK(after_call.substr(kRecordAt + 10) == before.substr(kRecordAt + 10));

  const std::string new_text = new_record.substr(2, new_length);
  KELPO_FUZZ_CHECK(new_text == program.startup.UsageText);
  // Bytes of the record past the new count are as the file held them.
  KELPO_FUZZ_CHECK(new_record.substr(2 + new_length) == old_record.substr(2 + new_length));
  const double old_count = kelpo::NumberValue(old_record.substr(2, old_length));
  const double new_count = kelpo::NumberValue(new_text);
  if (std::fabs(old_count) < 1e6) KELPO_FUZZ_CHECK(new_count == old_count + 1);
  return 0;
}
