#pragma once

#include <QImage>

// The disabled look of a toolbar image: each pixel becomes 30 % red + 59 % green + 11 %
// blue, and the picture is laid on its target at a constant opacity of 96 out of 255.
QImage DisabledImage(const QImage& image);
