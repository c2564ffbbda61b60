#include "backends/terminal/terminal_sequences.h"

#include <curses.h>
#include <term.h>

namespace kelpo {

namespace {

// The parameters of a select-graphic-rendition sequence "\x1b[...m" that
// starts text, and its length; false when text starts with none.
bool LeadingSgr(std::string_view text, std::string_view& parameters, size_t& length) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return false;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'm') {
      parameters = text.substr(2, i - 2);
      length = i + 1;
      return true;
    }
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return false;
}

// An empty parameter list means 0 (all attributes off); joined to another
// it must say so.
std::string_view Parameters(std::string_view parameters) {
  return parameters.empty() ? std::string_view("0") : parameters;
}

}  // namespace

std::string TerminalSequences::MoveTo(int terminal_row, int terminal_column) const {
  // The ANSI form, which nearly every entry has, is written without
  // running its program each time.
  if (cursor_to == kAnsiCursorTo) {
    return "\x1b[" + std::to_string(terminal_row) + ";" + std::to_string(terminal_column) + "H";
  }
  // tiparm only reads the program it is given: no terminal need be set up.
  const char* bytes = tiparm(cursor_to.c_str(), terminal_row - 1, terminal_column - 1);
  return bytes != nullptr ? std::string(bytes) : std::string();
}

std::string TerminalSequences::PaletteColour(int entry, bool background) const {
  const std::vector<std::string>& table = background ? background_of : foreground_of;
  if (entry >= 0 && static_cast<size_t>(entry) < table.size()) return table[entry];
  if (!speaks_ansi) return {};
  if (entry < 8) return "\x1b[" + std::to_string((background ? 40 : 30) + entry) + "m";
  if (entry < 16) return "\x1b[" + std::to_string((background ? 100 : 90) + entry - 8) + "m";
  return std::string(background ? "\x1b[48;5;" : "\x1b[38;5;") + std::to_string(entry) + "m";
}

std::string TerminalSequences::Colour(uint32_t rgb, bool background, ColourDepth depth) const {
  switch (depth) {
    case ColourDepth::kTrueColour:
      // Few entries describe 24-bit colour; the terminals that have it
      // take the ISO 8613-6 form.
      return "\x1b[" + ColourParameters(rgb, background, depth) + "m";
    case ColourDepth::kXterm256: return PaletteColour(NearestXterm256(rgb), background);
    case ColourDepth::kAnsi16:
    case ColourDepth::kAnsi8:
      return PaletteColour(NearestAnsi(rgb, depth == ColourDepth::kAnsi8), background);
    case ColourDepth::kNone: return {};
  }
  return {};
}

void AppendJoined(std::string& out, std::string_view sequence) {
  const size_t last_escape = out.rfind('\x1b');
  std::string_view tail_parameters, head_parameters;
  size_t tail_length = 0, head_length = 0;
  if (last_escape != std::string::npos &&
      LeadingSgr(std::string_view(out).substr(last_escape), tail_parameters, tail_length) &&
      last_escape + tail_length == out.size() && LeadingSgr(sequence, head_parameters, head_length)) {
    std::string joined = "\x1b[";
    joined += Parameters(tail_parameters);
    joined += ';';
    joined += Parameters(head_parameters);
    joined += 'm';
    out.resize(last_escape);
    out += joined;
    out += sequence.substr(head_length);
    return;
  }
  out += sequence;
}

}  // namespace kelpo
