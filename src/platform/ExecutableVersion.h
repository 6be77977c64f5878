#pragma once

#include <QString>

// Version texts of programs, read without starting them.
class ExecutableVersion
{
public:
    // This program's version, as the build sets it.
    static QString ProgramVersion();
    // A browser's version where its installation records it beside the real executable
    // (symbolic links followed): Firefox's application.ini (section App, key Version), a
    // file named "version", or the highest numbered folder such as "120.0.6099.71" that
    // Chrome-like browsers keep. Empty when none of these is there.
    static QString BrowserVersion(const QString& executablePath);
    // The version a browser wrote as the first line of `file` (Chrome's "Last Version" in
    // its user data folder, a "version" file beside an executable); empty when the file is
    // missing or its line is no version.
    static QString FromFile(const QString& file);

private:
    static QString FromApplicationIni(const QString& folder);
    static QString FromVersionFile(const QString& folder);
    static QString FromNumberedFolder(const QString& folder);
};
