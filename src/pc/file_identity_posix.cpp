#include "pc/file_identity.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace kelpo {

namespace {

// The names of fd's extended attributes; an empty list where the file
// system has none at all, nothing when they cannot be read.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::vector<std::string>{};
      return std::nullopt;
    }
    std::string names(static_cast<size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    // The list grew between the two calls: ask again.
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    names.resize(static_cast<size_t>(got));
    std::vector<std::string> list;
    for (size_t start = 0; start < names.size();) {
      const size_t end = names.find('\0', start);
      list.push_back(names.substr(start, end - start));
      start = end == std::string::npos ? names.size() : end + 1;
    }
    return list;
  }
}

std::optional<std::string> AttributeValue(int fd, const std::string& name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(static_cast<size_t>(got));
    return value;
  }
}

bool CarryAttributes(int from_fd, int to_fd) {
  const std::optional<std::vector<std::string>> from_names = AttributeNames(from_fd);
  const std::optional<std::vector<std::string>> to_names = AttributeNames(to_fd);
  if (!from_names || !to_names) return false;
  for (const std::string& name : *to_names) {
    const bool wanted = std::find(from_names->begin(), from_names->end(), name) != from_names->end();
    if (!wanted && ::fremovexattr(to_fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : *from_names) {
    const std::optional<std::string> value = AttributeValue(from_fd, name);
    if (!value || ::fsetxattr(to_fd, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

bool CarryIdentity(int from_fd, int to_fd) {
  struct stat from {};
  if (::fstat(from_fd, &from) != 0) return false;
  // The owner first: a change of owner takes the set-user-ID and
  // set-group-ID bits and any file capability off, and the mode and the
  // attributes put them back. Only root may give a file to someone else, so
  // another user's start ends here.
  if (::fchown(to_fd, from.st_uid, from.st_gid) != 0) return false;
  if (::fchmod(to_fd, from.st_mode & 07777) != 0) return false;
  // An access control list sets the mode's group bits to its mask, which the
  // old file's mode already shows.
  if (!CarryAttributes(from_fd, to_fd)) return false;
  struct stat to {};
  return ::fstat(to_fd, &to) == 0 && to.st_uid == from.st_uid && to.st_gid == from.st_gid &&
         (to.st_mode & 07777) == (from.st_mode & 07777);
}

}  // namespace kelpo
