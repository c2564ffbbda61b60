// The kitty graphics commands for the show, read back as the protocol
// defines them (cursor moves, APC commands with their keys, base64 payloads
// in pieces, zlib), laid onto the terminal's pixels and compared with the
// headless screen of the same moment.
#include "backends/terminal/kitty_painter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/headless_show/headless_show.h"

namespace kelpo {
namespace {

std::vector<uint8_t> FromBase64(const std::string& text) {
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    EXPECT_NE(at, nullptr) << "not base64: " << c;
    if (at == nullptr) return {};
    group = group << 6 | static_cast<uint32_t>(at - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(group >> bits));
    }
  }
  return bytes;
}

using Keys = std::map<std::string, std::string>;

Keys ReadKeys(const std::string& text) {
  Keys keys;
  size_t at = 0;
  while (at < text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    const std::string key = text.substr(at, comma - at);
    const size_t equals = key.find('=');
    EXPECT_NE(equals, std::string::npos) << key;
    if (equals != std::string::npos) {
      EXPECT_EQ(keys.count(key.substr(0, equals)), 0u) << "twice: " << key;
      keys[key.substr(0, equals)] = key.substr(equals + 1);
    }
    at = comma + 1;
  }
  return keys;
}

// A terminal of cells with pixels, as a terminal with kitty graphics shows
// the painter's bytes: what each pixel shows, 0xRRGGBB, or ~0 for nothing.
struct Terminal {
  Terminal(int columns_, int rows_, int cell_width_px_, int cell_height_px_)
      : columns(columns_),
        rows(rows_),
        cell_width_px(cell_width_px_),
        cell_height_px(cell_height_px_),
        pixels(static_cast<size_t>(columns * cell_width_px) * rows * cell_height_px, ~uint32_t{0}) {}
  int columns, rows, cell_width_px, cell_height_px;
  std::vector<uint32_t> pixels;
  std::map<int, int> placed;   // image id: how often sent
  std::set<int> deleted;       // image ids deleted with their data
  int from_shared_memory = 0;  // images read from shared memory
  // Where each image held is shown: an image sent again under its id, or
  // deleted, takes its placement with it.
  struct Area {
    int left, top, width, height;
  };
  std::map<int, Area> areas;

  void Clear(int id) {
    const auto area = areas.find(id);
    if (area == areas.end()) return;
    for (int y = 0; y < area->second.height; ++y) {
      for (int x = 0; x < area->second.width; ++x) {
        pixels[static_cast<size_t>(area->second.top + y) * columns * cell_width_px + area->second.left + x] =
            ~uint32_t{0};
      }
    }
    areas.erase(area);
  }

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * columns * cell_width_px + x]; }

  // Reads the stream, expecting only cursor moves and whole commands.
  void Show(const std::string& stream) {
    int row = 1, column = 1;
    Keys first;  // the keys of a transmission whose pieces are still coming
    std::string payload;
    size_t at = 0;
    while (at < stream.size()) {
      if (stream.compare(at, 2, "\x1b[") == 0) {
        const size_t end = stream.find('H', at);
        ASSERT_NE(end, std::string::npos);
        ASSERT_EQ(std::sscanf(stream.substr(at + 2, end - at - 2).c_str(), "%d;%d", &row, &column), 2);
        at = end + 1;
        continue;
      }
      ASSERT_EQ(stream.compare(at, 3, "\x1b_G"), 0) << "at byte " << at;
      const size_t end = stream.find("\x1b\\", at);
      ASSERT_NE(end, std::string::npos);
      const std::string body = stream.substr(at + 3, end - at - 3);
      at = end + 2;
      const size_t semicolon = body.find(';');
      const Keys keys = ReadKeys(body.substr(0, semicolon));
      const std::string piece = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
      if (keys.contains("a") && keys.at("a") == "d") {
        EXPECT_TRUE(first.empty()) << "a delete in the middle of a transmission";
        EXPECT_EQ(keys.at("d"), "I");
        EXPECT_EQ(keys.at("q"), "2");
        deleted.insert(std::stoi(keys.at("i")));
        Clear(std::stoi(keys.at("i")));
        continue;
      }
      if (keys.contains("t")) {
        // Through shared memory: the payload names the object, which the
        // terminal reads and unlinks.
        EXPECT_TRUE(first.empty()) << "shared memory in the middle of a transmission";
        ASSERT_EQ(keys.at("t"), "s");
        EXPECT_EQ(keys.count("o"), 0u);
        EXPECT_EQ(keys.count("m"), 0u);
        std::vector<uint8_t> name = FromBase64(piece);
        name.push_back(0);
        const int fd = shm_open(reinterpret_cast<const char*>(name.data()), O_RDONLY, 0);
        ASSERT_GE(fd, 0) << "no object " << name.data();
        std::string bytes(std::stoul(keys.at("S")), '\0');
        EXPECT_EQ(read(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        shm_unlink(reinterpret_cast<const char*>(name.data()));
        ++from_shared_memory;
        Place(keys, bytes, row, column, false);
        continue;
      }
      if (!first.empty()) {
        // A later piece has only m, and q.
        for (const auto& [key, value] : keys) EXPECT_TRUE(key == "m" || key == "q") << key;
      } else {
        first = keys;
        payload.clear();
      }
      EXPECT_LE(piece.size(), kGraphicsPayloadBytes);
      payload += piece;
      ASSERT_EQ(keys.count("m"), 1u);
      if (keys.at("m") == "1") {
        EXPECT_EQ(piece.size() % 4, 0u) << "a piece before the last is whole base64 groups";
        continue;
      }
      Place(first, payload, row, column, true);
      first.clear();
    }
    EXPECT_TRUE(first.empty()) << "a transmission not ended";
  }

  // payload: the image's bytes in base64 (in_base64) or as they are.
  void Place(const Keys& keys, const std::string& payload, int row, int column, bool in_base64) {
    EXPECT_EQ(keys.at("a"), "T");
    EXPECT_EQ(keys.at("f"), "24");
    EXPECT_EQ(keys.at("p"), "1");
    EXPECT_EQ(keys.at("q"), "2");
    EXPECT_EQ(keys.at("C"), "1");
    const int width = std::stoi(keys.at("s"));
    const int height = std::stoi(keys.at("v"));
    std::vector<uint8_t> rgb =
        in_base64 ? FromBase64(payload) : std::vector<uint8_t>(payload.begin(), payload.end());
    if (keys.contains("o")) {
      EXPECT_EQ(keys.at("o"), "z");
      std::vector<uint8_t> inflated(static_cast<size_t>(width) * height * 3);
      uLongf size = inflated.size();
      ASSERT_EQ(uncompress(inflated.data(), &size, rgb.data(), rgb.size()), Z_OK);
      ASSERT_EQ(size, inflated.size());
      rgb = inflated;
    }
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
    const int id = std::stoi(keys.at("i"));
    ++placed[id];
    const int left = (column - 1) * cell_width_px;
    const int top = (row - 1) * cell_height_px;
    ASSERT_LE(left + width, columns * cell_width_px);
    ASSERT_LE(top + height, rows * cell_height_px);
    Clear(id);
    areas[id] = {left, top, width, height};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* pixel = rgb.data() + 3 * (static_cast<size_t>(y) * width + x);
        pixels[static_cast<size_t>(top + y) * columns * cell_width_px + left + x] =
            uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
      }
    }
  }
};

// How many pixels of the picture differ from the screen at 4:3 times scale.
int WrongPixels(const Terminal& terminal, const PixelPictureLayout& layout, const GraphicsScreen& screen) {
  const int left = (layout.first_column - 1) * layout.cell_width_px;
  const int top = (layout.first_row - 1) * layout.cell_height_px;
  int wrong = 0;
  for (int y = 0; y < layout.height_px; ++y) {
    for (int x = 0; x < layout.width_px; ++x) {
      const uint8_t attribute =
          screen.Pixel(x / layout.scale, ScreenRowAt(y / layout.scale, kGraphicsScreen));
      wrong += terminal.At(left + x, top + y) != PaletteRgb(screen.Colours()[attribute]);
    }
  }
  return wrong;
}

TEST(KittyPainter, ThePictureIsTheScreenAt4To3SharpInThePalettesColours) {
  const char* program_dir = std::getenv("KELPO_PROGRAM_DIR");
  tools::HeadlessShow show(50000, program_dir != nullptr ? program_dir : ".");
  const GraphicsScreen& screen = show.Machine().graphics;
  // 80x25 cells of 10x20 pixels: twice 320x240 from row 1, column 9, in
  // 24 cell rows of 8 images, each 8 cells wide.
  KittyPainter painter;
  painter.Reset(PixelLayoutFor(80, 25, 10, 20));
  std::string stream;
  GraphicsScreen shown;
  show.Backend().At(30'000'000, [&](Keyboard&) {
    stream = painter.Paint(screen);
    shown = screen;
  });
  show.RunGraphicsShow(30'000'000);

  Terminal terminal{80, 25, 10, 20};
  terminal.Show(stream);
  EXPECT_EQ(WrongPixels(terminal, painter.Layout(), shown), 0);
  EXPECT_EQ(terminal.placed.size(), 24u * 8u);
  EXPECT_EQ(terminal.placed.begin()->first, kFirstPictureImageId);
  // A moment with a picture on it, not a blank screen.
  std::set<uint32_t> colours(terminal.pixels.begin(), terminal.pixels.end());
  EXPECT_GT(colours.size(), 4u);
}

TEST(KittyPainter, APictureThatPacksBadlyGoesInPieces) {
  GraphicsScreen screen;
  uint32_t random = 1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      random = random * 1103515245 + 12345;
      screen.PlotPixel(x, y, random >> 16 & 0xFF);
    }
  }
  KittyPainter painter;
  // 320x240 in cells of 32x32: pieces of 256x32 pixels, each of the
  // screen's pixels a byte of noise that zlib cannot pack below one.
  painter.Reset(PixelLayoutFor(10, 9, 32, 32));
  const std::string stream = painter.Paint(screen);
  EXPECT_NE(stream.find("m=1"), std::string::npos);
  Terminal terminal{10, 9, 32, 32};
  terminal.Show(stream);
  EXPECT_EQ(WrongPixels(terminal, painter.Layout(), screen), 0);
}

// The payload sizes of the first transmission in a stream, piece by piece,
// up to its last piece or the next transmission, whichever comes first.
std::vector<size_t> FirstTransmissionPieces(const std::string& stream) {
  std::vector<size_t> pieces;
  for (size_t at = stream.find("\x1b_G"); at != std::string::npos; at = stream.find("\x1b_G", at)) {
    const size_t end = stream.find("\x1b\\", at);
    const std::string body = stream.substr(at + 3, end - at - 3);
    const size_t semicolon = body.find(';');
    if (!pieces.empty() && body.find("a=T") != std::string::npos) break;
    pieces.push_back(semicolon == std::string::npos ? 0 : body.size() - semicolon - 1);
    if (body.find("m=0") != std::string::npos) break;
    at = end;
  }
  return pieces;
}

// The last piece of a picture sent in pieces, at the edge where the payload
// fills one piece exactly, and one base64 group either side of it: noise
// fills more of the first image (the top left piece of cells, large cells
// at one screen pixel a picture pixel, so that its noise can fill more than
// one piece) until its payload is that long; then the picture's pieces must
// end its transmission and show it whole.
TEST(KittyPainter, TheLastPieceEndsThePictureAtEitherSideOfAPiecesEdge) {
  std::set<size_t> payload_sizes = {kGraphicsPayloadBytes - 4, kGraphicsPayloadBytes,
                                    kGraphicsPayloadBytes + 4};
  const PixelPictureLayout layout = PixelLayoutFor(20, 9, 16, 32);
  ASSERT_EQ(layout.scale, 1);
  const int image_width_px = 8 * 16;
  GraphicsScreen screen;
  uint32_t random = 7;
  for (int filled = 0; filled < image_width_px * 26 && !payload_sizes.empty(); ++filled) {
    random = random * 1103515245 + 12345;
    const int row = filled / image_width_px;
    screen.PlotPixel(filled % image_width_px, row, random >> 16 & 0xFF);
    KittyPainter painter;
    painter.Reset(layout);
    const std::string stream = painter.Paint(screen);
    const std::vector<size_t> pieces = FirstTransmissionPieces(stream);
    size_t total = 0;
    for (const size_t piece : pieces) total += piece;
    if (payload_sizes.erase(total) == 0) continue;
    EXPECT_EQ(pieces.size(), total > kGraphicsPayloadBytes ? 2u : 1u) << total;
    Terminal terminal{20, 9, 16, 32};
    terminal.Show(stream);
    EXPECT_EQ(WrongPixels(terminal, painter.Layout(), screen), 0) << total;
  }
  EXPECT_TRUE(payload_sizes.empty()) << "no screen found with a payload of " << *payload_sizes.begin()
                                     << " bytes";
}

TEST(KittyPainter, AChangeInAFewCellsSendsOnlyThePiecesThatShowThem) {
  GraphicsScreen screen;
  screen.SetPaletteEntry(7, 63, 32, 5);
  screen.FillBox(10, 10, 300, 190, 30);
  KittyPainter painter;
  painter.Reset(PixelLayoutFor(80, 25, 10, 20));
  Terminal terminal{80, 25, 10, 20};
  terminal.Show(painter.Paint(screen, screen.TakeDirtyTiles()));
  terminal.placed.clear();

  // Screen rows 100-104 lie in the tiles of rows 96-111, picture rows
  // 230-267 at scale 2: cell rows 11 to 13. Columns 120-135 lie in the
  // tiles of 120-135, picture columns 240-271: cells 24 to 27, in the
  // fourth piece of each row (cells 24-31), whose neighbour on the left
  // ends at cell 23, picture column 239.
  screen.FillBox(120, 100, 135, 104, 7);
  terminal.Show(painter.Paint(screen, screen.TakeDirtyTiles()));
  EXPECT_EQ(terminal.placed, (std::map<int, int>{{kFirstPictureImageId + 11 * 8 + 3, 1},
                                                 {kFirstPictureImageId + 12 * 8 + 3, 1},
                                                 {kFirstPictureImageId + 13 * 8 + 3, 1}}));
  // One pixel further left, in the tile of 112-119 and screen rows 96-103
  // (picture rows 230-247, cell rows 11 and 12), reaches into the third
  // piece.
  screen.FillBox(119, 100, 119, 100, 7);
  terminal.placed.clear();
  terminal.Show(painter.Paint(screen, screen.TakeDirtyTiles()));
  EXPECT_EQ(terminal.placed, (std::map<int, int>{{kFirstPictureImageId + 11 * 8 + 2, 1},
                                                 {kFirstPictureImageId + 12 * 8 + 2, 1}}));
  EXPECT_EQ(WrongPixels(terminal, painter.Layout(), screen), 0);
  EXPECT_EQ(painter.Paint(screen, screen.TakeDirtyTiles()), "");
}

// Many frames of a show, each sent with only what changed since the last,
// as the backend sends them: after every frame the terminal shows the
// screen as it stands.
// The cells of a terminal of 80x25. At 10x20 the picture is twice 320x240
// and a tile of the screen, 16 pixels wide, never ends on a cell's first
// pixel; at 9x19 it is 320x240 once, and a tile of 8 pixels sometimes does.
struct CellSize {
  const char* name;
  int width_px, height_px;
};

class KittyPainterFrames : public ::testing::TestWithParam<CellSize> {};

TEST_P(KittyPainterFrames, FrameAfterFrameOfTheShowTheTerminalShowsTheScreen) {
  const CellSize cell = GetParam();
  const char* program_dir = std::getenv("KELPO_PROGRAM_DIR");
  tools::HeadlessShow show(40000, program_dir != nullptr ? program_dir : ".");
  GraphicsScreen& screen = show.Machine().graphics;
  KittyPainter painter;
  painter.Reset(PixelLayoutFor(80, 25, cell.width_px, cell.height_px));
  Terminal terminal{80, 25, cell.width_px, cell.height_px};
  constexpr int64_t kFrameUs = 1'000'000 / 30;
  constexpr int64_t kFirstUs = 3'900'000;  // the titles' last moment, then the show
  constexpr int kFrames = 300;
  DirtyTiles dirty = DirtyTiles().set();
  int frames_wrong = 0, first_wrong = -1;
  size_t least_sent = SIZE_MAX;
  for (int frame = 0; frame < kFrames; ++frame) {
    show.Backend().At(kFirstUs + frame * kFrameUs, [&, frame](Keyboard&) {
      dirty |= screen.TakeDirtyTiles();
      if (screen.TakePaletteChanged()) dirty.set();
      terminal.placed.clear();
      terminal.Show(painter.Paint(screen, dirty));
      dirty.reset();
      if (!terminal.placed.empty()) least_sent = std::min(least_sent, terminal.placed.size());
      if (WrongPixels(terminal, painter.Layout(), screen) != 0) {
        ++frames_wrong;
        if (first_wrong < 0) first_wrong = frame;
      }
    });
  }
  show.RunGraphicsShow(kFirstUs + kFrames * kFrameUs);
  EXPECT_EQ(frames_wrong, 0) << "first at frame " << first_wrong;
  // Frames that send a few of the picture's pieces, not a row of them.
  EXPECT_LT(least_sent, 8u);
}

INSTANTIATE_TEST_SUITE_P(Cells, KittyPainterFrames,
                         ::testing::Values(CellSize{"TenByTwenty", 10, 20},
                                           CellSize{"NineByNineteen", 9, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// The objects of this process's names left in shared memory.
int ObjectsLeft() {
  const std::string prefix = "kelpo-" + std::to_string(getpid()) + "-";
  int left = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
    left += entry.path().filename().string().starts_with(prefix);
  }
  return left;
}

TEST(KittyPainter, ThroughSharedMemoryTheSamePictureAndOnlyTheChangedPieces) {
  GraphicsScreen screen;
  screen.SetPaletteEntry(7, 63, 32, 5);
  screen.FillBox(10, 10, 300, 190, 30);
  SharedMemoryImages shared_memory;
  KittyPainter painter;
  painter.Reset(PixelLayoutFor(80, 25, 10, 20));
  painter.UseSharedMemory(&shared_memory);
  Terminal terminal{80, 25, 10, 20};
  terminal.Show(painter.Paint(screen, screen.TakeDirtyTiles()));
  EXPECT_EQ(terminal.from_shared_memory, 24 * 8);
  EXPECT_EQ(WrongPixels(terminal, painter.Layout(), screen), 0);

  screen.FillBox(120, 100, 135, 104, 7);
  terminal.placed.clear();
  terminal.Show(painter.Paint(screen, screen.TakeDirtyTiles()));
  EXPECT_EQ(terminal.placed.size(), 3u);
  EXPECT_EQ(WrongPixels(terminal, painter.Layout(), screen), 0);
  EXPECT_EQ(ObjectsLeft(), 0) << "objects the terminal was not told of";

  // A terminal that goes away unread leaves nothing behind the painter's
  // objects.
  {
    SharedMemoryImages unread;
    painter.UseSharedMemory(&unread);
    screen.FillBox(0, 0, 319, 199, 3);
    EXPECT_FALSE(painter.Paint(screen, screen.TakeDirtyTiles()).empty());
    EXPECT_EQ(ObjectsLeft(), 24 * 8);
  }
  EXPECT_EQ(ObjectsLeft(), 0);
}

TEST(SharedMemoryImages, TheQueryNamesAnObjectOfOnePixelThatForgettingUnlinks) {
  SharedMemoryImages shared_memory;
  const std::string query = shared_memory.Query();
  ASSERT_EQ(query.substr(0, 3), "\x1b_G");
  const size_t semicolon = query.find(';');
  const Keys keys = ReadKeys(query.substr(3, semicolon - 3));
  EXPECT_EQ(keys.at("i"), "3999");
  EXPECT_EQ(keys.at("a"), "q");
  EXPECT_EQ(keys.at("t"), "s");
  EXPECT_EQ(keys.at("S"), "3");
  std::vector<uint8_t> name = FromBase64(query.substr(semicolon + 1, query.size() - semicolon - 3));
  const std::string expected = "/kelpo-" + std::to_string(getpid()) + "-query";
  EXPECT_EQ(std::string(name.begin(), name.end()), expected);
  EXPECT_EQ(ObjectsLeft(), 1);
  shared_memory.ForgetQuery();
  EXPECT_EQ(ObjectsLeft(), 0);
}

TEST(KittyPainter, ErasingDeletesEveryImageShownWithItsData) {
  GraphicsScreen screen;
  KittyPainter painter;
  painter.Reset(PixelLayoutFor(80, 25, 10, 20));
  EXPECT_EQ(painter.Erase(), "") << "nothing shown, nothing to delete";
  Terminal terminal{80, 25, 10, 20};
  terminal.Show(painter.Paint(screen));
  terminal.Show(painter.Erase());
  std::set<int> shown;
  for (const auto& [id, times] : terminal.placed) shown.insert(id);
  EXPECT_EQ(terminal.deleted, shown);
  EXPECT_EQ(painter.Erase(), "");
}

}  // namespace
}  // namespace kelpo
