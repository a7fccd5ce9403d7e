#include "ui/qt/window_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace stablora {
namespace {

/// The height of the bands a window's picture is drawn in, their margins included: a plain fill
/// as tall as 96 rows is spread over Qt's thread pool (threads with their stacks and malloc
/// arenas), and a band of the widest window (about 760 pixels) holds about 220 KB.
constexpr int kBandHeight = 64;
/// The rows drawn above and below a band and not kept (see SaveWindowImage).
constexpr int kBandMargin = 4;

/// A PNG file written chunk by chunk, its image data compressed row by row as the rows come, so
/// that a picture can be written in bands and no copy of the whole of it is ever held. Rows are
/// unfiltered and compressed at level 3: a window's picture (large plain areas, text) comes out
/// smaller than Qt's writer makes it, in a fraction of the time that libpng's choice of a filter
/// for every row takes.
class PngWriter {
 public:
  explicit PngWriter(std::FILE* file) : file_(file) {}
  ~PngWriter() {
    if (deflating_) {
      deflateEnd(&stream_);
    }
  }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  /// Writes the signature and the header of a picture of the given size, RGBA or RGB, with the
  /// resolution of `like` when it has one; false when a write failed.
  bool Begin(int width, int height, bool alpha, const QImage& like) {
    width_ = width;
    alpha_ = alpha;
    Put("\x89PNG\r\n\x1a\n", 8);
    unsigned char header[13];
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, the standard filters
    header[12] = 0;               // not interlaced
    Chunk("IHDR", header, sizeof header);
    if (like.dotsPerMeterX() > 0 && like.dotsPerMeterY() > 0) {
      unsigned char resolution[9];
      PutBigEndian(resolution, static_cast<std::uint32_t>(like.dotsPerMeterX()));
      PutBigEndian(resolution + 4, static_cast<std::uint32_t>(like.dotsPerMeterY()));
      resolution[8] = 1;  // per metre
      Chunk("pHYs", resolution, sizeof resolution);
    }
    constexpr int kCompressionLevel = 3;
    if (deflateInit(&stream_, kCompressionLevel) != Z_OK) {
      return false;
    }
    deflating_ = true;
    row_.resize(1 + static_cast<std::size_t>(width) * (alpha ? 4 : 3));
    return ok_;
  }

  /// Adds `count` rows of an image as wide as the picture, from its row `first`, as the next
  /// rows of the picture from the top; false when a write failed.
  bool AddRows(const QImage& rows, int first, int count) {
    // Straight (not premultiplied) alpha, as PNG keeps it; an opaque image reads as RGB32.
    const QImage::Format format = alpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage converted = rows.format() == format ? rows : rows.convertToFormat(format);
    const int width = std::min(width_, converted.width());
    const int end = std::min(first + count, converted.height());
    for (int y = first; y < end && ok_; ++y) {
      const auto* pixel = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
      unsigned char* to = row_.data();
      *to++ = 0;  // filter type None
      for (int x = 0; x < width; ++x) {
        const QRgb p = pixel[x];
        to[0] = static_cast<unsigned char>(qRed(p));
        to[1] = static_cast<unsigned char>(qGreen(p));
        to[2] = static_cast<unsigned char>(qBlue(p));
        if (alpha_) {
          to[3] = static_cast<unsigned char>(qAlpha(p));
        }
        to += alpha_ ? 4 : 3;
      }
      Deflate(row_.data(), row_.size(), Z_NO_FLUSH);
    }
    return ok_;
  }

  /// Ends the image data and the file; false when a write failed.
  bool Finish() {
    Deflate(nullptr, 0, Z_FINISH);
    FlushImageData();
    Chunk("IEND", nullptr, 0);
    return ok_;
  }

 private:
  static void PutBigEndian(unsigned char* to, std::uint32_t value) {
    to[0] = static_cast<unsigned char>(value >> 24);
    to[1] = static_cast<unsigned char>(value >> 16);
    to[2] = static_cast<unsigned char>(value >> 8);
    to[3] = static_cast<unsigned char>(value);
  }

  void Put(const void* bytes, std::size_t size) {
    if (ok_ && size > 0 && std::fwrite(bytes, 1, size, file_) != size) {
      ok_ = false;
    }
  }

  /// One chunk: its length, type, data and the CRC-32 of type and data.
  void Chunk(const char* type, const unsigned char* data, std::size_t size) {
    unsigned char word[4];
    PutBigEndian(word, static_cast<std::uint32_t>(size));
    Put(word, 4);
    Put(type, 4);
    Put(data, size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) {
      crc = crc32(crc, data, static_cast<uInt>(size));
    }
    PutBigEndian(word, static_cast<std::uint32_t>(crc));
    Put(word, 4);
  }

  /// Feeds bytes to the compressor; each full output buffer becomes an IDAT chunk.
  void Deflate(const unsigned char* bytes, std::size_t size, int flush) {
    stream_.next_in = const_cast<Bytef*>(bytes);
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      stream_.next_out = out_ + used_;
      stream_.avail_out = static_cast<uInt>(sizeof out_ - used_);
      int result = deflate(&stream_, flush);
      used_ = sizeof out_ - stream_.avail_out;
      if (result == Z_STREAM_ERROR) {
        ok_ = false;
        return;
      }
      if (used_ == sizeof out_) {
        FlushImageData();
        continue;
      }
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0) {
        return;
      }
    }
  }

  void FlushImageData() {
    if (used_ > 0) {
      Chunk("IDAT", out_, used_);
      used_ = 0;
    }
  }

  std::FILE* file_;
  int width_ = 0;
  bool alpha_ = false;
  std::vector<unsigned char> row_;
  z_stream stream_{};
  bool deflating_ = false;
  bool ok_ = true;
  unsigned char out_[64 * 1024];
  std::size_t used_ = 0;
};

/// A PNG file at a path, opened for writing (replacing it) and closed at the end.
class PngFile {
 public:
  explicit PngFile(const std::string& pngPath) : file_(std::fopen(pngPath.c_str(), "wb")) {
    if (file_ != nullptr) {
      writer_ = std::make_unique<PngWriter>(file_);
    }
  }
  ~PngFile() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  /// The writer, or null when the file could not be opened.
  PngWriter* writer() { return writer_.get(); }

  /// Closes the file; false when it could not be written whole.
  bool Close() {
    std::FILE* file = std::exchange(file_, nullptr);
    return std::fclose(file) == 0;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<PngWriter> writer_;
};

}  // namespace

bool WritePngFile(const QImage& image, const std::string& pngPath) {
  if (image.isNull()) {
    return false;
  }
  PngFile file(pngPath);
  if (file.writer() == nullptr) {
    return false;
  }
  bool written =
      file.writer()->Begin(image.width(), image.height(), image.hasAlphaChannel(), image) &&
      file.writer()->AddRows(image, 0, image.height()) && file.writer()->Finish();
  return file.Close() && written;
}

bool SaveWindowImage(QWidget& window, const std::string& pngPath) {
  // Layouts and style changes wait in posted events; the picture must show them done. Only
  // posted events are delivered here, never input from the window system.
  QCoreApplication::sendPostedEvents();
  const QRect whole = window.rect();
  const qreal scale = window.devicePixelRatio();
  if (whole.isEmpty()) {
    return false;
  }
  PngFile file(pngPath);
  if (file.writer() == nullptr) {
    return false;
  }
  // The window is drawn band by band, each band written out before the next is drawn: only a
  // band's pixels are held at a time, and no fill in a band is tall enough for the raster engine
  // to spread it over threads. Each band is drawn with a few rows more above and below, which
  // are not kept: an antialiased edge comes out a shade different in the rows next to where a
  // clip cuts it. On a scaled screen a band's rows need not come out whole, and the window is
  // drawn at once.
  const int bandHeight = scale == 1.0 ? kBandHeight : whole.height();
  const int margin = scale == 1.0 ? kBandMargin : 0;
  bool written = true;
  for (int top = 0; top < whole.height() && written; top += bandHeight) {
    const int rows = std::min(bandHeight, whole.height() - top);
    const int drawnTop = std::max(0, top - margin);
    const int drawnBottom = std::min(whole.height(), top + rows + margin);
    const QImage band =
        window.grab(QRect(0, drawnTop, whole.width(), drawnBottom - drawnTop)).toImage();
    if (band.isNull()) {
      return false;
    }
    if (top == 0) {
      const QSize size = (QSizeF(whole.size()) * scale).toSize();
      written = file.writer()->Begin(size.width(), size.height(), band.hasAlphaChannel(), band);
    }
    if (scale == 1.0) {
      written = written && file.writer()->AddRows(band, top - drawnTop, rows);
    } else {
      written = written && file.writer()->AddRows(band, 0, band.height());
    }
  }
  written = written && file.writer()->Finish();
  return file.Close() && written;
}

}  // namespace stablora
