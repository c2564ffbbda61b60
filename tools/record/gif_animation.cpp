#include "tools/record/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <stdexcept>
#include <string>

namespace kelpo::record {
namespace {

constexpr int64_t kUsPerHundredth = 10'000;
// The longest delay one frame can carry.
constexpr int64_t kMostHundredths = 65'535;

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapFree>;

ColourMap MakeColourMap(const std::vector<uint32_t>& colours) {
  std::vector<GifColorType> entries(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                  static_cast<GifByteType>(colours[i])};
  }
  ColourMap map{GifMakeMapObject(static_cast<int>(entries.size()), entries.data())};
  if (!map) throw std::runtime_error("a colour table of " + std::to_string(colours.size()) + " entries");
  return map;
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// Closes the file on every way out; giflib's messages for its failures.
class GifWriter {
 public:
  explicit GifWriter(std::vector<uint8_t>& out) {
    int error = 0;
    gif_ = EGifOpen(&out, AppendBytes, &error);
    if (!gif_) Fail(error);
    // Delays, the disposal of frames and looping are GIF89 features.
    EGifSetGifVersion(gif_, true);
  }
  ~GifWriter() {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  GifFileType* operator->() const { return gif_; }
  GifFileType* get() const { return gif_; }
  void Check(int result) const {
    if (result == GIF_ERROR) Fail(gif_->Error);
  }
  void Close() {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(error);
  }

 private:
  [[noreturn]] static void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("GIF writing failed: ") + (text ? text : "unknown error"));
  }
  GifFileType* gif_ = nullptr;
};

// The application block that makes viewers play the animation over and
// over: loop count 0, for ever.
void PutEndlessLoop(const GifWriter& gif) {
  static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kForEver[] = {1, 0, 0};
  gif.Check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
  gif.Check(EGifPutExtensionBlock(gif.get(), sizeof kNetscape, kNetscape));
  gif.Check(EGifPutExtensionBlock(gif.get(), sizeof kForEver, kForEver));
  gif.Check(EGifPutExtensionTrailer(gif.get()));
}

}  // namespace

GifAnimation::GifAnimation(const PictureScale& scale) : scale_(scale) {}

size_t GifAnimation::TableOf(const std::vector<uint32_t>& colours) {
  if (!tables_.empty() && tables_.back() == colours) return tables_.size() - 1;
  const auto known = std::find(tables_.begin(), tables_.end(), colours);
  if (known != tables_.end()) return static_cast<size_t>(known - tables_.begin());
  tables_.push_back(colours);
  return tables_.size() - 1;
}

void GifAnimation::AddPicture(const ScreenPicture& picture, int64_t at_us) {
  const int width = scale_.ScreenWidth();
  const int height = scale_.ScreenHeight();
  const bool first = frames_.empty();
  if (first) seen_.assign(static_cast<size_t>(width) * height, 0);
  const auto changes = [&](size_t at) {
    return first || picture.colours[picture.colour_numbers[at]] != seen_[at];
  };
  // The rectangle around every pixel whose colour changes for the viewer,
  // and the colour numbers those pixels take.
  int left = width, right = -1, top = height, bottom = -1;
  std::bitset<256> taken;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      if (!changes(at)) continue;
      taken.set(picture.colour_numbers[at]);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return;
  Frame frame{at_us,          left, top, right - left + 1, bottom - top + 1, {}, TableOf(picture.colours),
              kNoneSeeThrough};
  // The pixels in the rectangle that stay as they are go in as a colour
  // number that no changing pixel takes, marked see-through: long runs of
  // one number pack small, and the viewer keeps what it showed there.
  // Without one free in the table, they are drawn as they are.
  if (!first) {
    const int table_size = static_cast<int>(picture.colours.size());
    int free_number = 0;
    while (free_number < table_size && taken[free_number]) ++free_number;
    if (free_number < table_size) frame.see_through = free_number;
  }
  frame.colour_numbers.reserve(static_cast<size_t>(frame.width) * frame.height);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      const uint8_t number = picture.colour_numbers[at];
      if (changes(at) || frame.see_through == kNoneSeeThrough) {
        seen_[at] = picture.colours[number];
        frame.colour_numbers.push_back(number);
      } else {
        frame.colour_numbers.push_back(static_cast<uint8_t>(frame.see_through));
      }
    }
  }
  frames_.push_back(std::move(frame));
}

std::vector<uint8_t> GifAnimation::Encode(int64_t end_us) const {
  std::vector<uint8_t> out;
  if (frames_.empty()) throw std::runtime_error("no picture to make a GIF of");
  std::vector<int> uses(tables_.size());
  for (const Frame& frame : frames_) ++uses[frame.table];
  const size_t global = static_cast<size_t>(std::max_element(uses.begin(), uses.end()) - uses.begin());

  GifWriter gif(out);
  gif.Check(EGifPutScreenDesc(gif.get(), scale_.Width(), scale_.Height(), 8, 0,
                              MakeColourMap(tables_[global]).get()));
  PutEndlessLoop(gif);

  const int factor = scale_.Factor();
  const int64_t start_us = frames_.front().at_us;
  const auto hundredths = [start_us](int64_t at_us) {
    return (at_us - start_us + kUsPerHundredth / 2) / kUsPerHundredth;
  };
  std::vector<GifPixelType> line;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Frame& frame = frames_[i];
    const int64_t until_us = i + 1 < frames_.size() ? frames_[i + 1].at_us : end_us;
    const int64_t delay = hundredths(until_us) - hundredths(frame.at_us);
    if (delay > kMostHundredths) throw std::runtime_error("a frame lasts longer than a GIF can hold");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor =
        frame.see_through == kNoneSeeThrough ? NO_TRANSPARENT_COLOR : frame.see_through;
    GifByteType control_bytes[4];
    const size_t control_size = EGifGCBToExtension(&control, control_bytes);
    gif.Check(
        EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(control_size), control_bytes));

    const ColourMap local = frame.table == global ? nullptr : MakeColourMap(tables_[frame.table]);
    const int top = scale_.RowStart(frame.top);
    // giflib keeps its own copy of the last local table and, for a frame
    // without one, forgets it without freeing it; it is freed here first.
    if (!local && gif->Image.ColorMap) {
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    gif.Check(EGifPutImageDesc(gif.get(), frame.left * factor, top, frame.width * factor,
                               scale_.RowStart(frame.top + frame.height) - top, false, local.get()));
    line.resize(static_cast<size_t>(frame.width) * factor);
    for (int y = 0; y < frame.height; ++y) {
      const uint8_t* numbers = &frame.colour_numbers[static_cast<size_t>(y) * frame.width];
      for (int x = 0; x < frame.width; ++x)
        std::fill_n(&line[static_cast<size_t>(x) * factor], factor, numbers[x]);
      for (int times = scale_.RowStart(frame.top + y + 1) - scale_.RowStart(frame.top + y); times > 0;
           --times) {
        gif.Check(EGifPutLine(gif.get(), line.data(), static_cast<int>(line.size())));
      }
    }
  }
  gif.Close();
  return out;
}

}  // namespace kelpo::record
