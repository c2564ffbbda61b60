// KELPO.EXE stays the file it was across a start that counts in it: its
// owner, group, mode, access control list, file capabilities and other
// extended attributes, and a symbolic link to it stays a link. Where a start
// cannot keep all of that (another user's start, an attribute only root may
// set), it is refused as a write-protected disk and the file is untouched.
// Each attack is made as by hand on a copy of the real program: as other
// users through setpriv, with setfacl, setfattr and setcap; a case the file
// system does not allow is skipped with what it said.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hardening/program_start.h"
#include "pc/exit_codes.h"
#include "support/program_copy.h"

namespace kelpo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWriteProtectedOutput =
    "Can not write data to disk\n-Please do not write protected disk.\n";

// Who the file is, besides its bytes, as the tests compare it.
std::string IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "missing";
  std::ostringstream said;
  said << "owner " << st.st_uid << ", group " << st.st_gid << ", mode " << std::oct << (st.st_mode & 07777)
       << std::dec;
  std::string names(4096, '\0');
  const ssize_t length = ::listxattr(path.c_str(), names.data(), names.size());
  std::set<std::string> sorted;
  for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::string(names.data() + at).size()) + 1) {
    sorted.insert(names.data() + at);
  }
  for (const std::string& name : sorted) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    said << ", " << name << " =";
    for (ssize_t i = 0; i < size; ++i) said << ' ' << static_cast<int>(static_cast<unsigned char>(value[i]));
  }
  return said.str();
}

// The bytes must be the old ones but for the record.
void ExpectSameOutsideRecord(const std::string& before, const std::string& now) {
  ASSERT_EQ(now.size(), before.size());
  EXPECT_TRUE(now.compare(0, kRecordAt, before, 0, kRecordAt) == 0);
  EXPECT_TRUE(now.compare(kRecordAt + 10, std::string::npos, before, kRecordAt + 10) == 0);
}

// The owner and another member of the group that shares the folder.
constexpr const char* kOwner = "--reuid=1001 --regid=1001 --groups=2001";
constexpr const char* kOtherUser = "--reuid=1002 --regid=1002 --groups=2001";
constexpr const char* kSharedFolder = "chown 1001:2001 . KELPO.EXE && chmod 2775 . && chmod 0775 KELPO.EXE";

struct IdentityCase {
  const char* name;
  const char* prepare;  // shell commands in the program folder before the start
  const char* as_user;  // setpriv's options; "" for root
  bool counted;         // or refused as a write-protected disk
};

class ProgramFileIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(ProgramFileIdentityTest, StartKeepsWhoTheFileIsOrIsRefused) {
  const IdentityCase& attack = GetParam();
  if (::geteuid() != 0)
    GTEST_SKIP() << "the attacks make files of other users and start as them: only root can";
  ProgramCopy copy;
  // Other users must reach the folder.
  std::filesystem::permissions(copy.Folder(), std::filesystem::perms(0755));
  copy.CopyProgramInto(copy.Folder());
  if (const auto refusal = Shell(copy.Folder(), attack.prepare)) {
    GTEST_SKIP() << "this system does not allow the attack: " << *refusal;
  }
  const std::filesystem::path program = copy.Folder() / "KELPO.EXE";
  const std::string before = ReadAll(program);
  const std::string identity = IdentityOf(program);
  const std::string out = (copy.Folder() / "out.txt").string();

  ProgramStart start(copy.Folder(), {"-x"});
  start.as_user = attack.as_user;
  start.out_file = out;
  const std::optional<int> exit_code = WaitAtMost(Launch(start), 30s);
  const std::string output = ReadAll(out);
  std::filesystem::remove(out);

  EXPECT_EQ(IdentityOf(program), identity);
  if (attack.counted) {
    EXPECT_EQ(exit_code, kExitUnknownCommand);
    EXPECT_EQ(output, kComplaintOutput);
    EXPECT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), 1);
    ExpectSameOutsideRecord(before, ReadAll(program));
  } else {
    EXPECT_EQ(exit_code, kExitFileProblem);
    EXPECT_EQ(output, kWriteProtectedOutput);
    EXPECT_TRUE(ReadAll(program) == before);
  }
  EXPECT_EQ(ProgramCopy::Names(copy.Folder()), std::set<std::string>{"KELPO.EXE"});
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, ProgramFileIdentityTest,
    ::testing::Values(
        IdentityCase{"RootsOwnFile", "true", "", true},
        IdentityCase{"SharedFolderOwnersStart", kSharedFolder, kOwner, true},
        // The other user may write the file, but the new file would be theirs.
        IdentityCase{"SharedFolderOtherUsersStart", kSharedFolder, kOtherUser, false},
        IdentityCase{"SetGroupIdFileOfAnotherUserStartedByRoot",
                     "chown 1001:2001 KELPO.EXE && chmod 2755 KELPO.EXE", "", true},
        IdentityCase{"SetUserIdFileStartedByItsOwner", "chown 1001:2001 . KELPO.EXE && chmod 4755 KELPO.EXE",
                     kOwner, true},
        // The mask lets user 1003 write; the owning group must not get it.
        IdentityCase{
            "AccessControlList",
            "chown 1001:2001 KELPO.EXE && chmod 0755 KELPO.EXE && setfacl -m g::r-x,u:1003:rwx KELPO.EXE", "",
            true},
        // A file made in the folder gets this list; the program file must not.
        IdentityCase{"DefaultAccessControlListOfTheFolder", "setfacl -d -m u:1002:rwx .", "", true},
        IdentityCase{"UserAttribute", "setfattr -n user.kelpo.note -v 'kept by every start' KELPO.EXE", "",
                     true},
        IdentityCase{"FileCapability", "setcap cap_net_raw+ep KELPO.EXE", "", true},
        // Only root may set a capability, so the owner's start cannot keep it.
        IdentityCase{"FileCapabilityOnTheOwnersStart",
                     "chown 1001:2001 . KELPO.EXE && setcap cap_net_raw+ep KELPO.EXE", kOwner, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Link {
  const char* at;      // from the top folder
  const char* target;  // what the link says
};
struct LinkCase {
  const char* name;
  std::vector<Link> links;  // the first is started
  const char* real_file;    // where the program file is
};

class ProgramFileLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ProgramFileLinkTest, StartThroughALinkCountsInTheFileAndKeepsTheLink) {
  const LinkCase& attack = GetParam();
  ProgramCopy copy;
  const std::filesystem::path top = copy.Folder();
  const std::filesystem::path real = top / attack.real_file;
  std::filesystem::create_directories(real.parent_path());
  std::filesystem::copy_file(DeliveredProgram(), real);
  for (const Link& link : attack.links) {
    std::filesystem::create_directories((top / link.at).parent_path());
    std::filesystem::create_symlink(link.target, top / link.at);
  }
  const std::string before = ReadAll(real);
  std::map<std::filesystem::path, std::set<std::string>> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    if (entry.is_directory()) names[entry.path()] = ProgramCopy::Names(entry.path());
  }

  const std::filesystem::path started = (top / attack.links.front().at).parent_path();
  EXPECT_EQ(copy.Run(started, "-x"), kExitUnknownCommand);
  EXPECT_EQ(copy.Output(), kComplaintOutput);
  EXPECT_EQ(copy.Run(real.parent_path(), "-x"), kExitUnknownCommand);

  // One program file, counted by both starts; the links as they were.
  const std::string now = ReadAll(real);
  EXPECT_EQ(CountIn(now.substr(kRecordAt, 10)), 2);
  ExpectSameOutsideRecord(before, now);
  for (const Link& link : attack.links) {
    ASSERT_TRUE(std::filesystem::is_symlink(top / link.at)) << link.at;
    EXPECT_EQ(std::filesystem::read_symlink(top / link.at), link.target);
  }
  for (const auto& [folder, in_it] : names) EXPECT_EQ(ProgramCopy::Names(folder), in_it) << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, ProgramFileLinkTest,
    ::testing::Values(LinkCase{"LinkIntoAnotherFolder", {{"B/KELPO.EXE", "../A/KELPO.EXE"}}, "A/KELPO.EXE"},
                      LinkCase{
                          "LinkToAnotherNameBeside", {{"A/KELPO.EXE", "kelpo-1.0.exe"}}, "A/kelpo-1.0.exe"},
                      LinkCase{"LinkToALink",
                               {{"C/KELPO.EXE", "../B/KELPO.EXE"}, {"B/KELPO.EXE", "../A/KELPO.EXE"}},
                               "A/KELPO.EXE"}),
    [](const auto& info) { return std::string(info.param.name); });

// A start puts a new file in the old one's place: a hard link to the old
// file keeps the old contents (the README says so).
TEST(ProgramFileHardLinkTest, HardLinkKeepsTheOldContents) {
  ProgramCopy copy;
  copy.CopyProgramInto(copy.Folder());
  std::filesystem::create_hard_link(copy.Folder() / "KELPO.EXE", copy.Folder() / "KELPO.OLD");
  const std::string before = ReadAll(copy.Folder() / "KELPO.EXE");
  EXPECT_EQ(copy.Run(copy.Folder(), "-x"), kExitUnknownCommand);
  EXPECT_EQ(CountIn(ProgramCopy::Record(copy.Folder())), 1);
  EXPECT_TRUE(ReadAll(copy.Folder() / "KELPO.OLD") == before);
  EXPECT_EQ(std::filesystem::hard_link_count(copy.Folder() / "KELPO.EXE"), 1u);
}

}  // namespace
}  // namespace kelpo::testing
