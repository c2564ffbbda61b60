// The built kelpo-record as a user runs it: what it writes for good
// arguments, and for bad ones a one-line complaint, a non-zero exit and no
// file at all.
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/gif_reading.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RecordCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelpo-record-command-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "work");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the tool in the work folder; returns its exit status.
  int Run(const std::string& arguments) {
    const std::string command = "cd '" + (folder_ / "work").string() + "' && '" KELPO_RECORD_TOOL "' " +
                                arguments + " >/dev/null 2>'" + (folder_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Complaint() { return Contents(folder_ / "stderr"); }
  std::vector<std::string> WorkFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "work"))
      names.push_back(entry.path().filename());
    return names;
  }

  fs::path folder_;
};

TEST_F(RecordCommand, WritesTheGifAndNothingElse) {
  ASSERT_EQ(Run("--seed 4242 --seconds 0.5 --scale 1 --out show.gif"), 0) << Complaint();
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"show.gif"});
  const std::string bytes = Contents(folder_ / "work" / "show.gif");
  const testing::Gif gif = testing::ReadGif({bytes.begin(), bytes.end()});
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 240);
  EXPECT_EQ(gif.TotalHundredths(), 50);

  ASSERT_EQ(Run("--seed 4242 --seconds 0.5 --square --scale 3 --out show.gif"), 0) << Complaint();
  const std::string square = Contents(folder_ / "work" / "show.gif");
  const testing::Gif square_gif = testing::ReadGif({square.begin(), square.end()});
  EXPECT_EQ(square_gif.width, 960);
  EXPECT_EQ(square_gif.height, 600);
}

struct BadCase {
  const char* name;
  const char* arguments;
};

class BadArguments : public RecordCommand, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadArguments, GetAOneLineComplaintAndNoFile) {
  fs::create_directory(folder_ / "work" / "folder");
  std::ofstream(folder_ / "work" / "plain") << "a file, not a folder";
  EXPECT_NE(Run(GetParam().arguments), 0);
  const std::string complaint = Complaint();
  EXPECT_EQ(complaint.rfind("kelpo-record: ", 0), 0u) << complaint;
  EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
  std::vector<std::string> files = WorkFiles();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(Contents(folder_ / "work" / "plain"), "a file, not a folder");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(BadCase{"NoOut", "--seed 1 --seconds 1"}, BadCase{"NoSeconds", "--seed 1 --out a.gif"},
                      BadCase{"NoSeed", "--seconds 1 --out a.gif"},
                      BadCase{"NegativeLength", "--seed 1 --seconds -1 --out a.gif"},
                      BadCase{"ZeroLength", "--seed 1 --seconds 0 --out a.gif"},
                      BadCase{"AbsurdLength", "--seed 1 --seconds 100000 --out a.gif"},
                      BadCase{"NotANumber", "--seed 1 --seconds 1e3 --out a.gif"},
                      BadCase{"SeedPastTheDay", "--seed 86400 --seconds 1 --out a.gif"},
                      BadCase{"AbsurdStart", "--seed 1 --from 99999 --seconds 1 --out a.gif"},
                      BadCase{"ScaleFour", "--seed 1 --seconds 1 --scale 4 --out a.gif"},
                      BadCase{"UnknownOption", "--seed 1 --seconds 1 --fast --out a.gif"},
                      BadCase{"MissingValue", "--seed 1 --seconds 1 --out"},
                      BadCase{"MissingFolder", "--seed 1 --seconds 1 --out missing/a.gif"},
                      BadCase{"UnderAFile", "--seed 1 --seconds 1 --out plain/a.gif"},
                      BadCase{"AFolder", "--seed 1 --seconds 1 --out folder"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
