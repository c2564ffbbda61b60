// Records a stretch of the show, run headless from a seed, as an animated
// GIF: the screen as it stands at every frame moment of show time, in the
// palette of that moment, each frame lasting the show time it stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelpo::record {

// Frames are taken every 20 ms of show time: the shortest delay viewers
// keep as it is (they stretch a delay under 2 hundredths of a second to
// 10), and often enough that the outlines and the star trail, which step
// every few milliseconds, move smoothly.
inline constexpr int64_t kFrameUs = 20'000;

struct Request {
  // The seconds since midnight the graphics show seeds its random numbers
  // with when the titles end (0-86399); the text show draws the same always.
  int seed_seconds = 0;
  int64_t from_us = 0;    // show time of the first frame, 0 for the titles
  int64_t length_us = 0;  // show time recorded, whole frames
  // Each screen pixel factor times across; down in the 4:3 row pattern, or
  // factor times when square.
  int factor = 2;
  bool square = false;
  // The text-mode show (switch -T), drawn in the window's 9x16 dots a
  // character, instead of the graphics show.
  bool text = false;
  // Where KELPO.DAT and KELPO.ADV are looked for; a missing one leaves its
  // jokes or message out.
  std::string data_folder = ".";
};

// The GIF file's bytes. Throws std::runtime_error when it cannot be made.
std::vector<uint8_t> RecordShow(const Request& request);

}  // namespace kelpo::record
