// Pictures as PNG files, so that a person can look at what the show drew
// without a display: the graphics screen through its palette, or any
// picture of 0xRRGGBB pixels (the icon).
#pragma once

#include <cstdint>
#include <string>

#include "pc/graphics_screen.h"
#include "picture/picture_fit.h"

namespace kelpo {

// 320x200, in the colours of the palette's table. Throws std::runtime_error
// when the file cannot be written.
void WriteScreenPng(const GraphicsScreen& screen, const std::string& path);

// size.width x size.height pixels as 0xRRGGBB, row by row from the top
// left. Throws std::runtime_error when the file cannot be written.
void WriteRgbPng(const uint32_t* rgb, PixelSize size, const std::string& path);

}  // namespace kelpo
