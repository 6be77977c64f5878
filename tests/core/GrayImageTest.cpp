/*
 * Checks that a disabled image becomes weighted grey at a fixed opacity, while clear pixels stay
 * clear.
 */
#include "common/GrayImage.h"

#include <gtest/gtest.h>

TEST(DisabledImage, GreyByWeightedChannelsAtConstantOpacity)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage grey = DisabledImage(image);
    // 6000 + 5900 + 550 = 12450, which integer division makes 124.
    const int expected = (200 * 30 + 100 * 59 + 50 * 11) / 100;
    EXPECT_EQ(qRed(grey.pixel(0, 0)), expected);
    EXPECT_EQ(qGreen(grey.pixel(0, 0)), expected);
    EXPECT_EQ(qBlue(grey.pixel(0, 0)), expected);
    EXPECT_EQ(qAlpha(grey.pixel(0, 0)), 96);
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0);
}
