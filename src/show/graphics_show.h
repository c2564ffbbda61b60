// The graphics show: screen, palette, titles, then the show loop.
#pragma once

#include <string_view>

#include "program/program.h"

namespace kelpo {

// The title texts. The loading notice shows while the palette is programmed.
inline constexpr std::string_view kLoadingNotice = "LOADING GRAPHICS PLEASE WAIT...";
inline constexpr std::string_view kVersionBanner = "KELPO VERSION 2.0A";
// Exactly 32 characters, so that it spans the whole width when centred.
inline constexpr std::string_view kMakerBanner = "A FREE SCREEN SHOW FOR YOUR PC!!";

// The pause, in Delay passes, while the title banners are shown.
inline constexpr float kTitlePausePasses = 25000;

// The clock start (a virtual clock's) that makes the time of day read
// seed_seconds (0-86399) when the titles end, where the show seeds its random
// numbers: the same seed replays the same show. It lies on the day before
// for seeds in the first seconds.
LocalTime SeededClockStart(int seed_seconds);

// Never returns: the show ends through the exit report or the error trap.
[[noreturn]] void StartGraphicsShow(Program& program);
// Programs attributes 1-240, in ascending order, one call each.
void SetUpPalette(Program& program);

}  // namespace kelpo
