#include "ui/qt/window_image.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QThreadPool>

namespace stablora {
namespace {

/// The greatest height of the bands a window's picture is drawn in: a band of the widest window
/// (about 760 pixels), with its margins, holds about 220 KB.
constexpr int kBandHeight = 64;
/// The rows drawn above and below a band and not kept (see SaveWindowImage).
constexpr int kBandMargin = 4;

/// A PNG file written chunk by chunk, its image data compressed row by row as the rows come, so
/// that a picture can be written in bands and no copy of the whole of it is ever held. Rows are
/// unfiltered and compressed at level 2: a window's picture (large plain areas, text) comes out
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

/// Compresses the bands of a picture into its writer on a thread of its own, in the order they
/// come, while the caller draws the next band: compressing a band takes about half as long as
/// drawing one, so the caller seldom waits. A band is given only once the one before it is
/// done, so no more than two bands' pixels are held, besides the one being drawn. The writer is the
/// compressor's from the first band to Finish; the caller reads it again only after Finish. Without
/// a thread to be had, each band is compressed as it comes.
class BandCompressor {
 public:
  explicit BandCompressor(PngWriter& writer) : writer_(writer) {
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread: Add compresses on the caller's thread.
    }
  }
  ~BandCompressor() { Finish(); }
  BandCompressor(const BandCompressor&) = delete;
  BandCompressor& operator=(const BandCompressor&) = delete;

  /// Compresses `count` rows of the band from its row `first` as the picture's next rows (as
  /// PngWriter::AddRows); waits first until the bands before it are done.
  void Add(QImage band, int first, int count) {
    if (!worker_.joinable()) {
      writer_.AddRows(band, first, count);
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return !waiting_ && !busy_; });
    job_ = Job{std::move(band), first, count};
    waiting_ = true;
    lock.unlock();
    ready_.notify_one();
  }

  /// Waits until every band given is compressed; the writer is the caller's again.
  void Finish() {
    if (!worker_.joinable()) {
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ready_.notify_one();
    worker_.join();
  }

 private:
  struct Job {
    QImage band;
    int first = 0;
    int count = 0;
  };

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return waiting_ || done_; });
        if (!waiting_) {
          return;
        }
        job = std::move(job_);
        waiting_ = false;
        busy_ = true;
      }
      writer_.AddRows(job.band, job.first, job.count);
      job.band = QImage();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
      }
      room_.notify_one();
    }
  }

  PngWriter& writer_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a band waits, or the last one was given
  std::condition_variable room_;   // the last band given is done
  Job job_;
  bool waiting_ = false;  // job_ holds a band not yet taken
  bool busy_ = false;     // a band is being compressed
  bool done_ = false;
  std::thread worker_;
};

/// The rows at which a window of the given height is cut into bands, from the top: each band at
/// most kBandHeight rows high and, where there is a choice, cut across the fewest of the
/// window's widgets lower than a band (each widget a cut crosses, within its margins, is drawn
/// twice); the last is the window's height.
std::vector<int> BandEdges(const QWidget& window, int height) {
  // How many widgets a cut just above each row crosses.
  std::vector<int> crossed(static_cast<std::size_t>(height) + 1, 0);
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (child->height() > kBandHeight || !child->isVisibleTo(&window)) {
      continue;
    }
    const int top = child->mapTo(&window, QPoint(0, 0)).y();
    const int first = std::clamp(top - kBandMargin + 1, 0, height);
    const int last = std::clamp(top + child->height() + kBandMargin - 1, 0, height);
    for (int row = first; row <= last; ++row) {
      ++crossed[static_cast<std::size_t>(row)];
    }
  }
  std::vector<int> edges;
  for (int top = 0; top < height;) {
    int best = std::min(top + kBandHeight, height);
    for (int row = best - 1; row > top + kBandHeight / 2 && best < height; --row) {
      if (crossed[static_cast<std::size_t>(row)] < crossed[static_cast<std::size_t>(best)]) {
        best = row;
      }
    }
    edges.push_back(best);
    top = best;
  }
  return edges;
}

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
  // band's pixels are held at a time. Each band is drawn with a few rows more above and below,
  // which are not kept: an antialiased edge comes out a shade different in the rows next to where a
  // clip cuts it. On a scaled screen a band's rows need not come out whole, and the window is
  // drawn at once.
  const int margin = scale == 1.0 ? kBandMargin : 0;
  const std::vector<int> edges =
      scale == 1.0 ? BandEdges(window, whole.height()) : std::vector<int>{whole.height()};
  // Fills that are spread over threads all go to one: a thread costs its stack and a malloc
  // arena, and the fills in a band are small.
  QThreadPool* pool = QThreadPool::globalInstance();
  const int threads = pool->maxThreadCount();
  pool->setMaxThreadCount(1);
  const auto restoreThreads = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
  bool written = true;
  {
    // Each band is compressed on the compressor's thread while the next one is drawn here.
    BandCompressor compressor(*file.writer());
    int top = 0;
    for (const int edge : edges) {
      const int rows = edge - top;
      const int drawnTop = std::max(0, top - margin);
      const int drawnBottom = std::min(whole.height(), top + rows + margin);
      QImage band =
          window.grab(QRect(0, drawnTop, whole.width(), drawnBottom - drawnTop)).toImage();
      if (band.isNull()) {
        return false;
      }
      if (top == 0) {
        const QSize size = (QSizeF(whole.size()) * scale).toSize();
        written = file.writer()->Begin(size.width(), size.height(), band.hasAlphaChannel(), band);
        if (!written) {
          break;
        }
      }
      const int kept = scale == 1.0 ? rows : band.height();
      compressor.Add(std::move(band), top - drawnTop, kept);
      top = edge;
    }
  }
  // The compressor has ended: the writer is this thread's again, and a failed write of any band
  // shows in its end.
  written = written && file.writer()->Finish();
  return file.Close() && written;
}

}  // namespace stablora
