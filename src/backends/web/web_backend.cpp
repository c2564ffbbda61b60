#include "backends/web/web_backend.h"

#include <algorithm>

#include "platform/pc.h"

// From the page's module: the run pauses here and goes on from here at the
// page's next frame. The build's unwinding pass (binaryen's asyncify) turns
// this call into the pause.
extern "C" __attribute__((import_module("env"), import_name("kelpo_pause"))) void PauseForPage();

namespace kelpo {

void WebBackend::Poll(Pc& pc) {
  if (pc.clock.ProgramUs() >= until_us_) PauseForPage();
}

void WebBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  // A key waiting ends the wait at once; otherwise program time goes on to
  // the frame's moment at most, where the step boundary after the wait hands
  // back to the page, which brings the keys pressed meanwhile.
  if (pc.keyboard.BufferedKeys() > 0 || pc.keyboard.EndKeyDue()) return;
  pc.clock.Advance(std::clamp<int64_t>(until_us_ - pc.clock.ProgramUs(), 0, wait_us));
}

void WebBackend::ModeChanged(Pc&) { everything_ = true; }

void WebBackend::ProgramEnding(Pc&, int exit_code) {
  ended_ = true;
  exit_code_ = exit_code;
}

WebBackend::RowBand WebBackend::UpdatePicture(Pc& pc) {
  const bool graphics = pc.Mode() == DisplayMode::kGraphics;
  const PixelSize size = graphics ? GraphicsPicture::kSize : TextPicture::kSize;
  if (!(size == size_) || rgba_.empty()) {
    size_ = size;
    rgba_.assign(static_cast<size_t>(size.width) * size.height * 4, 255);
    everything_ = true;
  }
  changed_.clear();
  const uint32_t* rgb = nullptr;
  if (graphics) {
    graphics_picture_.Update(pc.graphics, everything_, changed_);
    rgb = graphics_picture_.Rgb();
  } else {
    text_picture_.Update(pc.text, pc.clock.ProgramUs(), everything_, changed_);
    rgb = text_picture_.Rgb();
  }
  everything_ = false;
  RowBand band{size_.height, 0};
  for (const PixelRect& area : changed_) {
    band.first = std::min(band.first, area.y);
    band.last = std::max(band.last, area.y + area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const uint32_t colour = rgb[y * size_.width + x];
        uint8_t* out = &rgba_[(static_cast<size_t>(y) * size_.width + x) * 4];
        out[0] = static_cast<uint8_t>(colour >> 16);
        out[1] = static_cast<uint8_t>(colour >> 8);
        out[2] = static_cast<uint8_t>(colour);
      }
    }
  }
  if (band.first >= band.last) band = {};
  return band;
}

}  // namespace kelpo
