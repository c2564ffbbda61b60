// kelpo-record: runs the show on the headless backend from a seed and writes
// an animated GIF of a stretch of it, true to the screen's colours and to
// show time, so that a page or a message can carry the show as it moves.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/headless_show/headless_show.h"
#include "tools/record/show_recording.h"
#include "tools/tool_io/output_file.h"
#include "tools/tool_io/standard_output.h"

namespace {

namespace fs = std::filesystem;
using kelpo::record::kFrameUs;

// The longest stretch one GIF holds, and the latest show time it may start
// at; a run that long takes a few seconds.
constexpr int64_t kMostSeconds = 600;
constexpr int64_t kLatestFromSeconds = 3600;

struct Options {
  kelpo::record::Request request;
  bool have_seed = false;
  bool have_seconds = false;
  double seconds = 0;
  std::string out_path;
};

// Whole or decimal seconds, at most three decimals, as microseconds; no
// sign, no exponent.
std::optional<int64_t> SecondsUs(const std::string& text) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 9 || fraction.size() > 3 ||
      (point != std::string::npos && fraction.empty())) {
    return std::nullopt;
  }
  for (const char c : whole + fraction) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t us = std::stoll(whole) * 1'000'000;
  int64_t unit = 100'000;
  for (const char c : fraction) {
    us += (c - '0') * unit;
    unit /= 10;
  }
  return us;
}

struct Option {
  const char* name;
  const char* value;  // nullptr for a switch without a value
  const char* help;
  // An empty complaint when the value is good.
  std::function<std::string(Options&, const std::string&)> take;
};

const std::vector<Option>& OptionTable() {
  static const std::vector<Option> table = {
      {"--seed", "N",
       "the time of day, in whole seconds since midnight (0-86399), that\n"
       "the show seeds its random numbers with when the titles end; the\n"
       "same seed always draws the same show (not needed with --text)",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos ||
             std::stoi(v) > 86399) {
           return "--seed must be 0-86399";
         }
         o.request.seed_seconds = std::stoi(v);
         o.have_seed = true;
         return "";
       }},
      {"--seconds", "S",
       "how much show time to record, up to 600 s (decimals allowed),\n"
       "in frames of 20 ms",
       [](Options& o, const std::string& v) -> std::string {
         const auto us = SecondsUs(v);
         if (!us || *us > kMostSeconds * 1'000'000) return "--seconds must be a number of seconds up to 600";
         o.request.length_us = (*us + kFrameUs / 2) / kFrameUs * kFrameUs;
         if (o.request.length_us == 0) return "--seconds must be at least 0.02";
         o.have_seconds = true;
         return "";
       }},
      {"--out", "FILE", "the GIF file to write (replaced if it exists)",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--out wants a file name";
         o.out_path = v;
         return "";
       }},
      {"--from", "T",
       "show time, in seconds, of the first frame (default 0: the start,\n"
       "titles included; they end at 4 s), at most 3600",
       [](Options& o, const std::string& v) -> std::string {
         const auto us = SecondsUs(v);
         if (!us || *us > kLatestFromSeconds * 1'000'000)
           return "--from must be a number of seconds up to 3600";
         o.request.from_us = *us;
         return "";
       }},
      {"--data", "DIR",
       "folder with KELPO.DAT and KELPO.ADV (default: the current folder,\n"
       "where a missing file leaves its jokes or message out)",
       [](Options& o, const std::string& v) -> std::string {
         const std::string problem = kelpo::tools::DataFolderProblem(v);
         if (!problem.empty()) return "--data: " + problem;
         o.request.data_folder = v;
         return "";
       }},
      {"--scale", "K",
       "1, 2 or 3: each pixel K times across and the picture 4:3 as on a\n"
       "VGA monitor, K x 320x240 (text: K x 720x540); default 2 (text: 1)",
       [](Options& o, const std::string& v) -> std::string {
         if (v != "1" && v != "2" && v != "3") return "--scale must be 1, 2 or 3";
         o.request.factor = v[0] - '0';
         return "";
       }},
      {"--square", nullptr, "square pixels: the rows as the screen stores them, K x 320x200",
       [](Options& o, const std::string&) -> std::string {
         o.request.square = true;
         return "";
       }},
      {"--text", nullptr, "the text-mode show (switch -T) in the window's font instead",
       [](Options& o, const std::string&) -> std::string {
         o.request.text = true;
         return "";
       }},
  };
  return table;
}

void PrintUsage() {
  std::cout << "usage: kelpo-record --seed N --seconds S --out FILE.gif [--from T] [--data DIR]\n"
               "                    [--scale 1|2|3] [--square] [--text]\n";
  for (const Option& option : OptionTable()) {
    std::string head =
        std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    std::string help = option.help;
    for (size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += 1) help.insert(++at, 16, ' ');
    std::cout << head << std::string(head.size() < 16 ? 16 - head.size() : 1, ' ') << help << '\n';
  }
}

int Complain(const std::string& complaint) {
  std::cerr << "kelpo-record: " << complaint << '\n';
  return 2;
}

// The GIF goes into a file of its own beside the destination and takes the
// destination's name only when whole, so that no failure leaves half a file.
class PartFile {
 public:
  explicit PartFile(const std::string& out_path) : out_path_(out_path) {
    const fs::path folder = fs::path(out_path).parent_path();
    path_ = ((folder.empty() ? fs::path(".") : folder) / ".kelpo-record-XXXXXX").string();
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw std::runtime_error(out_path + ": " + std::strerror(errno));
  }
  ~PartFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  void Keep(const std::vector<uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw std::runtime_error(out_path_ + ": " + std::strerror(errno));
      done += static_cast<size_t>(written);
    }
    // Readable as any new file would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int closed = ::fchmod(fd_, 0666 & ~mask) | ::close(fd_);
    fd_ = -1;
    // Looked at again: the recording took a while, and what stands there
    // now is what the rename would replace.
    const std::string problem = kelpo::tools::CheckOutputFile(out_path_).problem;
    if (!problem.empty()) throw std::runtime_error(problem + "; nothing written");
    if (closed != 0 || std::rename(path_.c_str(), out_path_.c_str()) != 0) {
      throw std::runtime_error(out_path_ + ": " + std::strerror(errno));
    }
    kept_ = true;
  }

 private:
  std::string out_path_;
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool factor_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      PrintUsage();
      return kelpo::tools::FinishStandardOutput("kelpo-record", 0);
    }
    const Option* option = nullptr;
    for (const Option& candidate : OptionTable()) {
      if (name == candidate.name) option = &candidate;
    }
    if (!option) return Complain("unknown option " + name + " (see --help)");
    std::string value;
    if (option->value) {
      if (i + 1 >= argc) return Complain(name + " wants a value");
      value = argv[++i];
    }
    const std::string complaint = option->take(options, value);
    if (!complaint.empty()) return Complain(complaint);
    factor_given |= name == "--scale";
  }
  kelpo::record::Request& request = options.request;
  if (!options.have_seconds || options.out_path.empty() || (!options.have_seed && !request.text)) {
    return Complain(request.text ? "--seconds and --out are needed (see --help)"
                                 : "--seed, --seconds and --out are needed (see --help)");
  }
  // The text screen's 720 dots across are wide enough as they are.
  if (request.text && !factor_given) request.factor = 1;
  const kelpo::tools::OutputFile target = kelpo::tools::CheckOutputFile(options.out_path);
  if (!target.problem.empty()) return Complain(target.problem + "; nothing written");
  try {
    PartFile out(target.path);
    const std::vector<uint8_t> gif = kelpo::record::RecordShow(request);
    out.Keep(gif);
    std::cout << options.out_path << ": " << gif.size() << " bytes\n";
  } catch (const std::exception& error) {
    std::cerr << "kelpo-record: " << error.what() << '\n';
    return 1;
  }
  return kelpo::tools::FinishStandardOutput("kelpo-record", 0);
}
