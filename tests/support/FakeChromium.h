#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// A browser stand-in: a shell script that notes that it ran and its arguments, then does
// `action` with $out set to the picture it was asked to write. Its folder is open to every
// user, since a render run by root starts it as "nobody".
class FakeChromium
{
public:
    explicit FakeChromium(const QByteArray& action)
    {
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile script(executable());
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n"
                     "here=$(dirname \"$0\")\n"
                     "for a in \"$@\"; do\n"
                     "  printf '%s\\n' \"$a\" >> \"$here/args\"\n"
                     "  case \"$a\" in --screenshot=*) out=\"${a#--screenshot=}\";; esac\n"
                     "done\n" +
                     action + "\n");
        script.close();
        QFile::setPermissions(executable(), QFileDevice::Permissions(0x7755));
    }

    QString executable() const { return dir.filePath(QStringLiteral("chromium")); }
    // A picture the script may copy: `colour` all over.
    void providePicture(QRgb colour)
    {
        QImage page(200, 100, QImage::Format_RGB32);
        page.fill(colour);
        page.save(dir.filePath(QStringLiteral("page.png")), "PNG");
        QFile::setPermissions(dir.filePath(QStringLiteral("page.png")), QFileDevice::Permissions(0x6644));
    }
    bool started() const { return QFileInfo::exists(dir.filePath(QStringLiteral("args"))); }
    QStringList arguments() const
    {
        QFile file(dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/fake-chromium-XXXXXX")};
};
