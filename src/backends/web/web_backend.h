// The run in a web page: the page's module calls in once a display frame to
// run the program up to that frame's moment, then paints what changed. The
// program runs at the step boundaries until program time reaches the frame's
// moment, and there hands control back to the page (the run pauses where it
// stands and goes on at the next frame), so a hidden tab, which gets no
// frames, costs nothing. Keys come in from the page between frames. The
// page paints the backend's picture of the screen.
#pragma once

#include <cstdint>

#include "backends/web/web_picture.h"
#include "pc/backend.h"
#include "picture/picture_fit.h"
#include "picture/vga_font.h"

namespace kelpo {

class WebBackend : public Backend {
 public:
  // The picture draws text in glyphs, which outlive the backend.
  explicit WebBackend(const Cp437Glyphs& glyphs) : picture_(glyphs) {}

  // The moment of program time the run goes up to before it hands back to
  // the page.
  void RunUntil(int64_t until_us) { until_us_ = until_us; }

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

  // Brings the picture up to date with the shown screen, all of it anew
  // after a change of display mode; the area whose colours changed.
  PixelRect UpdatePicture(Pc& pc);
  const WebPicture& Picture() const { return picture_; }

 private:
  int64_t until_us_ = 0;
  bool mode_changed_ = true;
  WebPicture picture_;
};

}  // namespace kelpo
