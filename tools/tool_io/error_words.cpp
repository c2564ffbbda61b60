/*
 * Puts a run-time error number into words for a message. The number is part of the text in every
 * case, and a lookup adds the meaning in brackets when it has one. A number without a meaning
 * still gives a usable message.
 */
#include "tools/tool_io/error_words.h"

#include "pc/errors.h"

namespace kelpo::tools {
namespace {

const char* Meaning(int16_t error_number) {
  switch (error_number) {
    case kIllegalFunctionCall: return "illegal function call";
    case kOverflow: return "overflow";
    case kOutOfMemory: return "out of memory";
    case kSubscriptOutOfRange: return "subscript out of range";
    case kOutOfStringSpace: return "out of string space";
    case kBadFileNameOrNumber: return "bad file name or number";
    case kFileNotFound: return "file not found";
    case kBadFileMode: return "bad file mode";
    case kDeviceIoError: return "device I/O error";
    case kBadRecordLength: return "bad record length";
    case kDiskFull: return "disk full";
    case kInputPastEndOfFile: return "input past end of file";
    case kBadFileName: return "bad file name";
    case kTooManyFiles: return "too many files";
    case kPermissionDenied: return "permission denied";
    case kDiskNotReady: return "disk not ready";
    case kDiskMediaError: return "disk media error";
    case kPathFileAccessError: return "path/file access error";
    case kPathNotFound: return "path not found";
  }
  // Null tells ErrorWords that there are no words for this number.
  return nullptr;
}

}  // namespace

std::string ErrorWords(int16_t error_number) {
  const char* meaning = Meaning(error_number);
  // The brackets around the conditional are needed because + binds tighter than ?:, and the
  // std::string because two character pointers can't be added.
  return "error " + std::to_string(error_number) + (meaning ? std::string(" (") + meaning + ")" : "");
}

}  // namespace kelpo::tools
