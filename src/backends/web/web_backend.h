// The run in a web page: the page's module calls in once a display frame to
// run the program up to that frame's moment, then paints what changed. The
// program runs at the step boundaries until program time reaches the frame's
// moment, and there hands control back to the page (the run pauses where it
// stands and goes on at the next frame), so a hidden tab, which gets no
// frames, costs nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/window/screen_pictures.h"

namespace kelpo {

class WebBackend : public Backend {
 public:
  explicit WebBackend(const Cp437Glyphs& glyphs) : text_picture_(glyphs) {}

  // The moment of program time the run goes up to before it hands back to
  // the page.
  void RunUntil(int64_t until_us) { until_us_ = until_us; }

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

  bool Ended() const { return ended_; }
  int ExitCode() const { return exit_code_; }

  // Brings the picture of the shown screen up to date and returns the rows
  // that changed since the last call, [first, last), as one band (empty when
  // nothing changed).
  struct RowBand {
    int first = 0;
    int last = 0;
  };
  RowBand UpdatePicture(Pc& pc);
  // The picture as the page's canvas takes it: 4 bytes a pixel, red, green,
  // blue, opaque alpha, rows top to bottom.
  const uint8_t* PictureRgba() const { return rgba_.data(); }
  PixelSize PictureSize() const { return size_; }

 private:
  int64_t until_us_ = 0;
  bool ended_ = false;
  int exit_code_ = 0;
  bool everything_ = true;
  GraphicsPicture graphics_picture_;
  TextPicture text_picture_;
  PixelSize size_ = TextPicture::kSize;
  std::vector<uint8_t> rgba_;
  std::vector<PixelRect> changed_;
};

}  // namespace kelpo
