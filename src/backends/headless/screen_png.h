// The graphics screen through its palette as a PNG picture, so that a person
// can look at what the show drew without a display.
#pragma once

#include <string>

#include "pc/graphics_screen.h"

namespace kelpo {

// 320x200, the palette's levels widened by EightBitLevel. Throws
// std::runtime_error when the file cannot be written.
void WriteScreenPng(const GraphicsScreen& screen, const std::string& path);

}  // namespace kelpo
