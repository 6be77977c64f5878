#pragma once

#include <QStringList>

// The folders that may be the common parent of the program, its collection and the
// portable browsers (FullPathToRelativePathParent): those above the program folder,
// nearest first, each with a trailing delimiter. The file-system root is never one of
// them, since relative paths are stored against the anchor's own parent.
QStringList RelativePathParentChoices();
