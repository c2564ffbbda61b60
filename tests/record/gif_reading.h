// Reads a GIF back with giflib's own decoder and plays its frames as a
// viewer does, so that the tests look at what a viewer would show.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kelpo::testing {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint32_t> local_colours;  // 0xRRGGBB; empty: the global table
  std::vector<uint8_t> colour_numbers;
  int delay_hundredths = 0;
  int disposal = DISPOSAL_UNSPECIFIED;
  int see_through = NO_TRANSPARENT_COLOR;
};

struct Gif {
  int width = 0, height = 0;
  std::vector<uint32_t> global_colours;
  std::vector<GifFrame> frames;
  bool loops = false;  // carries the application block for endless play

  int TotalHundredths() const {
    int total = 0;
    for (const GifFrame& frame : frames) total += frame.delay_hundredths;
    return total;
  }
  const std::vector<uint32_t>& ColoursOf(const GifFrame& frame) const {
    return frame.local_colours.empty() ? global_colours : frame.local_colours;
  }
  // What a viewer shows after the first `count` frames, 0xRRGGBB, starting
  // from black.
  std::vector<uint32_t> Shown(size_t count) const {
    std::vector<uint32_t> shown(static_cast<size_t>(width) * height, 0);
    for (size_t i = 0; i < count; ++i) {
      const GifFrame& frame = frames[i];
      const std::vector<uint32_t>& colours = ColoursOf(frame);
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          const uint8_t number = frame.colour_numbers[static_cast<size_t>(y) * frame.width + x];
          if (number == frame.see_through) continue;
          shown[static_cast<size_t>(frame.top + y) * width + frame.left + x] = colours.at(number);
        }
      }
    }
    return shown;
  }
  // What a viewer shows at `hundredths` after the start.
  std::vector<uint32_t> ShownAt(int hundredths) const {
    size_t count = 0;
    for (int start = 0; count < frames.size() && start <= hundredths; ++count) {
      start += frames[count].delay_hundredths;
    }
    return Shown(count);
  }
};

inline std::vector<uint32_t> ColoursOfMap(const ColorMapObject* map) {
  std::vector<uint32_t> colours;
  if (!map) return colours;
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    colours.push_back(uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue);
  }
  return colours;
}

inline Gif ReadGif(const std::vector<uint8_t>& bytes) {
  struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
  } source{&bytes, 0};
  const InputFunc read = [](GifFileType* file, GifByteType* into, int count) {
    auto* from = static_cast<Source*>(file->UserData);
    const size_t n = std::min(static_cast<size_t>(count), from->bytes->size() - from->at);
    std::memcpy(into, from->bytes->data() + from->at, n);
    from->at += n;
    return static_cast<int>(n);
  };
  int error = 0;
  GifFileType* file = DGifOpen(&source, read, &error);
  if (!file) throw std::runtime_error("not a GIF");
  if (DGifSlurp(file) == GIF_ERROR) {
    DGifCloseFile(file, &error);
    throw std::runtime_error("a broken GIF");
  }
  Gif gif;
  gif.width = file->SWidth;
  gif.height = file->SHeight;
  gif.global_colours = ColoursOfMap(file->SColorMap);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    GifFrame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.local_colours = ColoursOfMap(image.ImageDesc.ColorMap);
    frame.colour_numbers.assign(image.RasterBits,
                                image.RasterBits + static_cast<size_t>(frame.width) * frame.height);
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) {
      frame.delay_hundredths = control.DelayTime;
      frame.disposal = control.DisposalMode;
      frame.see_through = control.TransparentColor;
    }
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        gif.loops = true;
      }
    }
    gif.frames.push_back(std::move(frame));
  }
  DGifCloseFile(file, &error);
  return gif;
}

}  // namespace kelpo::testing
