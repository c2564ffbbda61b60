#include "tools/snapshot/snapshot.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelpo {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SnapshotTool : public ::testing::Test {
 protected:
  // A folder of its own, so that runs from several build trees at once do
  // not share it.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelpo-snapshot-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The pictures of one run, as file contents, in the order of the moments.
  std::vector<std::string> Run(int seed, const std::vector<int64_t>& moments_ms, const std::string& name) {
    snapshot::Request request;
    request.seed_seconds = seed;
    request.moments_ms = moments_ms;
    request.out_folder = (folder_ / name).string();
    request.data_folder = folder_.string();
    std::vector<std::string> pictures;
    for (const std::string& path : snapshot::TakeSnapshots(request)) pictures.push_back(Contents(path));
    return pictures;
  }

  std::filesystem::path folder_;
};

TEST_F(SnapshotTool, WritesOnePictureForEachMomentInTheOrderAsked) {
  const std::vector<std::string> pictures = Run(50000, {20000, 2000, 2000}, "a");
  ASSERT_EQ(pictures.size(), 3u);
  for (const std::string& picture : pictures) EXPECT_EQ(picture.substr(1, 3), "PNG");
  EXPECT_EQ(pictures[1], pictures[2]);
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "a" / snapshot::PictureName(20000)));
}

// The seed takes effect when the titles end: before, every seed shows the
// same titles; after, the same seed draws the same show and another seed
// another one. Seeds in the first seconds of the day start the clock on the
// day before.
TEST_F(SnapshotTool, TheSeedChoosesTheShow) {
  const std::vector<int64_t> moments_ms = {2000, 30000};
  const auto first = Run(50000, moments_ms, "first");
  const auto again = Run(50000, moments_ms, "again");
  const auto other = Run(2, moments_ms, "other");
  EXPECT_EQ(first, again);
  EXPECT_EQ(first[0], other[0]);
  EXPECT_NE(first[1], other[1]);
}

}  // namespace
}  // namespace kelpo
