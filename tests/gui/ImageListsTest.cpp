// The shared picture lists: every documented picture is there at list size, every other
// number is empty, and the special folders can be told apart.
#include "ui/ImageLists.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// One picture list with the numbers that must give a picture and a sample of those that must not.
// The name only serves the failure messages.
struct TListCase
{
    ImageLists::List list;
    const char* name;
    QList<int> documented;
    QList<int> outside;
};

// The numbers have gaps, so a plain range check cannot stand in for this list. Both tests use it.
const QList<int> kSpecialFolders{2, 7, 22, 33, 38, 39, 40, 45};

// The outside numbers try a negative one, the first one past the end and a far one; for ilIcons
// also some from the gaps, such as 3.
const TListCase kLists[] = {
    {ImageLists::ilIcons, "ilIcons", kSpecialFolders, {-1, 0, 1, 3, 46, 1000}},
    {ImageLists::iml_browsers, "iml_browsers", {0, 1, 2, 3, 4}, {-1, 5, 1000}},
    {ImageLists::iml_DrawNode, "iml_DrawNode", {0, 1, 2, 3, 4}, {-1, 5, 1000}},
    {ImageLists::iml_check, "iml_check", {0, 1, 2, 3}, {-1, 4, 1000}},
};

} // namespace

TEST(ImageLists, DocumentedPicturesAreThereAtSixteenPixelsAndOtherNumbersAreEmpty)
{
    for (const TListCase& c : kLists) {
        for (int index : c.documented) {
            const QPixmap picture = ImageLists::Picture(c.list, index);
            EXPECT_FALSE(picture.isNull()) << c.name << ' ' << index;
            EXPECT_EQ(picture.size(), QSize(16, 16)) << c.name << ' ' << index;
            EXPECT_FALSE(ImageLists::Icon(c.list, index).isNull()) << c.name << ' ' << index;
            // A picture that drew nothing would pass as an empty square.
            const QImage image = picture.toImage();
            // One pixel that is not fully transparent is enough, and both loops stop there.
            bool painted = false;
            for (int y = 0; y < image.height() && !painted; ++y)
                for (int x = 0; x < image.width() && !painted; ++x)
                    painted = qAlpha(image.pixel(x, y)) > 0;
            EXPECT_TRUE(painted) << c.name << ' ' << index;
        }
        for (int index : c.outside) {
            EXPECT_TRUE(ImageLists::Picture(c.list, index).isNull()) << c.name << ' ' << index;
            EXPECT_TRUE(ImageLists::Icon(c.list, index).isNull()) << c.name << ' ' << index;
        }
    }
    EXPECT_FALSE(ImageLists::Watermark().isNull());
}

TEST(ImageLists, SpecialFoldersAreAllDifferent)
{
    // Starting b after a compares each pair once: 8 pictures make 28 pairs. They are compared as
    // QImage, whose comparison looks at the contents.
    for (int a = 0; a < kSpecialFolders.size(); ++a)
        for (int b = a + 1; b < kSpecialFolders.size(); ++b)
            EXPECT_NE(ImageLists::Picture(ImageLists::ilIcons, kSpecialFolders[a]).toImage(),
                      ImageLists::Picture(ImageLists::ilIcons, kSpecialFolders[b]).toImage())
                << kSpecialFolders[a] << " and " << kSpecialFolders[b];
}
