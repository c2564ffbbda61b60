// The file a tool writes. A tool writes only where a regular file stands or
// nothing yet does: a device, a fifo, a socket or a folder in its place (or
// at the end of a symbolic link) is the user's mistake, and writing there, or
// renaming a finished file over it, would fill the device, hang on the fifo
// or replace the node itself.
#pragma once

#include <string>

namespace kelpo::tools {

struct OutputFile {
  // Where the bytes go: the path as given, or the regular file a symbolic
  // link there points to, so that the link stays a link.
  std::string path;
  // Empty when the path may be written; otherwise why not, in words that
  // begin with the path ("out.gif is a fifo, not a file").
  std::string problem;
};

// Looks at what stands at path, writing nothing.
OutputFile CheckOutputFile(const std::string& path);

}  // namespace kelpo::tools
