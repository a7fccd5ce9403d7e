#include "ui/qt/window_image.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace stablora {
namespace {

/// The CRC-32 of `size` bytes, continued from `crc` (the checksum of every PNG chunk).
std::uint32_t Crc32(std::uint32_t crc, const unsigned char* bytes, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      made[n] = c;
    }
    return made;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

void PutBigEndian(QByteArray& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

/// Appends one chunk: its length, type, data and checksum.
void PutChunk(QByteArray& out, const char* type, const char* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  qsizetype typeAt = out.size();
  out.append(type, 4);
  out.append(data, static_cast<qsizetype>(size));
  const auto* checked = reinterpret_cast<const unsigned char*>(out.constData() + typeAt);
  PutBigEndian(out, Crc32(0, checked, size + 4));
}

/// The image as a PNG file's bytes: 8-bit RGB when it is opaque, RGBA otherwise, each row
/// unfiltered, the pixel rows compressed at a level that keeps a window's picture small without
/// the cost of libpng's search for the best filter of every row (most of a picture's time in
/// Qt's writer); the resolution kept.
QByteArray PngBytes(const QImage& picture) {
  const bool alpha = picture.hasAlphaChannel();
  const QImage image =
      picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  const int channels = alpha ? 4 : 3;
  const qsizetype rowBytes = 1 + qsizetype{width} * channels;
  QByteArray rows(rowBytes * height, Qt::Uninitialized);
  auto* to = reinterpret_cast<unsigned char*>(rows.data());
  for (int y = 0; y < height; ++y) {
    const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    *to++ = 0;  // filter type None
    for (int x = 0; x < width; ++x) {
      QRgb p = pixel[x];
      to[0] = static_cast<unsigned char>(qRed(p));
      to[1] = static_cast<unsigned char>(qGreen(p));
      to[2] = static_cast<unsigned char>(qBlue(p));
      if (alpha) {
        to[3] = static_cast<unsigned char>(qAlpha(p));
      }
      to += channels;
    }
  }
  // qCompress gives a zlib stream, which is what a PNG's image data is, after four bytes of
  // length of its own.
  constexpr int kCompressionLevel = 3;
  const QByteArray compressed = qCompress(rows, kCompressionLevel);
  if (compressed.size() < 4) {
    return {};
  }

  QByteArray out;
  out.reserve(compressed.size() + 128);
  out.append("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // Bit depth 8; colour type RGB (2) or RGBA (6); deflate, adaptive filtering, no interlace.
  header.append(static_cast<char>(8));
  header.append(static_cast<char>(alpha ? 6 : 2));
  header.append(3, '\0');
  PutChunk(out, "IHDR", header.constData(), static_cast<std::size_t>(header.size()));
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
    QByteArray resolution;
    PutBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    PutBigEndian(resolution, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    resolution.append(static_cast<char>(1));  // unit: the metre
    PutChunk(out, "pHYs", resolution.constData(), static_cast<std::size_t>(resolution.size()));
  }
  PutChunk(out, "IDAT", compressed.constData() + 4,
           static_cast<std::size_t>(compressed.size() - 4));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace

bool WritePngFile(const QImage& image, const std::string& pngPath) {
  if (image.isNull()) {
    return false;
  }
  QByteArray bytes = PngBytes(image);
  if (bytes.isEmpty()) {
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(pngPath.c_str(), "wb"),
                                                       &std::fclose);
  if (file == nullptr) {
    return false;
  }
  bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                             file.get()) == static_cast<std::size_t>(bytes.size());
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
