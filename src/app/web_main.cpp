// KELPO in a web page: the calls the page's module (kelpo.js) makes into
// kelpo.wasm. The page makes one run, hands it the program's keys as the
// user presses them, and once a display frame lets it run up to that frame's
// moment of program time, then paints what changed.
//
// Program time starts at 0 with the page and goes on only while the page
// runs frames; the date and time of day the reports show count from the
// moment the page hands in (its own clock, or the seeded start of a replay).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/kelpo.h"
#include "backends/web/dom_keys.h"
#include "backends/web/web_backend.h"
#include "font/big_font.h"
#include "font/big_text.h"
#include "pc/pc.h"
#include "picture/picture_fit.h"
#include "picture/vga_font.h"
#include "show/graphics_show.h"

namespace kelpo {
namespace {

// The room the page's pause keeps the paused calls in.
constexpr size_t kPauseRoomBytes = 64 * 1024;

// One run of the program in the page, with its machine.
struct PageRun {
  PageRun(std::unique_ptr<Cp437Glyphs> glyphs_in, const LocalTime& start, std::string tail)
      : glyphs(std::move(glyphs_in)),
        backend(*glyphs),
        pc(backend, Clock{start}, Files{"."}, std::move(tail)) {}

  std::unique_ptr<Cp437Glyphs> glyphs;
  WebBackend backend;
  Pc pc;
  // Where the page's pause keeps the calls it paused: a header of two
  // addresses (next free byte, end) and the room after it.
  std::unique_ptr<uint8_t[]> pause_room = std::make_unique<uint8_t[]>(kPauseRoomBytes);
  // The last problem of a message the page was handed, for its note.
  std::string message_problem;
  // The picture's area that changed at the last update.
  kelpo::PixelRect changed;
};

}  // namespace
}  // namespace kelpo

using kelpo::PageRun;

extern "C" {

// Memory for what the page hands in (names, texts, font, file contents).
__attribute__((export_name("kelpo_alloc"))) void* KelpoAlloc(size_t bytes) { return std::malloc(bytes); }
__attribute__((export_name("kelpo_free"))) void KelpoFree(void* block) { std::free(block); }

// A run whose clock starts at the given local time, or, with seed_seconds
// 0-86399, at the seeded start of a replay. glyphs: 256 x 16 bytes of the
// VGA font. tail: the command tail.
__attribute__((export_name("kelpo_new"))) PageRun* KelpoNew(const uint8_t* glyphs, int year, int month,
                                                            int day, int hour, int minute, int second,
                                                            int microsecond, int seed_seconds,
                                                            const char* tail, int tail_length) {
  // The picture keeps a reference to the glyphs: they live as long as the run.
  static_assert(sizeof(kelpo::Cp437Glyphs) == 256 * kelpo::kGlyphRows);
  auto font = std::make_unique<kelpo::Cp437Glyphs>();
  std::memcpy(font->data(), glyphs, sizeof(kelpo::Cp437Glyphs));
  kelpo::LocalTime start{year, month, day, hour, minute, second, microsecond};
  if (seed_seconds >= 0 && seed_seconds < 86'400) start = kelpo::SeededClockStart(seed_seconds);
  return new PageRun(std::move(font), start, std::string(tail, static_cast<size_t>(tail_length)));
}

// The room for the next pause, emptied: asyncify's header (next free byte,
// end) and the room after it.
__attribute__((export_name("kelpo_pause_room"))) uint8_t* KelpoPauseRoom(PageRun* run) {
  auto* header = reinterpret_cast<uint32_t*>(run->pause_room.get());
  header[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(run->pause_room.get() + 8));
  header[1] =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(run->pause_room.get() + kelpo::kPauseRoomBytes));
  return run->pause_room.get();
}

// until_us: a moment of program time. One that is no number or before the
// start runs nothing further, and one past what the clock counts is its
// last moment, so that every double the page hands in is a moment.
__attribute__((export_name("kelpo_run_until"))) void KelpoRunUntil(PageRun* run, double until_us) {
  constexpr double kLastUs = 9.2e18;  // just below the largest int64_t
  run->backend.RunUntil(!(until_us > 0)       ? 0
                        : until_us >= kLastUs ? static_cast<int64_t>(kLastUs)
                                              : static_cast<int64_t>(until_us));
}

// Runs the program from its start; it comes back here when the program has
// ended (with its exit code), and the page sees a pause as a return of its
// own. The page calls it again to go on after a pause.
__attribute__((export_name("kelpo_run"))) int KelpoRun(PageRun* run) { return kelpo::RunKelpo(run->pc); }

__attribute__((export_name("kelpo_program_us"))) double KelpoProgramUs(PageRun* run) {
  return static_cast<double>(run->pc.clock.ProgramUs());
}

// Brings the picture up to date; the area whose colours changed, as left |
// top << 16 and, from kelpo_changed_end, right | bottom << 16 (both 0 when
// nothing changed).
__attribute__((export_name("kelpo_update_picture"))) int KelpoUpdatePicture(PageRun* run) {
  run->changed = run->backend.UpdatePicture(run->pc);
  return run->changed.x | run->changed.y << 16;
}
__attribute__((export_name("kelpo_changed_end"))) int KelpoChangedEnd(PageRun* run) {
  return (run->changed.x + run->changed.width) | (run->changed.y + run->changed.height) << 16;
}
__attribute__((export_name("kelpo_picture"))) const uint8_t* KelpoPicture(PageRun* run) {
  return run->backend.Picture().Rgba();
}
__attribute__((export_name("kelpo_picture_width"))) int KelpoPictureWidth(PageRun* run) {
  return run->backend.Picture().Size().width;
}
__attribute__((export_name("kelpo_picture_height"))) int KelpoPictureHeight(PageRun* run) {
  return run->backend.Picture().Size().height;
}
// A key of the page's keyboard went down (down 1) or up (down 0), named by
// its place (KeyboardEvent.code). Returns 1 when the PC keyboard has the key.
__attribute__((export_name("kelpo_key"))) int KelpoKey(PageRun* run, const char* code, int code_length,
                                                       int down) {
  kelpo::Keyboard& keyboard = run->pc.keyboard;
  const kelpo::DomKey key =
      kelpo::TranslateDomKey({code, static_cast<size_t>(code_length)}, keyboard.KeyboardFlags());
  switch (key.kind) {
    case kelpo::DomKey::Kind::kNone: return 0;
    case kelpo::DomKey::Kind::kStroke:
      if (down) keyboard.PressKey(key.stroke);
      return 1;
    case kelpo::DomKey::Kind::kModifier:
      if (down) {
        keyboard.PressModifier(key.modifier);
      } else {
        keyboard.ReleaseModifier(key.modifier);
      }
      return 1;
    case kelpo::DomKey::Kind::kLock:
      if (down) keyboard.PressLock(key.lock);
      return 1;
  }
  return 0;
}

// Checks a message of the user's own, one line of code page 437 text,
// against what the message interlude shows: at most 32 characters, each a
// blank or a character the big font draws (letters in either case). Returns
// the problem as text, or null when the line may be shown.
__attribute__((export_name("kelpo_message_problem"))) const char* KelpoMessageProblem(PageRun* run,
                                                                                      const char* line,
                                                                                      int length) {
  const std::string shown = kelpo::BigTextCapitals(std::string(line, static_cast<size_t>(length)));
  std::string& problem = run->message_problem;
  if (shown.size() > kelpo::kBigTextRowWidth) {
    problem = "longer than " + std::to_string(kelpo::kBigTextRowWidth) + " characters";
    return problem.c_str();
  }
  for (const char c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (c != ' ' && kelpo::BigFontGlyphForCode(code) == 0) {
      problem = "\"" + std::string(1, c) + "\" cannot be drawn";
      if (code < 32 || code >= 127) problem = "code " + std::to_string(code) + " cannot be drawn";
      return problem.c_str();
    }
  }
  return nullptr;
}

}  // extern "C"
