// The built tools as a user runs them, in a fresh folder: a tool writes only
// where a regular file stands or nothing does, reports the program's errors
// in words, and fails when what it prints does not reach standard output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace kelpo {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The folder with the built KELPO.DAT and KELPO.ADV.
std::string ProgramFolder() {
  const char* folder = std::getenv("KELPO_PROGRAM_DIR");
  return folder != nullptr ? folder : ".";
}

class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelpo-tool-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(Work());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Work() const { return folder_ / "work"; }

  // Runs a shell command in the work folder, stderr kept; the exit status as
  // the shell gives it (128 + n for a signal). A tool that hangs is killed.
  int Run(const std::string& command) {
    const std::string line =
        "cd '" + Work().string() + "' && { " + command + "; } 2>'" + (folder_ / "stderr").string() + "'";
    const int status = std::system(("timeout -s KILL 30 bash -c " + Quoted(line)).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() const { return Contents(folder_ / "stderr"); }
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Work())) {
      names.push_back(fs::relative(entry.path(), Work()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  fs::path folder_;
};

// --- Where a tool writes -----------------------------------------------

struct Tool {
  const char* name;
  const char* command;  // run in the work folder; OUT stands for the target
  const char* target;   // the file the command writes, from the work folder
};

const Tool kTools[] = {
    {"Record", KELPO_RECORD_TOOL " --seed 1 --seconds 0.02 --scale 1 --out OUT", "show.gif"},
    {"Snapshot", KELPO_SNAPSHOT_TOOL " --seed 1 --ms 0 --out shots", "shots/show-000000ms.png"},
    {"JokesEncode", KELPO_JOKES_TOOL " encode " KELPO_JOKES_LIST " OUT", "KELPO.DAT"},
    {"VgaFont", KELPO_VGA_FONT_TOOL " OUT", "vga.font"},
};

std::string WithTarget(const Tool& tool) {
  std::string command = tool.command;
  const size_t at = command.find("OUT");
  if (at != std::string::npos) command.replace(at, 3, tool.target);
  return command;
}

// What stands at the target before the tool runs; the tool must leave it so.
enum class Kind { kFifo, kSocket, kFolder, kDevice, kLinkToFifo, kLinkToFolder };

struct TargetKind {
  const char* name;
  Kind kind;
};

const TargetKind kKinds[] = {
    {"Fifo", Kind::kFifo},     {"Socket", Kind::kSocket},         {"Folder", Kind::kFolder},
    {"Device", Kind::kDevice}, {"LinkToFifo", Kind::kLinkToFifo}, {"LinkToFolder", Kind::kLinkToFolder},
};

// The file type lstat sees at path, and at the end of a link.
struct Seen {
  mode_t here;
  mode_t there;
  bool operator==(const Seen&) const = default;
};
Seen Look(const fs::path& path) {
  struct stat here {};
  struct stat there {};
  ::lstat(path.c_str(), &here);
  ::stat(path.c_str(), &there);
  return {static_cast<mode_t>(here.st_mode & S_IFMT), static_cast<mode_t>(there.st_mode & S_IFMT)};
}

class ToolTarget : public ToolRun, public ::testing::WithParamInterface<std::tuple<Tool, TargetKind>> {
 protected:
  // Makes the kind of thing at path; false when this user cannot.
  bool Make(Kind kind, const fs::path& path) {
    fs::create_directories(path.parent_path());
    switch (kind) {
      case Kind::kFifo: return ::mkfifo(path.c_str(), 0644) == 0;
      case Kind::kFolder: return fs::create_directory(path);
      case Kind::kDevice: return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
      case Kind::kSocket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof address.sun_path) return false;
        std::strcpy(address.sun_path, path.c_str());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      }
      case Kind::kLinkToFifo:
        return ::mkfifo((folder_ / "elsewhere").c_str(), 0644) == 0 &&
               ::symlink("../elsewhere", path.c_str()) == 0;
      case Kind::kLinkToFolder:
        fs::create_directory(folder_ / "elsewhere");
        return ::symlink((folder_ / "elsewhere").c_str(), path.c_str()) == 0;
    }
    return false;
  }
  void TearDown() override {
    if (socket_ >= 0) ::close(socket_);
    ToolRun::TearDown();
  }
  int socket_ = -1;
};

TEST_P(ToolTarget, IsRefusedBeforeAnythingIsWritten) {
  const auto& [tool, kind] = GetParam();
  const fs::path target = Work() / tool.target;
  if (!Make(kind.kind, target)) GTEST_SKIP() << "this user cannot make a " << kind.name;
  const Seen before = Look(target);
  const std::vector<std::string> files_before = WorkFiles();

  EXPECT_NE(Run(WithTarget(tool) + " >/dev/null"), 0);

  const std::string complaint = Stderr();
  EXPECT_NE(complaint.find(fs::path(tool.target).filename().string()), std::string::npos) << complaint;
  EXPECT_NE(complaint.find("nothing written"), std::string::npos) << complaint;
  EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
  EXPECT_EQ(Look(target), before);
  EXPECT_EQ(WorkFiles(), files_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolTarget,
                         ::testing::Combine(::testing::ValuesIn(kTools), ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Into" +
                                  std::get<1>(info.param).name;
                         });

class RegularTarget : public ToolRun, public ::testing::WithParamInterface<Tool> {};

// The other side of the rule: a file, or a link to one, is written; the link
// stays a link and the file it names gets the bytes.
TEST_P(RegularTarget, ThroughALinkIsWrittenWhereTheLinkPoints) {
  const Tool& tool = GetParam();
  const fs::path target = Work() / tool.target;
  fs::create_directories(target.parent_path());
  std::ofstream(folder_ / "real") << "old";
  fs::create_symlink(folder_ / "real", target);

  ASSERT_EQ(Run(WithTarget(tool) + " >/dev/null"), 0) << Stderr();
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_GT(fs::file_size(folder_ / "real"), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegularTarget, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The program's errors and the data folder ----------------------------

struct DataCase {
  const char* name;
  const char* folder;     // --data, from the work folder
  const char* dat;        // KELPO.DAT written there first; nullptr for none
  const char* complaint;  // what stderr must hold
};

// Bytes no line of KELPO.DAT can be: the program's "Error Code: 5".
const char kUndecodable[] = "\x01\x02\x80\xff\n\x7f\x00\x10";

const DataCase kDataCases[] = {
    {"MissingFolder", "missing", nullptr, "missing is no folder"},
    {"FolderWithoutJokes", "data", nullptr, "data holds no KELPO.DAT"},
    {"UndecodableJokes", "data", kUndecodable, "error 5 (illegal function call)"},
};

const char* const kShowTools[] = {
    KELPO_RECORD_TOOL " --seed 1 --seconds 0.02 --scale 1 --out show.gif",
    KELPO_SNAPSHOT_TOOL " --seed 1 --ms 0 --out shots",
};

class DataFolder : public ToolRun, public ::testing::WithParamInterface<std::tuple<const char*, DataCase>> {};

TEST_P(DataFolder, IsAnErrorInWordsAndNoPicture) {
  const auto& [command, data] = GetParam();
  fs::create_directory(Work() / "data");
  if (data.dat != nullptr) {
    std::ofstream(Work() / "data" / "KELPO.DAT", std::ios::binary)
        << std::string(data.dat, sizeof kUndecodable - 1);
  }
  const int status = Run(std::string(command) + " --data " + data.folder + " >/dev/null");
  EXPECT_TRUE(status == 1 || status == 2) << status;
  const std::string complaint = Stderr();
  EXPECT_NE(complaint.find(data.complaint), std::string::npos) << complaint;
  EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
  EXPECT_FALSE(fs::exists(Work() / "show.gif"));
  EXPECT_FALSE(fs::exists(Work() / "shots" / "show-000000ms.png"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolder,
                         ::testing::Combine(::testing::ValuesIn(kShowTools), ::testing::ValuesIn(kDataCases)),
                         [](const auto& info) {
                           const std::string tool =
                               std::get<0>(info.param) == kShowTools[0] ? "Record" : "Snapshot";
                           return tool + std::get<1>(info.param).name;
                         });

// The folder the program runs from serves as --data.
TEST_F(ToolRun, TheProgramsOwnFolderServesAsData) {
  EXPECT_EQ(Run(std::string(kShowTools[0]) + " --data '" + ProgramFolder() + "' >/dev/null"), 0) << Stderr();
  EXPECT_EQ(Run(std::string(kShowTools[1]) + " --data '" + ProgramFolder() + "' >/dev/null"), 0) << Stderr();
}

// --- Standard output -------------------------------------------------------

struct Printing {
  const char* name;
  const char* command;  // prints something to standard output
};

const Printing kPrinting[] = {
    {"RecordReport", KELPO_RECORD_TOOL " --seed 1 --seconds 0.02 --scale 1 --out show.gif"},
    {"RecordHelp", KELPO_RECORD_TOOL " --help"},
    {"SnapshotList", KELPO_SNAPSHOT_TOOL " --seed 1 --ms 0 --out shots"},
    {"JokesCheck", KELPO_JOKES_TOOL " check " KELPO_JOKES_LIST},
    {"JokesDecode", KELPO_JOKES_TOOL " decode \"$KELPO_PROGRAM_DIR/KELPO.DAT\""},
};

class StandardOutput : public ToolRun, public ::testing::WithParamInterface<Printing> {};

TEST_P(StandardOutput, ThatFillsADiskIsAFailureSaid) {
  EXPECT_EQ(Run(std::string(GetParam().command) + " >/dev/full"), 1);
  const std::string complaint = Stderr();
  EXPECT_NE(complaint.find(": standard output: No space left on device\n"), std::string::npos) << complaint;
}

TEST_P(StandardOutput, ThatReachesItsPlaceIsNoFailure) {
  EXPECT_EQ(Run(std::string(GetParam().command) + " >/dev/null"), 0) << Stderr();
  EXPECT_EQ(Stderr(), "");
}

// A reader that has gone ends the tool by SIGPIPE, without a word.
TEST_P(StandardOutput, ToAClosedPipeEndsQuietly) {
  EXPECT_EQ(Run("{ sleep 0.5; " + std::string(GetParam().command) + "; } | true; exit ${PIPESTATUS[0]}"),
            128 + SIGPIPE);
  EXPECT_EQ(Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardOutput, ::testing::ValuesIn(kPrinting),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
