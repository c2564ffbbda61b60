#include "backends/terminal/kitty_painter.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "picture/palette_table.h"

namespace kelpo {

namespace {

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t left = bytes.size() - at;
    const uint32_t group = uint32_t{bytes[at]} << 16 |
                           (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{bytes[at + 2]} : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += left > 1 ? kDigits[group >> 6 & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

// The bytes deflated by zlib, or nothing when zlib has no memory for it.
// It always pays: 24-bit pixels of at most 256 colours pack to well under
// a third even where the picture is noise.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(bytes.size());
  std::vector<uint8_t> deflated(size);
  // The fastest level: a picture's rows are runs of few colours, which
  // every level packs about as well.
  if (compress2(deflated.data(), &size, bytes.data(), bytes.size(), Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  deflated.resize(size);
  return deflated;
}

// One command, keys and payload.
void AppendCommand(std::string& out, const std::string& keys, std::string_view payload = {}) {
  out += "\x1b_G";
  out += keys;
  if (!payload.empty()) {
    out += ';';
    out += payload;
  }
  out += "\x1b\\";
}

}  // namespace

void KittyPainter::Reset(const PixelPictureLayout& layout) {
  layout_ = layout;
  rows_shown_ = 0;
}

std::string KittyPainter::Paint(const GraphicsScreen& screen, const DirtyTiles& dirty) {
  const CellRowBand band = ChangedCellRows(dirty, layout_);
  if (band.count == 0) return {};
  std::string out;
  const PaletteTable rgb = TableOf(screen.Colours());
  for (int cell_row = band.first; cell_row < band.first + band.count; ++cell_row) {
    const int first_px = cell_row * layout_.cell_height_px;
    const int rows_px = std::min(layout_.cell_height_px, layout_.height_px - first_px);
    const std::vector<uint8_t> attributes =
        ScaledAttributes(screen, layout_.scale, first_px, rows_px);
    std::vector<uint8_t> pixels(attributes.size() * 3);
    for (size_t at = 0; at < attributes.size(); ++at) {
      const uint32_t colour = rgb[attributes[at]];
      pixels[3 * at] = static_cast<uint8_t>(colour >> 16);
      pixels[3 * at + 1] = static_cast<uint8_t>(colour >> 8);
      pixels[3 * at + 2] = static_cast<uint8_t>(colour);
    }
    const std::vector<uint8_t> deflated = Deflated(pixels);
    const std::string payload = Base64(deflated.empty() ? pixels : deflated);
    // Transmit and put, image and placement id, no answers (q=2), the
    // cursor left where it is (C=1); the rest of the keys go only with the
    // first piece.
    std::string keys = "a=T,f=24,s=" + std::to_string(layout_.width_px) +
                       ",v=" + std::to_string(rows_px) +
                       ",i=" + std::to_string(kFirstPictureImageId + cell_row) + ",p=1,q=2,C=1";
    if (!deflated.empty()) keys += ",o=z";
    out += sequences_.MoveTo(layout_.first_row + cell_row, layout_.first_column);
    for (size_t at = 0; at < payload.size(); at += kGraphicsPayloadBytes) {
      const bool last = at + kGraphicsPayloadBytes >= payload.size();
      keys += last ? ",m=0" : ",m=1";
      AppendCommand(out, keys, std::string_view(payload).substr(at, kGraphicsPayloadBytes));
      keys = "q=2";
    }
    rows_shown_ = std::max(rows_shown_, cell_row + 1);
  }
  return out;
}

std::string KittyPainter::Erase() {
  std::string out;
  for (int row = 0; row < rows_shown_; ++row) {
    AppendCommand(out, "a=d,d=I,q=2,i=" + std::to_string(kFirstPictureImageId + row));
  }
  rows_shown_ = 0;
  return out;
}

}  // namespace kelpo
