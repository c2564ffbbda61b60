// Room in KELPO.EXE for the usage record. The program writes its run count
// into its own file (record kUsageRecordNumber, usage_record.h), so those bytes must be
// ones the program never reads as code or data. This block of zeros is
// linked early in the file (usage_record_room.ld) and is large enough to
// cover that offset whatever precedes it; after the link,
// check_usage_record_room.cmake proves the record lies inside it and is zero.
//
// Nothing refers to the block; "used" keeps it in the object file, and the
// linker script keeps it in the executable.
#include <cstddef>

namespace kelpo {

inline constexpr std::size_t kUsageRecordRoomBytes = 128 * 1024;

[[gnu::used,
  gnu::section(".kelpo_usage_room")]] const unsigned char kUsageRecordRoom[kUsageRecordRoomBytes] = {};

}  // namespace kelpo
