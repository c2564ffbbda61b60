// kelpo-jokes: writes KELPO.DAT from the plain-text list of jokes, checks such
// a list, and reads a KELPO.DAT back as plain text.
#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/jokes/joke_rules.h"
#include "tools/tool_io/output_file.h"
#include "tools/tool_io/standard_output.h"

namespace {

using kelpo::jokes::Problem;

constexpr const char* kUsage =
    "usage: kelpo-jokes encode [--count N] SOURCE.txt OUT.DAT   write KELPO.DAT from a list\n"
    "       kelpo-jokes check [--count N] SOURCE.txt            check a list only\n"
    "       kelpo-jokes decode KELPO.DAT                        print the jokes as a list\n"
    "  --count N   the list must hold exactly N jokes\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// The whole file, or nothing once it is reported as unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prints each problem as "file:line: message", the form editors jump to.
void Report(const std::string& path, const std::vector<Problem>& problems) {
  for (const Problem& problem : problems) {
    std::cerr << path;
    if (problem.line > 0) std::cerr << ':' << problem.line;
    std::cerr << ": " << problem.message << '\n';
  }
}

// Reads and checks a list; the jokes when it keeps every rule.
std::optional<std::vector<kelpo::jokes::Joke>> CheckedJokes(const std::string& path,
                                                            std::optional<int> count) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  kelpo::jokes::ParsedJokes parsed = kelpo::jokes::ParseJokeSource(*text);
  std::vector<Problem> problems = parsed.problems;
  for (const std::vector<Problem>& found :
       {kelpo::jokes::CheckJokes(parsed.jokes, count), kelpo::jokes::CheckShapes(parsed.jokes)}) {
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // In file order, those of the whole list last.
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
    return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
  });
  if (!problems.empty()) {
    Report(path, problems);
    return std::nullopt;
  }
  return std::move(parsed.jokes);
}

int Decode(const std::string& path) {
  const std::optional<std::string> dat = ReadWholeFile(path);
  if (!dat) return 1;
  const kelpo::jokes::DecodedJokes decoded = kelpo::jokes::DecodeJokes(*dat);
  std::cout << kelpo::jokes::FormatJokeSource(decoded.jokes);
  Report(path, decoded.problems);
  return kelpo::tools::FinishStandardOutput("kelpo-jokes", decoded.problems.empty() ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args.front();
  args.erase(args.begin());

  std::optional<int> count;
  if (args.size() >= 2 && args[0] == "--count") {
    std::istringstream number(args[1]);
    int value = 0;
    if (!(number >> value) || !number.eof() || value < 0) return Usage();
    count = value;
    args.erase(args.begin(), args.begin() + 2);
  }

  if (command == "check" && args.size() == 1) {
    const auto jokes = CheckedJokes(args[0], count);
    if (!jokes) return 1;
    std::cout << args[0] << ": " << jokes->size() << " jokes, all shown whole\n";
    return kelpo::tools::FinishStandardOutput("kelpo-jokes", 0);
  }
  if (command == "encode" && args.size() == 2) {
    const kelpo::tools::OutputFile target = kelpo::tools::CheckOutputFile(args[1]);
    if (!target.problem.empty()) {
      std::cerr << target.problem << "; nothing written\n";
      return 1;
    }
    const auto jokes = CheckedJokes(args[0], count);
    if (!jokes) return 1;
    std::ofstream out(target.path, std::ios::binary | std::ios::trunc);
    out << kelpo::jokes::EncodeJokes(*jokes);
    out.close();
    if (!out) {
      std::cerr << args[1] << ": cannot be written\n";
      return 1;
    }
    return 0;
  }
  if (command == "decode" && args.size() == 1 && !count) return Decode(args[0]);
  return Usage();
}
