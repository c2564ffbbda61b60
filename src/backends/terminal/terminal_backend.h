// The backend for a run in the user's terminal: the text screen is the
// terminal itself, the graphics show is drawn in it in pixels where the
// terminal shows those (with the kitty graphics protocol where it answered
// for that, else as a sixel picture) and with half blocks elsewhere, and
// the keys come from it in raw mode.
//
// The text screen has 25 rows; the terminal may have more or fewer. Until
// the program shows its first full screen, the text rows lie so that the
// user's cursor is on its own row (the loading line and the complaint about
// the command line appear where the user typed the command, and the rest of
// the terminal is left alone). A full screen (the help, a report, the
// text-mode show) clears the terminal and takes the 25 rows at its top.
// Whatever does not fit is clipped.
//
// Wall time is kept in step with program time one frame at a time (30 a
// second): the program runs ahead to the
// next frame, the frame is written in one piece with only what changed, and
// the program sleeps until the frame is due or a key comes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backends/terminal/half_block_painter.h"
#include "backends/terminal/key_input.h"
#include "backends/terminal/kitty_painter.h"
#include "backends/terminal/shared_memory_images.h"
#include "backends/terminal/sixel_painter.h"
#include "backends/terminal/terminal_caps.h"
#include "backends/terminal/terminal_session.h"
#include "backends/terminal/text_painter.h"
#include "pc/backend.h"
#include "pc/realtime_pacer.h"

namespace kelpo {

class TerminalBackend : public Backend, public KeySource, private PacedDisplay {
 public:
  // Whether the terminal is asked at start-up where its cursor is, how big
  // its cells are and what it can draw. Where every byte it sends counts
  // as the user's (GNU screen ends its blanker at the first), it is asked
  // nothing: the show starts on a cleared terminal in half blocks.
  enum class StartUp { kAsk, kAskNothing };

  // Takes over the terminal on in_fd/out_fd; nullptr when it is no terminal
  // or one that cannot place its cursor. With plain_copy_fd, each screen
  // that waits for a key and the last one also go there as plain text.
  static std::unique_ptr<TerminalBackend> Open(int in_fd, int out_fd, int plain_copy_fd = -1,
                                               InputClock clock = {}, StartUp start_up = StartUp::kAsk);

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;
  void TakeKeys(Pc& pc) override;
  Watch WatchKeys() const override { return {input_.WatchedFd(), input_.Pending()}; }

 private:
  enum class Layout {
    kInline,    // text rows placed around the user's cursor, nothing cleared
    kFull,      // the text screen at the top of the cleared terminal
    kGraphics,  // the picture, in pixels or in half blocks
  };

  TerminalBackend(int in_fd, int out_fd, const TerminalCaps& caps, InputClock clock);
  // The text screen as plain rows to the plain copy, unless it went there
  // as it stands.
  void CopyPlain(Pc& pc);
  // Asks the terminal where its cursor is; keys typed meanwhile are kept as
  // typed ahead.
  void FindCursor();
  // On the first call from the program: the text screen's cursor goes where
  // the user's is.
  void Attach(Pc& pc);
  // After a resize or a stop: the layout drawn again from nothing; whether
  // there was one.
  bool TakeResize();
  // What the pacer asks of the terminal.
  void TakeInput(Pc& pc) override;
  bool PictureChanged(Pc& pc) override;
  void Present(Pc& pc) override;
  bool SleepForInput(Pc& pc, int64_t sleep_us) override;
  // The graphics screen's changes since the last look, into dirty_.
  void TakeGraphicsChanges(Pc& pc);
  // Whether the next picture of pixels waits for the terminal's answer to
  // the last status question (which it may still give).
  bool PictureNotTaken();
  void UseAlternateScreen(bool alternate);
  void ShowFullScreen();
  void ShowGraphics();
  TextView View() const;
  // On a terminal with fewer than 25 rows or 80 columns, the rows and
  // columns shown follow the text screen's cursor, so that a prompt on row
  // 25 is on the last row and what is typed stays in view.
  void FollowCursor(const TextScreen& text);
  bool NeedsSizeNotice() const;
  // The line on the terminal's first row that says how big it must be.
  void WriteSizeNotice();
  void Write(const std::string& bytes);

  int out_fd_;
  KeyInput input_;
  TerminalSession session_;
  RealtimePacer pacer_;
  int columns_ = 80;
  int rows_ = 25;
  TerminalCaps caps_;

  // Where the user's cursor was when the program started (terminal rows and
  // columns from 1; row 0 when the terminal did not say).
  int start_row_ = 0;
  int start_column_ = 1;
  bool attached_ = false;

  Layout layout_ = Layout::kInline;
  int top_row_ = 1;            // terminal row of text row 1
  int inline_row_ = 1;         // the text row the user's cursor was on
  int first_text_row_ = 1;     // the text row on top of a full screen
  int first_text_column_ = 1;  // the text column on its left
  TextPainter text_painter_;
  HalfBlockPainter half_blocks_;
  SixelPainter sixel_;
  SharedMemoryImages shared_memory_;  // before kitty_, which may use it
  KittyPainter kitty_;
  enum class Pixels { kHalfBlocks, kSixel, kKitty };
  Pixels pixels_ = Pixels::kHalfBlocks;  // how the graphics show is drawn
  uint64_t shown_generation_ = ~uint64_t{0};
  bool repaint_graphics_ = false;
  // The tiles of the graphics screen changed since the last picture.
  DirtyTiles dirty_;
  bool in_alternate_screen_ = false;
  // The status questions asked after pictures, the last one when, the
  // pictures sent since (the first one its own); whether they are still
  // asked (the terminal answers them).
  int status_questions_ = 0;
  int64_t status_asked_wall_us_ = 0;
  int pictures_since_question_ = 2;  // the first picture asks
  bool asks_status_ = true;
  // After a write that a slow link held up, no picture before this.
  int64_t next_picture_wall_us_ = 0;
  int plain_copy_fd_ = -1;
  uint64_t copied_generation_ = ~uint64_t{0};
  bool ended_ = false;
};

}  // namespace kelpo
