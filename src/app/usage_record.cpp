#include "app/usage_record.h"

#include <optional>
#include <utility>

#include "pc/errors.h"
#include "pc/pc.h"
#include "program/number_text.h"

namespace kelpo {

namespace {

// The two length bytes lead the record.
constexpr int kLengthBytes = 2;

void RequireRoomInRecord(size_t text_length) {
  if (text_length + kLengthBytes > kUsageRecordLength) throw RunTimeError{kBadRecordLength};
}

// Another start that counts holds the program file for a moment. The wait
// for it passes like a Delay, at step boundaries, so the End key and Ctrl+C
// work while it waits; a holder that never lets go (a start stopped in the
// middle, another program) makes this start give up, with nothing written.
constexpr int64_t kHolderWaitUs = 10'000'000;
constexpr int64_t kHolderLookUs = 10'000;

RecordFile OpenWhenFree(Pc& pc) {
  for (int64_t waited_us = 0;; waited_us += kHolderLookUs) {
    std::optional<RecordFile> record = pc.files.TryOpenRecordFile(kProgramFileName, kUsageRecordLength);
    if (record) return std::move(*record);
    if (waited_us >= kHolderWaitUs) throw RunTimeError{kPathFileAccessError};
    pc.clock.Advance(kHolderLookUs);
    pc.Step();
  }
}

}  // namespace

void CountRun(Program& program) {
  Files& files = program.pc.files;
  // Opening it as text only proves the file is there under this name (error
  // 53 when not); a record-file open is not relied on to refuse a new file.
  files.OpenTextFile(kProgramFileName).Close();

  RecordFile record = OpenWhenFree(program.pc);
  const std::string length_bytes = record.ReadRecord(kUsageRecordNumber, 0, kLengthBytes);
  const size_t stored_length = static_cast<uint8_t>(length_bytes[0]) | static_cast<uint8_t>(length_bytes[1])
                                                                           << 8;
  RequireRoomInRecord(stored_length);
  std::string& usage_text = program.startup.UsageText;
  usage_text = record.ReadRecord(kUsageRecordNumber, kLengthBytes, static_cast<int>(stored_length));

  const double count = NumberValue(usage_text) + 1.0;
  usage_text = NumberToText(count);

  RequireRoomInRecord(usage_text.size());
  std::string new_record;
  new_record += static_cast<char>(usage_text.size() & 0xFF);
  new_record += static_cast<char>(usage_text.size() >> 8);
  new_record += usage_text;
  record.WriteRecord(kUsageRecordNumber, 0, new_record);
  record.Close();
}

}  // namespace kelpo
