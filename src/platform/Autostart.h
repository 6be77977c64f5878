#pragma once

#include <QString>

// Starting the program with the desktop session, through the user's XDG autostart entry
// <config>/autostart/Pinvault.desktop.
class Autostart
{
public:
    // Full name of the autostart entry (XDG_CONFIG_HOME honoured).
    static QString EntryFileName();
    // True when the entry exists and the desktop would run it (not Hidden, not switched off).
    static bool IsEnabled();
    // The program the entry starts, as its Exec line gives it; empty without an entry.
    static QString Program();
    // Writes the entry starting `programPath`, or removes it. False when the file could
    // not be written or removed, or when enabling without a program path.
    static bool SetEnabled(bool enabled, const QString& programPath = QString());
};
