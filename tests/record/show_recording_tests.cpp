#include "tools/record/show_recording.h"

#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/graphics_screen.h"
#include "pc/text_colours.h"
#include "picture/screen_pictures.h"
#include "picture/vga_font.h"
#include "record/gif_reading.h"
#include "tools/headless_show/headless_show.h"
#include "tools/snapshot/snapshot.h"

namespace kelpo {
namespace {

// A folder of its own for the snapshots, so that runs from several build
// trees at once do not share it.
class ShowRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelpo-record-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  testing::Gif Record(record::Request request) {
    request.data_folder = folder_.string();
    return testing::ReadGif(record::RecordShow(request));
  }

  // The snapshot tool's picture of the moment, as 0xRRGGBB.
  std::vector<uint32_t> Snapshot(int seed, int64_t moment_ms) {
    snapshot::Request request;
    request.seed_seconds = seed;
    request.moments_ms = {moment_ms};
    request.out_folder = (folder_ / "snapshots").string();
    request.data_folder = folder_.string();
    const std::string path = snapshot::TakeSnapshots(request).at(0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
    std::vector<uint32_t> rgb;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
      rgb.push_back(uint32_t{bytes[i]} << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return rgb;
  }

  std::filesystem::path folder_;
};

// A 320x200 picture shown 4:3 at 320x240: of every six rows, the picture's
// next five, the fifth twice.
std::vector<uint32_t> FourThree(const std::vector<uint32_t>& picture) {
  std::vector<uint32_t> shown;
  for (int y = 0; y < 240; ++y) {
    const int row = y / 6 * 5 + std::min(y % 6, 4);
    shown.insert(shown.end(), picture.begin() + row * 320, picture.begin() + (row + 1) * 320);
  }
  return shown;
}

// Where the recording starts, what stands at a moment is what the snapshot
// of that moment shows: the titles, then the show a moment later.
TEST_F(ShowRecording, EachMomentShowsWhatTheSnapshotOfItShows) {
  record::Request request;
  request.seed_seconds = 4242;
  request.length_us = 6'000'000;
  request.factor = 1;
  const testing::Gif gif = Record(request);
  ASSERT_EQ(gif.width, 320);
  ASSERT_EQ(gif.height, 240);
  EXPECT_EQ(gif.TotalHundredths(), 600);
  for (const int64_t moment_ms : {2000, 4560, 5500}) {
    EXPECT_EQ(gif.ShownAt(static_cast<int>(moment_ms / 10)), FourThree(Snapshot(4242, moment_ms)))
        << "at " << moment_ms << " ms";
  }
}

TEST_F(ShowRecording, FromALaterMomentItStartsWithTheWholeScreenOfThen) {
  record::Request request;
  request.seed_seconds = 50000;
  request.from_us = 30'000'000;
  request.length_us = 1'000'000;
  request.factor = 1;
  const testing::Gif gif = Record(request);
  EXPECT_EQ(gif.TotalHundredths(), 100);
  EXPECT_EQ(gif.Shown(1), FourThree(Snapshot(50000, 30000)));
  EXPECT_EQ(gif.ShownAt(50), FourThree(Snapshot(50000, 30500)));
}

// The colour tables are the screen's palette as it stood: the start-up
// palette at the first moment, before the show programs its own, and the
// show's palette after, each entry's levels widened as the window does.
TEST_F(ShowRecording, TheColourTablesAreThePaletteOfTheMoment) {
  record::Request request;
  request.seed_seconds = 4242;
  request.length_us = 6'000'000;
  const testing::Gif gif = Record(request);
  ASSERT_GE(gif.frames.size(), 3u);

  tools::HeadlessShow show(4242, folder_.string());
  show.RunGraphicsShow(500'000);
  std::vector<uint32_t> startup, programmed;
  for (int a = 0; a < 256; ++a) {
    startup.push_back(PaletteRgb(StartupPalette()[a]));
    programmed.push_back(PaletteRgb(show.Machine().graphics.Colours()[a]));
  }
  ASSERT_NE(startup, programmed);
  EXPECT_EQ(gif.ColoursOf(gif.frames.front()), startup);
  EXPECT_EQ(gif.ColoursOf(gif.frames.back()), programmed);
  // Most frames are in the show's palette: it is the global table, and the
  // first frame carries its own.
  EXPECT_EQ(gif.global_colours, programmed);
  EXPECT_FALSE(gif.frames.front().local_colours.empty());
}

// The text show as the window draws it at that moment, in the sixteen text
// colours, dot for dot.
TEST_F(ShowRecording, TheTextShowIsDrawnAsTheWindowDrawsIt) {
  record::Request request;
  request.text = true;
  request.factor = 1;
  request.square = true;
  request.length_us = 2'000'000;
  const testing::Gif gif = Record(request);
  ASSERT_EQ(gif.width, 720);
  ASSERT_EQ(gif.height, 400);
  std::vector<uint32_t> text_colours;
  for (int colour = 0; colour < 16; ++colour) text_colours.push_back(VgaTextRgb(colour));
  EXPECT_EQ(gif.global_colours, text_colours);

  for (const int64_t moment_us : {400'000, 1'500'000}) {
    tools::HeadlessShow show(0, folder_.string());
    show.RunTextShow(moment_us);
    const Cp437Glyphs glyphs = LoadCp437Glyphs(SystemFontFiles());
    TextPicture window(glyphs);
    std::vector<PixelRect> changed;
    window.Update(show.Machine().text, moment_us, true, changed);
    const std::vector<uint32_t> drawn(window.Rgb(), window.Rgb() + 720 * 400);
    EXPECT_EQ(gif.ShownAt(static_cast<int>(moment_us / 10'000)), drawn) << "at " << moment_us << " us";
  }
}

}  // namespace
}  // namespace kelpo
