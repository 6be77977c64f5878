/*
 * Makes sure the GUI tests run on Qt's offscreen platform.
 */
#include <QApplication>
#include <gtest/gtest.h>

TEST(GuiPlatform, RunsOffscreen)
{
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
}
