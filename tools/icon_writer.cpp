// Writes the program's icon as a Windows icon file, for the Windows program's resources: the
// drawing at every size of kProgramIconSizes, each held as a PNG (as Windows reads them).
//   icon_writer OUT.ico
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "ui/qt/program_icon.h"

namespace {

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xffff));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: icon_writer OUT.ico\n";
    return 2;
  }
  std::vector<QByteArray> pngs;
  for (int size : stablora::kProgramIconSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    stablora::DrawProgramIcon(painter, size);
    painter.end();
    if (!image.save(&buffer, "PNG")) {
      std::cerr << "icon_writer: cannot draw the icon at " << size << " pixels\n";
      return 1;
    }
    pngs.push_back(png);
  }
  // The header, one directory entry an image, then the images.
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon
  Put16(out, static_cast<std::uint16_t>(pngs.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pngs.size());
  std::size_t i = 0;
  for (int size : stablora::kProgramIconSizes) {
    const char side = static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
    out += side;
    out += side;
    out += '\0';     // no palette
    out += '\0';     // reserved
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits a pixel
    Put32(out, static_cast<std::uint32_t>(pngs[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(pngs[i].size());
    ++i;
  }
  for (const QByteArray& png : pngs) {
    out.append(png.constData(), static_cast<std::size_t>(png.size()));
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::cerr << "icon_writer: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
