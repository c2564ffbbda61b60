#include "tools/record/show_recording.h"

#include <functional>

#include "pc/graphics_screen.h"
#include "pc/text_colours.h"
#include "picture/palette_table.h"
#include "picture/screen_pictures.h"
#include "picture/vga_font.h"
#include "tools/headless_show/headless_show.h"
#include "tools/record/gif_animation.h"

namespace kelpo::record {
namespace {

// The graphics screen: its attributes, in the palette as the window shows it.
class GraphicsFrames {
 public:
  static constexpr int kWidth = kScreenWidth;
  static constexpr int kHeight = kScreenHeight;

  const ScreenPicture& Take(const Pc& pc, int64_t) {
    const GraphicsScreen& screen = pc.graphics;
    picture_.colour_numbers.assign(screen.Pixels().begin(), screen.Pixels().end());
    const PaletteTable colours = TableOf(screen.Colours());
    picture_.colours.assign(colours.begin(), colours.end());
    return picture_;
  }

 private:
  ScreenPicture picture_;
};

// The text screen as the window draws it, blinking and cursor included,
// in the sixteen text colours.
class TextFrames {
 public:
  static constexpr int kWidth = TextPicture::kSize.width;
  static constexpr int kHeight = TextPicture::kSize.height;

  TextFrames() : glyphs_(LoadCp437Glyphs(SystemFontFiles())), dots_(glyphs_) {
    picture_.colour_numbers.resize(static_cast<size_t>(kWidth) * kHeight);
    picture_.colours.resize(16);
    for (int colour = 0; colour < 16; ++colour) picture_.colours[colour] = VgaTextRgb(colour);
  }

  const ScreenPicture& Take(const Pc& pc, int64_t at_us) {
    changed_.clear();
    dots_.Update(pc.text, at_us, first_, changed_);
    first_ = false;
    // The picture's dots are text colours; each is turned back into its
    // colour number.
    for (const PixelRect& area : changed_) {
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          const size_t at = static_cast<size_t>(y) * kWidth + x;
          picture_.colour_numbers[at] = ColourNumber(dots_.Rgb()[at]);
        }
      }
    }
    return picture_;
  }

 private:
  uint8_t ColourNumber(uint32_t rgb) const {
    uint8_t number = 0;
    while (number < 15 && picture_.colours[number] != rgb) ++number;
    return number;
  }

  Cp437Glyphs glyphs_;
  TextPicture dots_;
  std::vector<PixelRect> changed_;
  bool first_ = true;
  ScreenPicture picture_;
};

template <typename Frames>
std::vector<uint8_t> Record(const Request& request, tools::HeadlessShow& show) {
  const PictureScale scale(Frames::kWidth, Frames::kHeight, request.factor, request.square);
  GifAnimation animation(scale);
  Frames frames;
  Pc& pc = show.Machine();
  const int64_t end_us = request.from_us + request.length_us;
  // Each frame moment takes the screen at the first step boundary from then
  // on, as a snapshot does, and books the next moment after it; when program
  // time jumped over several moments, the screen stood for all of them.
  std::function<void(int64_t)> book = [&](int64_t at_us) {
    show.Backend().At(at_us, [&, at_us](Keyboard&) {
      animation.AddPicture(frames.Take(pc, at_us), at_us);
      int64_t next_us = at_us + kFrameUs;
      while (next_us <= pc.clock.ProgramUs()) next_us += kFrameUs;
      if (next_us < end_us) book(next_us);
    });
  };
  book(request.from_us);
  if (request.text) {
    show.RunTextShow(end_us);
  } else {
    show.RunGraphicsShow(end_us);
  }
  return animation.Encode(end_us);
}

}  // namespace

std::vector<uint8_t> RecordShow(const Request& request) {
  tools::HeadlessShow show(request.seed_seconds, request.data_folder);
  if (request.text) return Record<TextFrames>(request, show);
  return Record<GraphicsFrames>(request, show);
}

}  // namespace kelpo::record
