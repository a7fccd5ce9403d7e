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

#include "text/utf8.h"

namespace stablora {
namespace {

/// A PNG file written chunk by chunk, its image data compressed row by row, so that no copy of
/// the converted picture is held beside the image. Rows are unfiltered and compressed at level 2: a
/// window's picture (large plain areas, text) comes out smaller than Qt's writer makes it, in a
/// fraction of the time that libpng's choice of a filter for every row takes.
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
    // A 16 KB window reaches several rows back, where a picture's repeats are; with the smaller
    // hash it keeps the compressor's state at 128 KB instead of 256.
    constexpr int kCompressionLevel = 2;
    constexpr int kWindowBits = 14;
    constexpr int kMemoryLevel = 7;
    if (deflateInit2(&stream_, kCompressionLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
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
      if (alpha_) {
        for (int x = 0; x < width; ++x, to += 4) {
          const QRgb p = pixel[x];
          to[0] = static_cast<unsigned char>(qRed(p));
          to[1] = static_cast<unsigned char>(qGreen(p));
          to[2] = static_cast<unsigned char>(qBlue(p));
          to[3] = static_cast<unsigned char>(qAlpha(p));
        }
      } else {
        for (int x = 0; x < width; ++x, to += 3) {
          const QRgb p = pixel[x];
          to[0] = static_cast<unsigned char>(qRed(p));
          to[1] = static_cast<unsigned char>(qGreen(p));
          to[2] = static_cast<unsigned char>(qBlue(p));
        }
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
  unsigned char out_[16 * 1024];
  std::size_t used_ = 0;
};

/// Opens a file named in UTF-8 for writing (on Windows through its UTF-16 name: the narrow
/// name would be read in the system's code page).
std::FILE* OpenForWriting(const std::string& path) {
#ifdef _WIN32
  return _wfopen(PathFromUtf8(path).c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

/// A PNG file at a path, opened for writing (replacing it) and closed at the end.
class PngFile {
 public:
  explicit PngFile(const std::string& pngPath) : file_(OpenForWriting(pngPath)) {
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
  if (window.rect().isEmpty()) {
    return false;
  }
  return WritePngFile(window.grab().toImage(), pngPath);
}

}  // namespace stablora
