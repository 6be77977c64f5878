#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A machine of browsers inside a test's temporary folders: executables on a PATH of
// their own, Firefox's profiles.ini, desktop entries and mimeapps.list under the
// temporary HOME. The executables are small scripts that write their argument list,
// one argument a line and a line "<end>" after the last (a browser may well get "--"),
// into a file: no real browser ever starts.
class FakeBrowsers
{
public:
    explicit FakeBrowsers(const QString& root)
        : fRoot(root), fSavedPath(qgetenv("PATH")), fSavedDataDirs(qgetenv("XDG_DATA_DIRS"))
    {
        QDir().mkpath(Bin());
        QDir().mkpath(fRoot + QStringLiteral("/share"));
        qputenv("PATH", Bin().toUtf8());
        qputenv("XDG_DATA_DIRS", (fRoot + QStringLiteral("/share")).toUtf8());
    }
    ~FakeBrowsers()
    {
        qputenv("PATH", fSavedPath);
        qputenv("XDG_DATA_DIRS", fSavedDataDirs);
    }
    FakeBrowsers(const FakeBrowsers&) = delete;
    FakeBrowsers& operator=(const FakeBrowsers&) = delete;

    QString Bin() const { return fRoot + QStringLiteral("/bin"); }
    // The file where the browser `name` records its starts.
    QString Record(const QString& name) const
    {
        return fRoot + QStringLiteral("/") + name + QStringLiteral(".args");
    }

    // A browser script `name` in Bin(); its full path.
    QString AddBrowser(const QString& name) const
    {
        const QString file = Bin() + '/' + name;
        Write(file, "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo '<end>'; } >> '" +
                        Record(name).toUtf8() + "'\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    // The recorded argument lists of `name`, each list's arguments joined by '|'.
    QStringList Starts(const QString& name) const
    {
        QFile f(Record(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        QStringList starts;
        for (QString start : text.split(QStringLiteral("<end>\n"), Qt::SkipEmptyParts)) {
            start.chop(1);
            starts << start.split('\n').join('|');
        }
        return starts;
    }

    // A Firefox profile in use (named by an [Install...] section) under HOME; its folder.
    QString AddFirefoxProfile(const QString& home) const
    {
        const QString base = home + QStringLiteral("/.mozilla/firefox");
        Write(base + QStringLiteral("/profiles.ini"),
              "[Profile1]\nName=old\nIsRelative=1\nPath=old.default\nDefault=1\n\n"
              "[Profile0]\nName=main\nIsRelative=1\nPath=abc.default-release\n\n"
              "[Install4F96D1932A9F858E]\nDefault=abc.default-release\nLocked=1\n");
        const QString profile = base + QStringLiteral("/abc.default-release");
        QDir().mkpath(base + QStringLiteral("/old.default"));
        Write(profile + QStringLiteral("/places.sqlite"), "SQLite format 3");
        return profile;
    }
    // Makes the desktop entry `desktopName` with `exec` the user's default web browser.
    void SetDefaultBrowser(const QString& home, const QString& desktopName, const QByteArray& exec) const
    {
        Write(home + QStringLiteral("/.local/share/applications/") + desktopName,
              "[Desktop Entry]\nType=Application\nName=Web\nExec=" + exec + "\n");
        Write(home + QStringLiteral("/.config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/http=" + desktopName.toUtf8() + ";\n");
    }

    static void Write(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

private:
    QString fRoot;
    QByteArray fSavedPath;
    QByteArray fSavedDataDirs;
};
