#include "backends/terminal/terminal_backend.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "backends/terminal/key_decoder.h"
#include "pc/cp437.h"
#include "pc/fd_io.h"
#include "pc/pc.h"
#include "pc/plain_text.h"

namespace kelpo {

namespace {

// The frames, at most 30 a second for either screen: each frame costs the
// program and the terminal a wake-up whatever it carries, and the text
// show's few changed cells a frame read as smoothly at 30 as at 60 (the
// program's pace is kept; only what is drawn between two frames is
// shown together).
constexpr int64_t kFrameUs = 1'000'000 / 30;
// Asked after a picture of pixels; the terminal answers once it has read
// the picture. Pictures wait for the answers, so that they never pile up
// in a terminal slower to draw them than the show is: after a question,
// kPicturesOnTheirWay pictures in all go before its answer must have come
// (so that the answer's way back costs no frame), and the next question
// goes with the first picture after that (so that the answers wake the
// program for every other picture, not every one).
constexpr char kStatusQuestion[] = "\x1b[5n";
constexpr int kPicturesOnTheirWay = 2;
// A terminal that has not answered the status question in this long is
// taken for one that never does: the pictures no longer wait for it.
constexpr int64_t kStatusAnswerUs = 1'000'000;
// How long the terminal has to answer where its cursor is.
constexpr int64_t kCursorAnswerUs = 300'000;
constexpr int64_t kAttributesAfterCursorUs = 50'000;
// A terminal narrower than the text screen, or this much shorter, cuts off
// more than the cursor's rows can make up for: one line says so.
constexpr int kNoticeBelowRows = 20;
constexpr char kSizeNotice[] = "Terminal too small: 80x25 shows all";

// The last text row that shows anything but blank black cells; 0 for none.
int LastWrittenRow(const TextScreen& text) {
  for (int row = kTextRows; row >= 1; --row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.Cell(row, column);
      if (!ShowsBlank(cell.code) || (cell.background & 7) != 0) return row;
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::Open(int in_fd, int out_fd, int plain_copy_fd,
                                                       InputClock clock, StartUp start_up) {
  if (!isatty(in_fd) || !isatty(out_fd)) return nullptr;
  const char* multiplexer = std::getenv("TMUX") ? std::getenv("TMUX") : std::getenv("STY");
  const TerminalCaps caps = ReadTerminalCaps(std::getenv("TERM"), std::getenv("COLORTERM"), multiplexer);
  // A terminal that cannot place its cursor gets the plain text a file gets.
  if (!caps.draws_screens) return nullptr;
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(in_fd, out_fd, caps, clock));
  if (!backend->session_.Begin(in_fd, out_fd, caps.sequences)) return nullptr;
  backend->plain_copy_fd_ = plain_copy_fd;
  // Unasked, the terminal gives no cursor: the program starts on a cleared
  // one, and with no answer about pixels the graphics show is half blocks.
  if (start_up == StartUp::kAsk) backend->FindCursor();
  return backend;
}

TerminalBackend::TerminalBackend(int in_fd, int out_fd, const TerminalCaps& caps, InputClock clock)
    : out_fd_(out_fd),
      input_(in_fd, clock),
      pacer_(kFrameUs, clock.wall_us),
      caps_(caps),
      text_painter_(caps.sequences),
      half_blocks_(caps.sequences),
      sixel_(caps.sequences),
      kitty_(caps.sequences) {
  TerminalSession::Measure(out_fd_, columns_, rows_);
  // Until the program shows a screen of its own, what it waits for may lie
  // outside it (another start holding the program file), so it runs no
  // further ahead than the frame at hand.
  pacer_.SetMaxRunAheadUs(0);
}

void TerminalBackend::Write(const std::string& bytes) { WriteAll(out_fd_, bytes); }

void TerminalBackend::FindCursor() {
  // The query image in shared memory goes first: the device attributes'
  // answer must stay the last. Inside a multiplexer neither graphics query
  // goes out: it would take them for the pane's title.
  Write((caps_.asks_graphics ? shared_memory_.Query() : std::string()) +
        TerminalQuestion(caps_.asks_graphics));
  input_.ExpectCursorReport();
  int64_t deadline_us = pacer_.WallUs() + kCursorAnswerUs;
  int row = 0, column = 0;
  // Keys typed before the answer came were typed before the program ran:
  // they are kept as typed ahead. The device attributes come last; a
  // terminal that answers where its cursor is but not those gets a moment
  // more, and a late answer still counts when the graphics show starts.
  bool cursor_came = false;
  for (;;) {
    input_.TakeTypedAhead(pacer_.WallUs());
    if (!cursor_came && input_.CursorReport(row, column)) {
      cursor_came = true;
      deadline_us = std::min(deadline_us, pacer_.WallUs() + kAttributesAfterCursorUs);
    }
    if (cursor_came && input_.Answers().attributes_came) break;
    const int64_t left_us = deadline_us - pacer_.WallUs();
    if (left_us <= 0 || !WaitReadable(input_.WatchedFd(), left_us)) break;
  }
  // Loaded or not, by now the query's object is no longer needed.
  shared_memory_.ForgetQuery();
  if (!cursor_came) return;
  start_row_ = std::clamp(row, 1, rows_);
  start_column_ = std::clamp(column, 1, kTextColumns);
}

void TerminalBackend::Attach(Pc& pc) {
  if (attached_) return;
  attached_ = true;
  if (start_row_ == 0) {
    // The terminal did not say where its cursor is: start on a cleared one.
    Write(caps_.sequences.attributes_off + caps_.sequences.clear_all);
    start_row_ = 1;
    start_column_ = 1;
  }
  // The 25 text rows are those that hold the user's cursor: from the top of
  // the terminal, or ending on the cursor's row when it is further down.
  inline_row_ = std::min(start_row_, kTextRows);
  top_row_ = start_row_ - inline_row_ + 1;
  pc.text.MoveCursor(inline_row_, start_column_);
  // The terminal still shows the user's own text; the program's blank
  // screen does not wipe it out.
  text_painter_.Adopt(pc.text, inline_row_);
  shown_generation_ = pc.text.Generation();
}

bool TerminalBackend::NeedsSizeNotice() const { return columns_ < kTextColumns || rows_ < kNoticeBelowRows; }

TextView TerminalBackend::View() const {
  if (layout_ == Layout::kInline) return {top_row_, columns_, rows_, caps_.colours};
  const int first_row = NeedsSizeNotice() ? 2 : 1;
  return {first_row - (first_text_row_ - 1), columns_, rows_, caps_.colours, first_row,
          1 - (first_text_column_ - 1)};
}

void TerminalBackend::FollowCursor(const TextScreen& text) {
  const int notice_rows = NeedsSizeNotice() ? 1 : 0;
  const int shown_rows = std::max(rows_ - notice_rows, 1);
  const int first_row = FirstShown(first_text_row_, text.CursorRow(), shown_rows, kTextRows);
  // The screen that stays after the program ends is read, not typed on: it
  // shows its rows from their start.
  const int first_column =
      ended_ ? 1 : FirstShown(first_text_column_, text.CursorColumn(), columns_, kTextColumns);
  if (first_row == first_text_row_ && first_column == first_text_column_) return;
  first_text_row_ = first_row;
  first_text_column_ = first_column;
  Write(caps_.sequences.attributes_off + caps_.sequences.clear_all);
  text_painter_.Forget();
  WriteSizeNotice();
}

void TerminalBackend::WriteSizeNotice() {
  if (!NeedsSizeNotice()) return;
  std::string notice(kSizeNotice);
  notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(columns_)));
  const TerminalSequences& sequences = caps_.sequences;
  Write(sequences.attributes_off + sequences.MoveTo(1, 1) + sequences.reverse_on + notice +
        sequences.attributes_off);
  text_painter_.Forget();
}

void TerminalBackend::UseAlternateScreen(bool alternate) {
  if (alternate == in_alternate_screen_ || !caps_.alternate_screen) return;
  in_alternate_screen_ = alternate;
  Write(alternate ? caps_.sequences.alternate_on : caps_.sequences.alternate_off);
  TerminalSession::InAlternateScreen(alternate);
}

void TerminalBackend::ShowFullScreen() {
  layout_ = Layout::kFull;
  // The graphics show's images go while the alternate screen still has them.
  Write(kitty_.Erase());
  UseAlternateScreen(false);
  Write(caps_.sequences.attributes_off + caps_.sequences.clear_all);
  text_painter_.Forget();
  WriteSizeNotice();
  shown_generation_ = ~uint64_t{0};
}

void TerminalBackend::ShowGraphics() {
  layout_ = Layout::kGraphics;
  UseAlternateScreen(true);
  half_blocks_.Reset(columns_, rows_, caps_.colours);
  // The cell size from the terminal's size in pixels where the system
  // knows it (it follows every resize), else from the terminal's answer.
  const TerminalAnswers& answers = input_.Answers();
  int cell_width_px = answers.cell_width_px;
  int cell_height_px = answers.cell_height_px;
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    cell_width_px = size.ws_xpixel / size.ws_col;
    cell_height_px = size.ws_ypixel / size.ws_row;
  }
  const PixelPictureLayout pixel_layout = PixelLayoutFor(columns_, rows_, cell_width_px, cell_height_px);
  Write(kitty_.Erase());
  sixel_.Reset(pixel_layout);
  kitty_.Reset(pixel_layout);
  kitty_.UseSharedMemory(answers.kitty_shared_memory ? &shared_memory_ : nullptr);
  pixels_ = pixel_layout.scale == 0  ? Pixels::kHalfBlocks
            : answers.kitty_graphics ? Pixels::kKitty
            : answers.sixel          ? Pixels::kSixel
                                     : Pixels::kHalfBlocks;
  // Half blocks cover every cell; around a picture the terminal shows black
  // as the screen did around its picture.
  const TerminalSequences& sequences = caps_.sequences;
  std::string clear = sequences.attributes_off;
  if (pixels_ != Pixels::kHalfBlocks) AppendJoined(clear, sequences.PaletteColour(0, true));
  Write(clear + sequences.cursor_hidden + sequences.clear_all);
  repaint_graphics_ = true;
}

bool TerminalBackend::TakeResize() {
  const bool resumed = TerminalSession::TakeResumed();
  if (!TerminalSession::TakeResized() && !resumed) return false;
  TerminalSession::Measure(out_fd_, columns_, rows_);
  if (resumed) {
    // The shell wrote on the terminal and left the alternate screen while
    // the program was stopped: nothing it showed can be trusted.
    in_alternate_screen_ = false;
    TerminalSession::InAlternateScreen(false);
  }
  switch (layout_) {
    case Layout::kInline:
      // The user's text around it is the terminal's business; after a stop
      // the rows it had are gone, and the screen is the program's.
      if (resumed) ShowFullScreen();
      break;
    case Layout::kFull: ShowFullScreen(); break;
    case Layout::kGraphics: ShowGraphics(); break;
  }
  next_picture_wall_us_ = 0;
  return true;
}

void TerminalBackend::TakeInput(Pc& pc) {
  Attach(pc);
  TakeResize();
  input_.Take(pc.keyboard, pacer_.WallUs());
}

bool TerminalBackend::SleepForInput(Pc& pc, int64_t sleep_us) {
  const bool key = input_.SleepForKeys(pc.keyboard, sleep_us);
  // A resize or a return from a stop cleared what was shown: it is drawn
  // again at once.
  return TakeResize() || key;
}

void TerminalBackend::TakeGraphicsChanges(Pc& pc) {
  dirty_ |= pc.graphics.TakeDirtyTiles();
  if (pc.graphics.TakePaletteChanged() || repaint_graphics_) dirty_.set();
  repaint_graphics_ = false;
}

bool TerminalBackend::PictureChanged(Pc& pc) {
  if (layout_ != Layout::kGraphics) return pc.text.Generation() != shown_generation_;
  TakeGraphicsChanges(pc);
  return dirty_.any();
}

void TerminalBackend::Present(Pc& pc) {
  if (layout_ == Layout::kGraphics) {
    TakeGraphicsChanges(pc);
    if (dirty_.none()) return;
    // A picture still on its way out is not followed by the next: the
    // frames wait, and the show never falls behind a slow line.
    if (pacer_.WallUs() < next_picture_wall_us_) return;
    if (pixels_ != Pixels::kHalfBlocks && (OutputStillQueued(out_fd_) || PictureNotTaken())) return;
    const int64_t write_start_us = pacer_.WallUs();
    std::string picture;
    switch (pixels_) {
      case Pixels::kKitty: picture = kitty_.Paint(pc.graphics, dirty_); break;
      case Pixels::kSixel: picture = sixel_.Paint(pc.graphics, dirty_); break;
      case Pixels::kHalfBlocks: picture = half_blocks_.Paint(pc.graphics, dirty_); break;
    }
    if (pixels_ != Pixels::kHalfBlocks && asks_status_ && !picture.empty()) {
      if (input_.Answers().status_reports >= status_questions_ &&
          pictures_since_question_ >= kPicturesOnTheirWay) {
        picture += kStatusQuestion;
        ++status_questions_;
        status_asked_wall_us_ = write_start_us;
        pictures_since_question_ = 0;
      }
      ++pictures_since_question_;
    }
    Write(picture);
    dirty_.reset();
    // A link too slow for the frames held the write up: as long again
    // passes before the next picture, so that keys still get through.
    const int64_t write_us = pacer_.WallUs() - write_start_us;
    next_picture_wall_us_ = write_us > kFrameUs ? pacer_.WallUs() + write_us : 0;
    return;
  }
  if (pc.text.Generation() == shown_generation_) return;
  // Anything beyond the user's own row is a full screen of the program's.
  if (layout_ == Layout::kInline && text_painter_.ChangedOutsideRow(pc.text, inline_row_)) {
    ShowFullScreen();
  }
  if (layout_ == Layout::kFull) FollowCursor(pc.text);
  Write(text_painter_.Paint(pc.text, View()));
  shown_generation_ = pc.text.Generation();
}

bool TerminalBackend::PictureNotTaken() {
  if (!asks_status_) return false;
  const bool answered = input_.Answers().status_reports >= status_questions_;
  if (answered) shared_memory_.AllRead();
  if (answered || pictures_since_question_ < kPicturesOnTheirWay) return false;
  if (pacer_.WallUs() - status_asked_wall_us_ < kStatusAnswerUs) return true;
  asks_status_ = false;
  return false;
}

void TerminalBackend::Poll(Pc& pc) {
  if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, *this);
}

void TerminalBackend::CopyPlain(Pc& pc) {
  if (plain_copy_fd_ < 0 || pc.text.Generation() == copied_generation_) return;
  copied_generation_ = pc.text.Generation();
  pc.KeepOutputError(WriteAll(plain_copy_fd_, PlainTextRows(pc.text)));
}

void TerminalBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  Attach(pc);
  if (pc.Mode() == DisplayMode::kText) CopyPlain(pc);
  TakeResize();
  // The screen that waits shows at once; then nothing changes it but a key
  // (or a resize, which cuts the sleep short), so the wait sleeps long.
  next_picture_wall_us_ = 0;
  Present(pc);
  pc.clock.Advance(input_.WaitForKeys(pc.keyboard, std::max(wait_us, KeyInput::kKeyWaitSleepUs)));
  TakeResize();
}

void TerminalBackend::TakeKeys(Pc& pc) { input_.Take(pc.keyboard, pacer_.WallUs()); }

void TerminalBackend::ModeChanged(Pc& pc) {
  Attach(pc);
  if (pc.Mode() == DisplayMode::kGraphics) {
    ShowGraphics();
  } else {
    ShowFullScreen();
  }
  pacer_.SetMaxRunAheadUs(RealtimePacer::kMaxRunAheadUs);
  next_picture_wall_us_ = 0;
  Present(pc);
}

void TerminalBackend::ProgramEnding(Pc& pc, int /*exit_code*/) {
  if (ended_) return;
  ended_ = true;
  Attach(pc);
  next_picture_wall_us_ = 0;
  if (pc.Mode() == DisplayMode::kText) CopyPlain(pc);
  if (layout_ == Layout::kGraphics) {
    // The alternate screen goes with its images, and the user's own comes
    // back with the cursor where it was.
    Write(kitty_.Erase());
    session_.End();
    return;
  }
  Present(pc);
  // The last screen stays; the shell's prompt comes on the row after it.
  std::string out = caps_.sequences.attributes_off;
  int last_row = 0;
  const int text_row = LastWrittenRow(pc.text);
  if (text_row > 0) last_row = View().top_row + text_row - 1;
  if (last_row > 0) {
    out += caps_.sequences.MoveTo(std::clamp(last_row, 1, rows_), 1) + "\r\n";
  } else {
    // Nothing was written: the prompt comes back where the cursor was.
    out += caps_.sequences.MoveTo(start_row_, start_column_);
  }
  Write(out);
  session_.End();
}

}  // namespace kelpo
