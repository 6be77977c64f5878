#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Gives each test its own program folder (and HOME and XDG folders below it), so that
// nothing is written beside the test binary or into the real home folder.
class TempProgramDirectory : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Full name of a file in the program folder.
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;

    QTemporaryDir dir;
};

// Points HOME and the XDG folders at `root`; used by the test main for the whole run
// and by the fixture for each test.
void IsolateUserFolders(const QString& root);
