/*
 * Checks how PSF fonts are parsed and how their glyphs are gathered into one table indexed by code
 * page 437 code. Two builders make small fonts in memory, each glyph filled with a single value,
 * so a wrong offset or a wrong pick shows up as a wrong fill. The parser tests take those bytes
 * directly, whole or damaged, while the loading test first writes them to temporary files, one
 * compressed and one plain. The last test reads the system's own fonts and is skipped where one is
 * missing.
 */
#include "picture/vga_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kelpo {
namespace {

Glyph Filled(uint8_t bits) {
  Glyph g;
  g.fill(bits);
  return g;
}

// A version 1 font of 256 glyphs, glyph n filled with n, and a table: glyph
// 1 is 'A' and U+263A (a face, code 1), glyph 2 is a combining sequence only,
// glyph 3 is U+2502 (code 0xB3).
std::vector<uint8_t> Psf1WithTable() {
  std::vector<uint8_t> bytes = {0x36, 0x04, 0x02, 16};
  for (int g = 0; g < 256; ++g) bytes.insert(bytes.end(), 16, static_cast<uint8_t>(g));
  // The table's units are 16 bits wide, low byte first: 0x2502 goes in as 0x02, 0x25.
  const auto unit = [&](uint16_t u) {
    bytes.push_back(u & 0xFF);
    bytes.push_back(u >> 8);
  };
  unit(0xFFFF);                                         // glyph 0: nothing
  unit('A'), unit(0x263A), unit(0xFFFF);                // glyph 1
  unit(0xFFFE), unit('B'), unit(0x0301), unit(0xFFFF);  // glyph 2: sequence only
  unit(0x2502), unit(0xFFFF);                           // glyph 3
  // An entry carries no glyph number, only its place in the order, so even a glyph without
  // characters needs its end mark.
  for (int g = 4; g < 256; ++g) unit(0xFFFF);
  return bytes;
}

// A version 2 font of 3 glyphs with a UTF-8 table: glyph 2 is U+2592 (0xB1).
std::vector<uint8_t> Psf2WithTable() {
  std::vector<uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86, 0,  0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                3,    0,    0,    0,    16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
  for (int g = 0; g < 3; ++g) bytes.insert(bytes.end(), 16, static_cast<uint8_t>(0x10 + g));
  // Glyph 0's entry is empty, glyph 1's holds 'Z', and the three bytes from 0xE2 on are U+2592 in
  // UTF-8.
  bytes.insert(bytes.end(), {0xFF, 'Z', 0xFF, 0xE2, 0x96, 0x92, 0xFF});
  return bytes;
}

class FontFiles : public testing::Test {
 protected:
  void TearDown() override {
    for (const auto& path : written) std::remove(path.c_str());
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes, bool compressed) {
    // The process number keeps test processes running at the same time from writing over each
    // other's files.
    std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
    if (compressed) {
      gzFile file = gzopen(path.c_str(), "wb");
      gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
      gzclose(file);
    } else {
      // The stream is a temporary, closed at the end of this statement, so the bytes are out
      // before the path is returned.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    written.push_back(path);
    return path;
  }
  std::vector<std::string> written;
};

TEST(PsfTest, ReadsVersion1WithItsTableAndSkipsSequences) {
  const auto font = ParsePsf(Psf1WithTable());
  ASSERT_TRUE(font.has_value());
  ASSERT_EQ(font->glyphs.size(), 256u);
  EXPECT_EQ(font->glyphs[200], Filled(200));
  EXPECT_EQ(font->by_code_point.at('A'), 1);
  EXPECT_EQ(font->by_code_point.at(0x263A), 1);
  EXPECT_EQ(font->by_code_point.at(0x2502), 3);
  // 'B' occurs only after the 0xFFFE mark, inside a sequence, so it must not lead to glyph 2 by
  // itself.
  EXPECT_EQ(font->by_code_point.count('B'), 0u);
}

TEST(PsfTest, ReadsVersion2WithItsUtf8Table) {
  const auto font = ParsePsf(Psf2WithTable());
  ASSERT_TRUE(font.has_value());
  ASSERT_EQ(font->glyphs.size(), 3u);
  EXPECT_EQ(font->by_code_point.at('Z'), 1);
  EXPECT_EQ(font->by_code_point.at(0x2592), 2);
  EXPECT_EQ(font->glyphs[2], Filled(0x12));
}

TEST(PsfTest, RefusesWhatIsNoFontOrNot8x16) {
  EXPECT_FALSE(ParsePsf({}).has_value());
  EXPECT_FALSE(ParsePsf({'h', 'e', 'l', 'l', 'o'}).has_value());
  std::vector<uint8_t> short_psf1 = Psf1WithTable();
  // Leaves the 4 header bytes and 96 bytes of glyphs: 6 glyphs of 16 bytes where the header
  // promises 256.
  short_psf1.resize(100);
  EXPECT_FALSE(ParsePsf(short_psf1).has_value());
  std::vector<uint8_t> eight_rows = Psf1WithTable();
  eight_rows[3] = 8;
  EXPECT_FALSE(ParsePsf(eight_rows).has_value());
  std::vector<uint8_t> wide = Psf2WithTable();
  wide[28] = 9;
  EXPECT_FALSE(ParsePsf(wide).has_value());
}

TEST_F(FontFiles, EachCodeComesFromTheFirstFontThatHasIt) {
  const std::string first = Write("first.psf.gz", Psf1WithTable(), true);
  const std::string second = Write("second.psf", Psf2WithTable(), false);
  // The missing file stands first, so this also checks that the search goes on past it.
  const Cp437Glyphs glyphs = LoadCp437Glyphs({"/no/such/font.psf.gz", first, second});
  EXPECT_EQ(glyphs['A'], Filled(1));
  EXPECT_EQ(glyphs[1], Filled(1));  // the face, by its code point
  EXPECT_EQ(glyphs[0xB3], Filled(3));
  EXPECT_EQ(glyphs[0xB1], Filled(0x12));  // only the second font has it
  EXPECT_EQ(glyphs['Z'], Filled(0x11));
  EXPECT_EQ(glyphs['B'], Glyph{});  // no font has it
  EXPECT_EQ(glyphs[' '], Glyph{});
}

// The console fonts the system offers cover all of code page 437.
TEST(SystemFontTest, EveryCodeHasAGlyph) {
  for (const auto& path : SystemFontFiles()) {
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed";
  }
  const Cp437Glyphs glyphs = LoadCp437Glyphs(SystemFontFiles());
  // Codes 0 and 255 and the blank are left out, since an empty glyph is right for them.
  for (int code = 1; code < 255; ++code) {
    if (code == ' ') continue;
    EXPECT_NE(glyphs[code], Glyph{}) << "code " << code;
  }
}

}  // namespace
}  // namespace kelpo
