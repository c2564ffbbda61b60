#include "picture/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kelpo {

namespace {

// For each screen pixel along an axis: from, the first window pixel that
// samples it or any pixel after it; to, one past the last window pixel that
// samples it or any pixel before it. A shrunken picture samples only some
// screen pixels, so an area [a, b) is shown by window pixels [from[a],
// to[b - 1]), empty only when none of its pixels is sampled.
void SampledRanges(const std::vector<AxisSample>& samples, int screen_length, std::vector<int>& from,
                   std::vector<int>& to) {
  from.assign(static_cast<size_t>(screen_length), static_cast<int>(samples.size()));
  to.assign(static_cast<size_t>(screen_length), 0);
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    for (const int s : {samples[i].first, samples[i].second}) {
      from[s] = std::min(from[s], i);
      to[s] = std::max(to[s], i + 1);
    }
  }
  for (int s = screen_length - 2; s >= 0; --s) from[s] = std::min(from[s], from[s + 1]);
  for (int s = 1; s < screen_length; ++s) to[s] = std::max(to[s], to[s - 1]);
}

// a and b blended, weight/256 of b, channel by channel.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t red_blue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return red_blue | green;
}

// Blend over a row of pixels, a byte at a time: the same sums as Blend's
// (no channel's carries into the next), in 16-bit lanes that vectorize
// where 32-bit products would not; on x86-64, in AVX2's wider lanes where
// the processor has them (an ELF loader picks the clone; Windows' has no
// such choice, so there it is the one loop).
#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
void BlendRow(const uint32_t* a, const uint32_t* b, uint32_t* out, int width, uint32_t weight) {
  const auto* from_a = reinterpret_cast<const uint8_t*>(a);
  const auto* from_b = reinterpret_cast<const uint8_t*>(b);
  auto* to = reinterpret_cast<uint8_t*>(out);
  const auto keep = static_cast<uint16_t>(256 - weight);
  const auto more = static_cast<uint16_t>(weight);
  for (int i = 0; i < width * 4; ++i) {
    to[i] = static_cast<uint8_t>((from_a[i] * keep + from_b[i] * more) >> 8);
  }
}

}  // namespace

std::vector<AxisSample> SharpAxis(int screen_length, int picture_length) {
  std::vector<AxisSample> samples(static_cast<size_t>(std::max(picture_length, 0)));
  if (screen_length <= 0 || picture_length <= 0) return samples;
  // The whole-number enlargement that stays within the picture (at least 1:
  // a smaller picture is reached by linear scaling down).
  const int repeat = std::max(1, picture_length / screen_length);
  const int repeated_length = screen_length * repeat;
  const double step = static_cast<double>(repeated_length) / picture_length;
  for (int i = 0; i < picture_length; ++i) {
    // The window pixel's centre in the repeated image, between two of its
    // pixel centres.
    const double at = (i + 0.5) * step - 0.5;
    const int left = std::clamp(static_cast<int>(std::floor(at)), 0, repeated_length - 1);
    const int right = std::min(left + 1, repeated_length - 1);
    const double fraction = std::clamp(at - left, 0.0, 1.0);
    AxisSample& s = samples[static_cast<size_t>(i)];
    s.first = static_cast<uint16_t>(left / repeat);
    s.second = static_cast<uint16_t>(right / repeat);
    s.weight = s.first == s.second ? 0 : static_cast<uint16_t>(std::min(255L, std::lround(fraction * 256)));
    if (s.weight == 0) s.second = s.first;
  }
  return samples;
}

void SharpScaler::Layout(PixelSize screen, PixelRect picture) {
  screen_ = screen;
  picture_ = picture;
  columns_ = SharpAxis(screen.width, picture.width);
  rows_ = SharpAxis(screen.height, picture.height);
  SampledRanges(columns_, screen.width, column_from_, column_to_);
  SampledRanges(rows_, screen.height, row_from_, row_to_);
}

PixelRect SharpScaler::WindowArea(PixelRect area) const {
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, screen_.width);
  const int bottom = std::min(area.y + area.height, screen_.height);
  if (left >= right || top >= bottom || columns_.empty() || rows_.empty()) return {};
  const int from_x = column_from_[left];
  const int to_x = column_to_[right - 1];
  const int from_y = row_from_[top];
  const int to_y = row_to_[bottom - 1];
  if (from_x >= to_x || from_y >= to_y) return {};
  return {picture_.x + from_x, picture_.y + from_y, to_x - from_x, to_y - from_y};
}

PixelRect SharpScaler::Paint(const uint32_t* screen_rgb, PixelRect area, WindowPixels target_pixels,
                             ChannelShifts shifts) {
  const PixelRect out = WindowArea(area);
  if (out.width == 0) return out;
  const int pitch = target_pixels.pitch;
  const auto row_start = [&](int y) {
    return target_pixels.pixels + static_cast<ptrdiff_t>(y - target_pixels.origin_y) * pitch +
           (out.x - target_pixels.origin_x);
  };
  // The area's window columns as runs of one sample: a run that repeats a
  // screen pixel is one fill in each row.
  spans_.clear();
  for (int x = out.x - picture_.x; x < out.x - picture_.x + out.width; ++x) {
    const AxisSample& column = columns_[static_cast<size_t>(x)];
    if (!spans_.empty() && spans_.back().weight == 0 && column.weight == 0 &&
        spans_.back().first == column.first) {
      ++spans_.back().count;
    } else {
      spans_.push_back({column.first, column.second, column.weight, 1});
    }
  }
  // Separably: each screen row the area needs is scaled across once, then
  // each window row is one of those lines or a blend of two.
  const auto scale_across = [&](int screen_row, std::vector<uint32_t>& line) {
    const uint32_t* source = screen_rgb + static_cast<size_t>(screen_row) * screen_.width;
    line.resize(static_cast<size_t>(out.width));
    uint32_t* to = line.data();
    for (const Span& span : spans_) {
      if (span.weight != 0) {
        *to++ = Blend(source[span.first], source[span.second], span.weight);
        continue;
      }
      const uint32_t rgb = source[span.first];
      for (int i = 0; i < span.count; ++i) *to++ = rgb;
    }
  };
  const bool packed_as_is = shifts.red == 16 && shifts.green == 8 && shifts.blue == 0;
  int upper_row = -1, lower_row = -1;
  for (int y = out.y; y < out.y + out.height; ++y) {
    const AxisSample& row = rows_[static_cast<size_t>(y - picture_.y)];
    // A screen row repeated: the window row above already holds it.
    if (y > out.y) {
      const AxisSample& above = rows_[static_cast<size_t>(y - 1 - picture_.y)];
      if (above.first == row.first && above.second == row.second && above.weight == row.weight) {
        uint32_t* target = row_start(y);
        std::memcpy(target, target - pitch, static_cast<size_t>(out.width) * sizeof *target);
        continue;
      }
    }
    if (upper_row != row.first) {
      // Moving down, the last lower line becomes the upper one.
      if (lower_row == row.first) {
        std::swap(upper_line_, lower_line_);
        std::swap(upper_row, lower_row);
      } else {
        scale_across(row.first, upper_line_);
        upper_row = row.first;
      }
    }
    uint32_t* target = row_start(y);
    if (row.weight != 0 && lower_row != row.second) {
      scale_across(row.second, lower_line_);
      lower_row = row.second;
    }
    // The common cases as loops of their own, without a test per pixel.
    const uint32_t* upper = upper_line_.data();
    const uint32_t* lower = lower_line_.data();
    if (packed_as_is && row.weight == 0) {
      std::memcpy(target, upper, static_cast<size_t>(out.width) * sizeof *target);
    } else if (packed_as_is) {
      BlendRow(upper, lower, target, out.width, row.weight);
    } else {
      for (int x = 0; x < out.width; ++x) {
        const uint32_t rgb = row.weight == 0 ? upper[x] : Blend(upper[x], lower[x], row.weight);
        target[x] = ((rgb >> 16) & 0xFF) << shifts.red | ((rgb >> 8) & 0xFF) << shifts.green |
                    (rgb & 0xFF) << shifts.blue;
      }
    }
  }
  return out;
}

}  // namespace kelpo
