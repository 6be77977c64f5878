#pragma once

#include <QString>

// The folder the program keeps everything it writes in. A portable copy keeps it all beside
// its executable, so that program and files travel together. A copy installed into a
// prefix (its executable in <prefix>/bin, its desktop entry in
// <prefix>/share/applications/Pinvault.desktop) may not write beside itself and is shared
// by every user, so each user gets $XDG_DATA_HOME/Pinvault instead.
QString ProgramDataFolder(const QString& executableFolder);
