// kelpo-vga-font: writes the code page 437 font of the text screen, as the
// window takes it from the system's console fonts, into one file of
// 256 x 16 bytes (a byte a dot row, bit 7 the leftmost dot), for the web page,
// which has no console fonts of its own to read.
#include <fstream>
#include <iostream>

#include "picture/vga_font.h"
#include "tools/tool_io/output_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kelpo-vga-font OUT\n";
    return 2;
  }
  const kelpo::tools::OutputFile target = kelpo::tools::CheckOutputFile(argv[1]);
  if (!target.problem.empty()) {
    std::cerr << "kelpo-vga-font: " << target.problem << "; nothing written\n";
    return 1;
  }
  const kelpo::Cp437Glyphs glyphs = kelpo::LoadCp437Glyphs(kelpo::SystemFontFiles());
  std::ofstream out(target.path, std::ios::binary);
  for (const kelpo::Glyph& glyph : glyphs)
    out.write(reinterpret_cast<const char*>(glyph.data()), std::ssize(glyph));
  out.close();
  if (!out) {
    std::cerr << "kelpo-vga-font: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
