/*
 * Encodes the picture as BMP into a memory buffer and writes those bytes to picture1.bmp,
 * picture2.bmp and so on; the encoding sits inside the loop, so each file costs a full encode plus
 * a write.
 */
#include "bench/UiBenchPictures.h"

#include <QBuffer>
#include <QByteArray>

#include <fstream>
#include <string>

QImage PlainPicture(const QSize& size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

void WritePlainPictures(const QImage& picture, const std::filesystem::path& folder, int count) {
  for (int k = 1; k <= count; ++k) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    std::ofstream((folder / ("picture" + std::to_string(k) + ".bmp")).string(), std::ios::binary)
        .write(bytes.constData(), bytes.size());
  }
}
