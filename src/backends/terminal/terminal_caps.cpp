#include "backends/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kelpo {

namespace {

bool SaysTrueColour(const char* colour_term) {
  return colour_term != nullptr &&
         (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0);
}

// A string capability the entry has (tigetstr gives (char*)-1 for a name
// that is no string capability, null for one the entry lacks).
bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// The entry's string without its padding ("$<5>", "$<1/>"): the delays that
// real terminals of old needed after a sequence, which terminal emulators
// do not, and which only tputs knows how to turn into time.
std::string WithoutPadding(const char* value) {
  std::string text(value);
  for (size_t start = text.find("$<"); start != std::string::npos; start = text.find("$<", start)) {
    const size_t end = text.find('>', start);
    if (end == std::string::npos) break;
    text.erase(start, end - start + 1);
  }
  return text;
}

// The entry's string capability name, or fallback where it lacks one.
void TakeString(const char* name, std::string& sequence, const std::string& fallback) {
  sequence = HasString(name) ? WithoutPadding(tigetstr(name)) : fallback;
}

// The sequences of the entry setupterm has read; a capability it lacks is
// the ANSI one where the terminal speaks ANSI (its cursor address is), and
// none where it speaks another language.
TerminalSequences EntrySequences(int colours) {
  TerminalSequences sequences;
  TakeString("cup", sequences.cursor_to, sequences.cursor_to);
  sequences.speaks_ansi = sequences.cursor_to.rfind("\x1b[", 0) == 0;
  const TerminalSequences ansi;
  const auto fallback = [&](const std::string& ansi_sequence) {
    return sequences.speaks_ansi ? ansi_sequence : std::string();
  };
  TakeString("clear", sequences.clear_all, fallback(ansi.clear_all));
  TakeString("sgr0", sequences.attributes_off, fallback(ansi.attributes_off));
  TakeString("blink", sequences.blink_on, fallback(ansi.blink_on));
  TakeString("bold", sequences.bold_on, fallback(ansi.bold_on));
  TakeString("rev", sequences.reverse_on, fallback(ansi.reverse_on));
  TakeString("civis", sequences.cursor_hidden, fallback(ansi.cursor_hidden));
  TakeString("cnorm", sequences.cursor_shown, fallback(ansi.cursor_shown));
  TakeString("smcup", sequences.alternate_on, fallback(ansi.alternate_on));
  TakeString("rmcup", sequences.alternate_off, fallback(ansi.alternate_off));
  TakeString("smam", sequences.wrap_on, fallback(ansi.wrap_on));
  TakeString("rmam", sequences.wrap_off, fallback(ansi.wrap_off));
  TakeString("rmkx", sequences.keypad_off, fallback(ansi.keypad_off));
  // The palette's colours as the entry sets them: 8, 16 or all 256.
  if (HasString("setaf") && HasString("setab")) {
    const int entries = std::min(colours, 256);
    for (int entry = 0; entry < entries; ++entry) {
      sequences.foreground_of.push_back(WithoutPadding(tiparm(tigetstr("setaf"), entry)));
      sequences.background_of.push_back(WithoutPadding(tiparm(tigetstr("setab"), entry)));
    }
  }
  return sequences;
}

ColourDepth DepthForColours(int colours) {
  if (colours >= 1 << 24) return ColourDepth::kTrueColour;
  if (colours >= 256) return ColourDepth::kXterm256;
  if (colours >= 16) return ColourDepth::kAnsi16;
  if (colours >= 8) return ColourDepth::kAnsi8;
  return ColourDepth::kNone;
}

}  // namespace

TerminalCaps ReadTerminalCaps(const char* term, const char* colour_term, const char* multiplexer_session) {
  TerminalCaps caps;
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return caps;
  // Inside a multiplexer TERM is screen... or tmux... unless the user set
  // another, and its session variable is there either way.
  caps.asks_graphics = (multiplexer_session == nullptr || *multiplexer_session == '\0') &&
                       std::strncmp(term, "screen", 6) != 0 && std::strncmp(term, "tmux", 4) != 0;
  TERMINAL* const before = cur_term;
  int status = 0;
  // Descriptor -1: only the entry is read, no terminal is looked at.
  if (setupterm(const_cast<char*>(std::string(term).c_str()), -1, &status) != OK) {
    set_curterm(before);
    caps.draws_screens = true;
    caps.colours = SaysTrueColour(colour_term) ? ColourDepth::kTrueColour : ColourDepth::kAnsi16;
    caps.alternate_screen = true;
    return caps;
  }
  caps.draws_screens = HasString("cup");
  caps.alternate_screen = HasString("smcup") && HasString("rmcup");
  caps.colours = DepthForColours(tigetnum("colors"));
  caps.sequences = EntrySequences(tigetnum("colors"));
  // The entry's own word for 24-bit colour: RGB (ncurses) or Tc (tmux).
  if (tigetflag("RGB") > 0 || tigetflag("Tc") > 0) caps.colours = ColourDepth::kTrueColour;
  if (SaysTrueColour(colour_term) && caps.colours != ColourDepth::kNone) {
    caps.colours = ColourDepth::kTrueColour;
  }
  del_curterm(cur_term);
  set_curterm(before);
  return caps;
}

}  // namespace kelpo
