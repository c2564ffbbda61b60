/*
 * Decides from the file's type alone whether a path may be written, following a symbolic link to
 * its end.
 */
#include "tools/tool_io/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelpo::tools {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a fifo";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

OutputFile CheckOutputFile(const std::string& path) {
  // lstat doesn't follow a link, so a link can be told from the file it points to.
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    // Nothing stands here yet, so the path may be written.
    if (errno == ENOENT) return {path, ""};
    return {path, path + ": " + std::strerror(errno)};
  }
  if (S_ISREG(link.st_mode)) return {path, ""};
  if (!S_ISLNK(link.st_mode)) return {path, path + " is " + KindOf(link.st_mode) + ", not a file"};
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    return {path, path + " is a symbolic link to nothing that can be read (" + std::strerror(errno) + ")"};
  }
  if (!S_ISREG(target.st_mode)) {
    return {path, path + " is a symbolic link to " + KindOf(target.st_mode) + ", not to a file"};
  }
  // canonical resolves a whole chain of links to the regular file at its end.
  return {std::filesystem::canonical(path).string(), ""};
}

}  // namespace kelpo::tools
