#include "ui/qt/window_image.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace stablora {
namespace {

/// A PNG file written chunk by chunk, its image data compressed row by row, so that no copy of
/// the whole picture is held besides the image itself. Rows are unfiltered and compressed at
/// level 3: a window's picture (large plain areas, text) comes out smaller than Qt's writer makes
/// it, in a fraction of the time that libpng's choice of a filter for every row takes.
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

  /// Writes the whole file; false when a write failed.
  bool Write(const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    const int width = image.width();
    const int height = image.height();
    const int channels = alpha ? 4 : 3;
    Put("\x89PNG\r\n\x1a\n", 8);
    unsigned char header[13];
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, the standard filters
    header[12] = 0;               // not interlaced
    Chunk("IHDR", header, sizeof header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
      unsigned char resolution[9];
      PutBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
      PutBigEndian(resolution + 4, static_cast<std::uint32_t>(image.dotsPerMeterY()));
      resolution[8] = 1;  // per metre
      Chunk("pHYs", resolution, sizeof resolution);
    }

    constexpr int kCompressionLevel = 3;
    if (deflateInit(&stream_, kCompressionLevel) != Z_OK) {
      return false;
    }
    deflating_ = true;
    std::vector<unsigned char> row(1 + static_cast<std::size_t>(width) * channels);
    // Straight (not premultiplied) alpha, as PNG keeps it; an opaque image reads as RGB32.
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage converted = image.format() == format ? image : image.convertToFormat(format);
    for (int y = 0; y < height && ok_; ++y) {
      const auto* pixel = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
      unsigned char* to = row.data();
      *to++ = 0;  // filter type None
      for (int x = 0; x < width; ++x) {
        const QRgb p = pixel[x];
        to[0] = static_cast<unsigned char>(qRed(p));
        to[1] = static_cast<unsigned char>(qGreen(p));
        to[2] = static_cast<unsigned char>(qBlue(p));
        if (alpha) {
          to[3] = static_cast<unsigned char>(qAlpha(p));
        }
        to += channels;
      }
      Deflate(row.data(), row.size(), Z_NO_FLUSH);
    }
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
  z_stream stream_{};
  bool deflating_ = false;
  bool ok_ = true;
  unsigned char out_[64 * 1024];
  std::size_t used_ = 0;
};

}  // namespace

bool WritePngFile(const QImage& image, const std::string& pngPath) {
  if (image.isNull()) {
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(pngPath.c_str(), "wb"),
                                                       &std::fclose);
  if (file == nullptr) {
    return false;
  }
  bool written = std::make_unique<PngWriter>(file.get())->Write(image);
  return std::fclose(file.release()) == 0 && written;
}

bool SaveWindowImage(QWidget& window, const std::string& pngPath) {
  // Layouts and style changes wait in posted events; the picture must show them done. Only
  // posted events are delivered here, never input from the window system.
  QCoreApplication::sendPostedEvents();
  QPixmap picture = window.grab();
  return !picture.isNull() && WritePngFile(picture.toImage(), pngPath);
}

}  // namespace stablora
