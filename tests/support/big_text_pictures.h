// Big text as a person checks it: pictures in rows of X and full stops, read
// from a fixture file, so that the tests of the titles and the interludes do
// not take the renderer they rely on as their own oracle.
//
// A fixture holds pictures, each headed "= TEXT @ Y" (the text drawn centred
// at y) and followed by its screen rows: the row's number, a blank, then its
// 320 pixels from x 0. Lines starting with "#" are comments. The pictures
// were drawn from the big font's glyph table by the rule that BigText
// follows, cell by cell, never by BigText itself.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pc/graphics_screen.h"

namespace kelpo::testing {

struct BigTextPicture {
  int y = 0;  // the y the text is drawn at: screen row y + r holds glyph row r
  std::vector<std::pair<int, std::string>> rows;  // screen row and its pixels
};

// The pictures of a fixture file by their heading's "TEXT @ Y".
inline std::map<std::string, BigTextPicture> ReadBigTextPictures(const std::string& path) {
  std::map<std::string, BigTextPicture> pictures;
  std::ifstream in(path);
  EXPECT_TRUE(in) << "no fixture " << path;
  BigTextPicture* picture = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("= ", 0) == 0) {
      const std::string heading = line.substr(2);
      picture = &pictures[heading];
      picture->y = std::stoi(heading.substr(heading.rfind(" @ ") + 3));
      continue;
    }
    std::istringstream fields(line);
    int row = 0;
    std::string dots;
    fields >> row >> dots;
    EXPECT_TRUE(picture != nullptr && dots.size() == kScreenWidth) << path << ": " << line;
    if (picture != nullptr) picture->rows.emplace_back(row, dots);
  }
  return pictures;
}

// The picture of text drawn centred at y, from the pictures read.
inline const BigTextPicture& PictureOf(const std::map<std::string, BigTextPicture>& pictures,
                                       const std::string& text, float y) {
  const auto found = pictures.find(text + " @ " + std::to_string(static_cast<int>(y)));
  if (found == pictures.end()) {
    ADD_FAILURE() << "no picture of \"" << text << "\" at " << y;
    static const BigTextPicture kNone;
    return kNone;
  }
  return found->second;
}

// Puts the picture on a screen of attributes in the given colour: glyph row r
// in colour + r, modulo 256, so the erase colour -9 puts 248-255 and 0. A
// text that runs past the right edge goes on 10 rows down, so a screen row
// holds glyph row (row - y) mod 10.
inline void PaintPicture(std::vector<uint8_t>& screen, const BigTextPicture& picture, float colour) {
  for (const auto& [row, dots] : picture.rows) {
    const int attribute = (static_cast<int>(colour) + (row - picture.y) % 10 + 256) % 256;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (dots[x] == 'X')
        screen[static_cast<size_t>(row) * kScreenWidth + x] = static_cast<uint8_t>(attribute);
    }
  }
}

// How many pixels the picture lights.
inline int PictureDots(const BigTextPicture& picture) {
  int dots = 0;
  for (const auto& [row, pixels] : picture.rows) {
    for (const char c : pixels) dots += c == 'X';
  }
  return dots;
}

}  // namespace kelpo::testing
