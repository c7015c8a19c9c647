#pragma once

#include <QImage>
#include <QPixmap>

/// `image` ready to be shown on a screen of `devicePixelRatio`: every image pixel covers the
/// same whole number of device pixels (the ratio rounded, at least 1), copied without
/// interpolation, so thin lines keep one width and nothing blurs. At a ratio of 1.5 the
/// toolkit's own scaling would draw alternate pixels one and two device pixels wide. The
/// pixmap's logical size (deviceIndependentSize) is the image's size times that number over
/// the ratio: the image's at whole ratios.
QPixmap crispPixmap(const QImage& image, qreal devicePixelRatio);
