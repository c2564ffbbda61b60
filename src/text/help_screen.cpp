#include "text/help_screen.h"

#include <string>
#include <vector>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "text/markup.h"

namespace kelpo {
namespace {

// Code page 437 double-line frame characters.
constexpr char kFrameTopLeft = '\xC9';      // 201
constexpr char kFrameHorizontal = '\xCD';   // 205
constexpr char kFrameTopRight = '\xBB';     // 187
constexpr char kFrameLeftJoin = '\xB9';     // 185, the line meets the box from the left
constexpr char kFrameRightJoin = '\xCC';    // 204, the line leaves the box to the right
constexpr char kFrameBottomLeft = '\xC8';   // 200
constexpr char kFrameBottomRight = '\xBC';  // 188

// One line of a page. Centred lines are centred on their visible width;
// the others start in column 1.
struct HelpLine {
  int row;
  bool centred;
  std::string text;
};

constexpr bool kCentred = true;
constexpr bool kFromColumn1 = false;

// The prompt on row 25, below the scroll region, so a page change keeps it.
constexpr std::string_view kPrompt = "!F0More? !C0N!F0o, !C0Y!F0es";
constexpr int kPromptRow = 25;
// Right after "More? No, Yes".
constexpr int kPromptCursorColumn = 14;

std::string Line(int count) { return std::string(count, kFrameHorizontal); }

// Page 1: the title box, what changed, and the switches. The switch rows are
// exactly 80 columns wide, with the description bracketed from column 20.
std::vector<HelpLine> PageOne() {
  return {
      {1, kCentred, "!70" + std::string(1, kFrameTopLeft) + Line(18) + kFrameTopRight},
      {2, kFromColumn1,
       "!70" + Line(30) + kFrameLeftJoin + "!E0KELPO Version !F02.0a!70" + kFrameRightJoin + Line(30)},
      // No colour code: the frame keeps the light grey row 2 leaves.
      {3, kCentred, kFrameBottomLeft + Line(18) + kFrameBottomRight},
      {4, kCentred, "!D0BY!F0: !B0the KELPO project"},
      {7, kFromColumn1, "!F0BUG FIXED         :"},
      {8, kFromColumn1, "!C0- !90There were no bugs reported!F0."},
      {10, kFromColumn1, "!F0UPDATE            :"},
      {11, kFromColumn1, "!C0- !90Now text screen supported!F0."},
      {12, kFromColumn1, "!C0- !90Set your own display speed!F0."},
      {13, kFromColumn1, "!C0- !90Program displays funny jokes!F0."},
      {15, kFromColumn1, "!F0KELPO COMMAND LINE:"},
      {16, kFromColumn1,
       "!E0-2     !A0Using 80286 !F0[!90Adjust speed to a 80286 system!F0.                            ]"},
      {17, kFromColumn1,
       "!E0-4     !A0Using 80486 !F0[!90Adjust speed to a 80486 system!F0.                            ]"},
      {18, kFromColumn1,
       "!E0-A     !A0Any key OFF !F0[!90Only END key is press to TERMINATE program!F0.                ]"},
      {19, kFromColumn1,
       "!E0-J     !A0No Jokes    !F0[!90No jokes will display during program!F0.                      ]"},
      {20, kFromColumn1,
       "!E0-S!C0XXX  !A0Speed 0-999 !F0[!90Set display speed, where !C0XXX !90are between 000 to "
       "999!F0.       ]"},
      {21, kFromColumn1,
       "!E0-T     !A0Text Mode   !F0[!90Use text mode instead of graphic mode!F0.                     ]"},
      // No colour code: white, as row 21 leaves it.
      {23, kFromColumn1, "SPECIAL THANKS TO :"},
  };
}

// Page 2: the keys and the message file.
std::vector<HelpLine> PageTwo() {
  return {
      // No colour code: white, as the prompt leaves it.
      {1, kFromColumn1, "MANUAL            :"},
      {2, kFromColumn1,
       "[!E0ANY!F0]              [!90Press !40ANY !90key to end program if switch !E0-A !90not in "
       "use!F0.      ]"},
      {3, kFromColumn1,
       "[!E0END!F0]              [!90Press this key to !40TERMINATE !90program immediately!F0.           ]"},
      {4, kFromColumn1,
       "[!E0KELPO.ADV!F0]        [!90Using any type of text editor create a text file with this !F0]"},
      {5, kFromColumn1,
       "                   [!90name and the program will auto detecte weather file exist  !F0]"},
      {6, kFromColumn1,
       "                   [!90or not and display the message randomely.                  !F0]"},
  };
}

// The prompt first, then the page's lines in order, a step boundary before
// each so that the End key is serviced while the page is written.
void ShowPage(Program& program, const std::vector<HelpLine>& page) {
  Pc& pc = program.pc;
  pc.Step();
  PrintMarkup(pc, kPromptRow, 1, kPrompt, 0);
  for (const HelpLine& line : page) {
    pc.Step();
    PrintMarkup(pc, line.row, 1, line.text, line.centred ? 1 : 0);
  }
  pc.Step();
  pc.text.MoveCursor(kPromptRow, kPromptCursorColumn, 1);
}

// Waits, without spinning, until a key comes, ordinary or extended.
std::string WaitForKey(Pc& pc) {
  std::string key;
  while ((key = pc.keyboard.ReadKey()).empty()) pc.WaitForInput();
  return key;
}

bool IsNo(const std::string& key) { return key == "N" || key == "n"; }

// The plain end: the page goes, light grey on black, and the prompt stays
// on row 25 below the cleared scroll region.
[[noreturn]] void EndHelp(Pc& pc) {
  pc.Step();
  pc.text.SetTextColour(7, 0);
  pc.text.ClearScreen();
  throw ProgramEnded{kExitNormal};
}

}  // namespace

void ShowHelp(Program& program) {
  Pc& pc = program.pc;
  pc.Step();
  pc.text.ClearScreen();
  pc.text.SetScrollRegion(1, 24);

  ShowPage(program, PageOne());
  if (IsNo(WaitForKey(pc))) EndHelp(pc);

  pc.Step();
  pc.text.ClearScreen();
  ShowPage(program, PageTwo());
  WaitForKey(pc);
  EndHelp(pc);
}

}  // namespace kelpo
