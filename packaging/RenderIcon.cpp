// Renders the application icon's SVG into the PNG sizes of the desktop's icon theme:
//   RenderIcon <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/pinvault.png for every size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The arguments begin with the program's own name, so four is the least that holds an icon, a
    // folder and one size.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: RenderIcon <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    for (const QString& sizeText : args.mid(3)) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size < 1 || size > 1024) {
            std::fprintf(stderr, "bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        // Each size gets a fresh reader, and the scaled size is set before reading so the SVG is
        // drawn at that size, not a finished bitmap enlarged.
        QImageReader reader(args.at(1), "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage picture = reader.read();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        // The checks run in this order, so an icon that cannot be read leaves no empty folder
        // behind.
        if (picture.isNull() || !QDir().mkpath(folder) ||
            !picture.save(folder + QStringLiteral("/pinvault.png"), "PNG")) {
            std::fprintf(stderr, "cannot render %s at %d: %s\n", qPrintable(args.at(1)), size,
                         qPrintable(reader.errorString()));
            // Sizes written before the failing one stay on disk.
            return 1;
        }
    }
    return 0;
}
