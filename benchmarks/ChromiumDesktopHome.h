#pragma once

// A home folder whose desktop names Chromium its default browser, as many Linux desktops
// do: the window benchmarks start in it, so they run where the window's default-browser
// lookup finds a browser of its own list.
#include <QDir>
#include <QFile>
#include <QString>

inline void UseChromiumDesktopHome(const QString& root)
{
    const QString config = root + QStringLiteral("/.config");
    const QString applications = root + QStringLiteral("/.local/share/applications");
    QDir().mkpath(config);
    QDir().mkpath(applications);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
    QFile mimeApps(config + QStringLiteral("/mimeapps.list"));
    if (mimeApps.open(QIODevice::WriteOnly))
        mimeApps.write("[Default Applications]\nx-scheme-handler/http=chromium.desktop\n"
                       "x-scheme-handler/https=chromium.desktop\ntext/html=chromium.desktop\n");
    QFile entry(applications + QStringLiteral("/chromium.desktop"));
    if (entry.open(QIODevice::WriteOnly))
        entry.write("[Desktop Entry]\nType=Application\nName=Chromium\nExec=/usr/bin/chromium %U\n");
}
