// One terminal for the run, whichever standard stream is redirected, as
// full-screen terminal programs have it: keys come from the controlling
// terminal (/dev/tty) when stdin is no terminal (`echo | KELPO.EXE`), and the
// screens go to it when stdout is none (`KELPO.EXE -? > help.txt`), while
// stdout then gets the screens as plain text.
#pragma once

namespace kelpo {

struct UserStreams {
  int keys_fd = 0;         // where the keys come from
  int screen_fd = 1;       // where the screens are drawn; -1 for nowhere
  int plain_copy_fd = -1;  // where the screens go as plain text; -1 for nowhere
};

UserStreams FindUserTerminal();

}  // namespace kelpo
