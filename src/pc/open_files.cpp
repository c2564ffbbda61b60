// TextFile and RecordFile, whichever store their files live in. A file that
// was closed is error 52, as a closed file number is.
#include "pc/open_files.h"

#include <memory>
#include <utility>

#include "pc/errors.h"

namespace kelpo {

namespace {

void FailIfClosed(bool closed) {
  if (closed) throw RunTimeError{kBadFileNameOrNumber};
}

}  // namespace

TextFile::TextFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&&) noexcept = default;

bool TextFile::AtEnd() {
  FailIfClosed(!impl_);
  return impl_->AtEnd();
}

std::string TextFile::ReadLine() {
  FailIfClosed(!impl_);
  return impl_->ReadLine();
}

void TextFile::Close() { impl_.reset(); }

RecordFile::RecordFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordFile::~RecordFile() = default;
RecordFile::RecordFile(RecordFile&&) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&&) noexcept = default;

std::string RecordFile::ReadRecord(int64_t n, int offset_in_record, int count) {
  FailIfClosed(!impl_);
  return impl_->Read(n, offset_in_record, count);
}

void RecordFile::WriteRecord(int64_t n, int offset_in_record, std::string_view bytes) {
  FailIfClosed(!impl_);
  impl_->Write(n, offset_in_record, bytes);
}

void RecordFile::Close() { impl_.reset(); }

}  // namespace kelpo
