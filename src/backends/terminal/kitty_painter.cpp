#include "backends/terminal/kitty_painter.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "picture/palette_table.h"

namespace kelpo {

// One zlib stream for all the pieces, its window and hash table set up
// once: set up for each piece afresh (as compress2 does), they cost more
// than packing the piece. A piece's rows are a few hundred bytes, so a
// small window and table find what there is to find.
struct Deflater {
  static constexpr int kWindowBits = 12;
  static constexpr int kMemoryLevel = 4;
  z_stream stream{};
  bool ready = false;

  Deflater() {
    // The fastest level: a picture's rows are runs of few colours, which
    // every level packs about as well.
    ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) ==
            Z_OK;
  }
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }

  // The bytes deflated in zlib's format, or nothing when zlib fails. It
  // always pays: 24-bit pixels of at most 256 colours pack to well under
  // a third even where the picture is noise.
  std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    if (!ready || deflateReset(&stream) != Z_OK) return {};
    std::vector<uint8_t> deflated(deflateBound(&stream, bytes.size()));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return {};
    deflated.resize(stream.total_out);
    return deflated;
  }
};

void DeflaterDeleter::operator()(Deflater* deflater) const { delete deflater; }

namespace {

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
  pieces_per_row_ = (PictureCellColumns(layout) + kPieceColumns - 1) / kPieceColumns;
  shown_.assign(static_cast<size_t>(pieces_per_row_) * static_cast<size_t>(layout.CellRows()), false);
}

std::string KittyPainter::Paint(const GraphicsScreen& screen, const DirtyTiles& dirty) {
  const ChangedCellMap changed = ChangedCells(dirty, layout_);
  std::string out;
  const PaletteTable rgb = TableOf(screen.Colours());
  for (int cell_row = 0; cell_row < changed.rows; ++cell_row) {
    std::vector<uint8_t> attributes;  // the row's, once a piece of it is sent
    for (int piece = 0; piece < pieces_per_row_; ++piece) {
      const CellRect cells{cell_row, 1, piece * kPieceColumns,
                           std::min(kPieceColumns, changed.columns - piece * kPieceColumns)};
      bool piece_changed = false;
      for (int column = cells.first_column; column < cells.first_column + cells.columns; ++column) {
        piece_changed = piece_changed || changed.At(cell_row, column);
      }
      if (!piece_changed) continue;
      const PixelRect rect = PixelsOf(cells, layout_);
      if (attributes.empty()) attributes = ScaledAttributes(screen, layout_.scale, rect.y, rect.height);
      std::vector<uint8_t> pixels(static_cast<size_t>(rect.width) * rect.height * 3);
      uint8_t* to = pixels.data();
      for (int row = 0; row < rect.height; ++row) {
        const uint8_t* from = attributes.data() + static_cast<size_t>(row) * layout_.width_px + rect.x;
        for (int x = 0; x < rect.width; ++x) {
          const uint32_t colour = rgb[from[x]];
          *to++ = static_cast<uint8_t>(colour >> 16);
          *to++ = static_cast<uint8_t>(colour >> 8);
          *to++ = static_cast<uint8_t>(colour);
        }
      }
      const int image = cell_row * pieces_per_row_ + piece;
      out += sequences_.MoveTo(layout_.first_row + cell_row, layout_.first_column + cells.first_column);
      AppendImage(out, pixels, rect, kFirstPictureImageId + image);
      shown_[static_cast<size_t>(image)] = true;
    }
  }
  return out;
}

void KittyPainter::AppendImage(std::string& out, const std::vector<uint8_t>& pixels, const PixelRect& rect,
                               int image_id) {
  // Transmit and put, image and placement id, no answers (q=2), the
  // cursor left where it is (C=1).
  std::string keys = "a=T,f=24,s=" + std::to_string(rect.width) + ",v=" + std::to_string(rect.height) +
                     ",i=" + std::to_string(image_id) + ",p=1,q=2,C=1";
  if (shared_memory_ != nullptr) {
    const std::string name = shared_memory_->Put(pixels);
    if (!name.empty()) {
      keys += ",t=s,S=" + std::to_string(pixels.size());
      AppendCommand(out, keys, Base64(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
      return;
    }
  }
  if (!deflater_) deflater_.reset(new Deflater);
  const std::vector<uint8_t> deflated = deflater_->Deflated(pixels);
  const std::string payload =
      deflated.empty() ? Base64(pixels.data(), pixels.size()) : Base64(deflated.data(), deflated.size());
  // The rest of the keys go only with the first piece of the payload.
  if (!deflated.empty()) keys += ",o=z";
  for (size_t at = 0; at < payload.size(); at += kGraphicsPayloadBytes) {
    const bool last = at + kGraphicsPayloadBytes >= payload.size();
    keys += last ? ",m=0" : ",m=1";
    AppendCommand(out, keys, std::string_view(payload).substr(at, kGraphicsPayloadBytes));
    keys = "q=2";
  }
}

std::string KittyPainter::Erase() {
  std::string out;
  for (size_t image = 0; image < shown_.size(); ++image) {
    if (!shown_[image]) continue;
    AppendCommand(out, "a=d,d=I,q=2,i=" + std::to_string(kFirstPictureImageId + static_cast<int>(image)));
    shown_[image] = false;
  }
  return out;
}

}  // namespace kelpo
