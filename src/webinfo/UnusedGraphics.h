#pragma once

#include <QString>

class CategoryTree;

// Deletes the picture files matching `pattern` ("*.ico" for favicons, any other pattern
// for thumbnails) in `folder` and its sub-folders that no bookmark of `tree` uses: a
// favicon is used when a bookmark's Favicon field names it, a thumbnail when the thumbnail
// name of a bookmark's link does; names are compared without regard to case. A file that
// cannot be deleted is left. Returns how many were deleted. One walk of the tree and one
// pass over the files, so the cost grows with their sum, not their product.
int DeleteUnusedGraphics(const CategoryTree* tree, const QString& folder, const QString& pattern);
