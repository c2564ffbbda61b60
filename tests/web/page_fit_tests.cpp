// The page fits its picture to the browser's window in its own script
// (web/kelpo.js); here node runs that script's fit for a table of window
// sizes, and each answer is held against the pictures' own: the whole
// 320x240 units that fit, and below one unit the largest 4:3 picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_fit.h"

namespace kelpo {
namespace {

struct PageSize {
  double width = 0;
  double height = 0;
};

// The page script's picture size for each window, read from node's output.
std::vector<PageSize> PageFit(const std::vector<PixelSize>& windows) {
  std::string sizes;
  for (const PixelSize& window : windows) {
    sizes += "[" + std::to_string(window.width) + "," + std::to_string(window.height) + "],";
  }
  const std::string script = "const { pictureSize } = await import('" KELPO_PAGE_SCRIPT
                             "');"
                             "for (const [w, h] of [" +
                             sizes +
                             "]) {"
                             "  const size = pictureSize(w, h);"
                             "  console.log(size.width, size.height);"
                             "}";
  const std::string command = KELPO_NODE " --input-type=module -e \"" + script + "\"";
  std::unique_ptr<FILE, int (*)(FILE*)> node(popen(command.c_str(), "r"), pclose);
  std::vector<PageSize> answers;
  if (!node) return answers;
  std::string output;
  char block[4096];
  while (size_t got = fread(block, 1, sizeof block, node.get())) output.append(block, got);
  std::istringstream lines(output);
  PageSize size;
  while (lines >> size.width >> size.height) answers.push_back(size);
  return answers;
}

TEST(PageFitTest, ThePagesFitIsThePictures) {
  const std::vector<PixelSize> windows = {{320, 240},  {319, 240},  {320, 239},   {321, 241},   {639, 480},
                                          {640, 479},  {640, 480},  {800, 600},   {960, 720},   {1024, 768},
                                          {1280, 720}, {1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160},
                                          {1000, 240}, {320, 2000}, {300, 200},   {200, 300},   {100, 75},
                                          {10, 100},   {5, 3},      {1, 1}};
  const std::vector<PageSize> page = PageFit(windows);
  ASSERT_EQ(page.size(), windows.size()) << "node could not run the page's fit";
  for (size_t i = 0; i < windows.size(); ++i) {
    const PixelSize window = windows[i];
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    const int units = WholeUnitsThatFit(window, {320, 240});
    if (units >= 1) {
      EXPECT_EQ(page[i].width, 320.0 * units);
      EXPECT_EQ(page[i].height, 240.0 * units);
      continue;
    }
    // Below one unit the page scales in fractions of a CSS pixel: its
    // height rounds down to the pictures' fit (which keeps a pixel at least
    // where the page's picture is smaller), and its width is 4/3 of it.
    const PixelRect fit = FitPicture(window);
    EXPECT_EQ(std::max(1.0, std::floor(page[i].height)), fit.height);
    EXPECT_NEAR(page[i].width, fit.height * 4.0 / 3.0, 4.0 / 3.0);
    EXPECT_LE(page[i].width, window.width);
  }
}

}  // namespace
}  // namespace kelpo
