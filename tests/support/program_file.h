// KELPO.EXE as the tests read it: a file taken whole, the place of the usage
// record in it, and the record's ten bytes for a count.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kelpo::testing {

// The usage record: ten bytes from this offset of the program file.
inline constexpr size_t kRecordAt = 119'990;

// Whole, in one read: the program file is megabytes, read hundreds of times.
// A file that cannot be opened reads as no bytes.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The record bytes for a count text as the program writes them: its length,
// a zero, the text, zeros to the end ("" gives the ten zeros of a fresh file).
inline std::string RecordHolding(const std::string& count_text) {
  std::string record(10, '\0');
  record[0] = static_cast<char>(count_text.size());
  record.replace(2, count_text.size(), count_text);
  return record;
}

// The count a record holds: 0 for the ten zeros of a fresh file, nothing for
// a record that is not two length bytes, the count text and zeros after it.
inline std::optional<int> CountIn(const std::string& record) {
  if (record == std::string(10, '\0')) return 0;
  const auto length = static_cast<size_t>(static_cast<unsigned char>(record[0]));
  if (record[1] != '\0' || length < 2 || length > 8) return std::nullopt;
  const std::string text = record.substr(2, length);
  if (text[0] != ' ' || text.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
  if (record.find_first_not_of('\0', 2 + length) != std::string::npos) return std::nullopt;
  return std::stoi(text.substr(1));
}

}  // namespace kelpo::testing
