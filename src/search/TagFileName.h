#pragma once

#include <QString>

// Whether a tag word may name a file of the tag folder: a bare file name, never a path
// (no "/" and no NUL) and never "." or "..". Tag images are looked up and written only
// under such names.
bool IsTagFileName(const QString& tag);
