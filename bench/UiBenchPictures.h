#pragma once
// The plain work behind a report's pictures, as the reference of a report written from charts:
// a picture of a chart's size encoded as a bitmap and written to a file, once per picture.

#include <QImage>

#include <filesystem>

// A white picture of `size`.
QImage PlainPicture(const QSize& size);

// Writes `picture` `count` times into `folder` (picture1.bmp, picture2.bmp, ...).
void WritePlainPictures(const QImage& picture, const std::filesystem::path& folder, int count);
