#pragma once

#include <QString>

// Makes chosen files and folders look to SQLite the way a write-protected or a full
// medium makes them look, whoever runs the tests: permission bits mean nothing to root.
// While an object lives it is SQLite's default file layer, handing everything else to
// the one it replaced. Connections opened meanwhile stay on it after it goes, without
// its rules.
class FaultyMedium
{
public:
    FaultyMedium();
    ~FaultyMedium();
    FaultyMedium(const FaultyMedium&) = delete;
    FaultyMedium& operator=(const FaultyMedium&) = delete;

    // The file opens for reading only, as one without write permission does.
    void ProtectFile(const QString& fileName);
    // No file can be created in the folder or below it: neither a new database nor a journal.
    void ProtectFolder(const QString& folder);
    // Every write into a file in the folder or below it fails as on a full disk.
    void FillFolder(const QString& folder);
};
