// What an open text file or record file reads and writes through: the
// program's folder on the disk (pc/files.cpp) or, in the web page, the
// page's own store (backends/web/web_files.cpp). Files opens one of these;
// TextFile and RecordFile hand each call to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace kelpo {

struct TextFile::Impl {
  virtual ~Impl() = default;
  virtual bool AtEnd() = 0;
  // One line without its line end; reading past the end throws error 62.
  virtual std::string ReadLine() = 0;
};

struct RecordFile::Impl {
  virtual ~Impl() = default;
  virtual std::string Read(int64_t n, int offset_in_record, int count) = 0;
  virtual void Write(int64_t n, int offset_in_record, std::string_view bytes) = 0;
};

}  // namespace kelpo
