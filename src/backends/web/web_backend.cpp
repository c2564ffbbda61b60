#include "backends/web/web_backend.h"

#include <algorithm>
#include <utility>

#include "pc/pc.h"

// From the page's module: the run pauses here and goes on from here at the
// page's next frame. The site's build (binaryen's asyncify pass) turns this
// call into the pause.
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

void WebBackend::ModeChanged(Pc&) { mode_changed_ = true; }

PixelRect WebBackend::UpdatePicture(Pc& pc) {
  return picture_.Update(pc, std::exchange(mode_changed_, false));
}

// The page paints the last screen once the run has come back, and keeps it;
// there is no display to give back.
void WebBackend::ProgramEnding(Pc&, int) {}

}  // namespace kelpo
