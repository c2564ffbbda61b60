#include "messages/message_file.h"

#include <string>

#include "font/big_text.h"

namespace kelpo {

void LoadMessages(Program& program) {
  program.startup.LoadStage = kLoadStageMessageFile;
  // A missing file throws error 53 from here, with this stage telling the
  // error trap to go on into the show without a message.
  TextFile file = program.pc.files.OpenTextFile("KELPO.ADV");
  int message_count = 0;
  while (!file.AtEnd()) {
    std::string line = file.ReadLine();
    program.pc.Step();
    // The first empty line ends the message, even before any message line.
    if (line.empty()) break;
    // Cut to what fits across the screen in the big font.
    if (line.size() > kBigTextRowWidth) line.resize(kBigTextRowWidth);
    // Only a "|" in the very first column makes a comment line.
    if (line.front() != '|') {
      ++message_count;
      (message_count == 1 ? program.messages.line1 : program.messages.line2) = line;
    }
    if (message_count == 2) break;
  }
  file.Close();
  program.startup.LoadStage = kLoadStageNone;
}

}  // namespace kelpo
