/*
 * Formats a bookmark as folder path, name and link, climbing the parents to find the path.
 */
#include "tools/pvtool/BookmarkLine.h"

#include "model/CategoryTree.h"
#include "tools/pvtool/CollectionView.h"

#include <QStringList>

QString BookmarkLine(const TreeNode* node)
{
    QStringList captions;
    // Prepending turns the upward climb into top-down order; a parent without a record ends it.
    for (const TreeNode* n = node->Parent; n && NodeRecord(n); n = n->Parent)
        captions.prepend(NodeRecord(n)->Name());
    QString line;
    for (const QString& caption : captions) {
        AppendEscapedField(line, caption);
        line += QLatin1Char('\\');
    }
    line += QLatin1Char('\t');
    AppendEscapedField(line, NodeRecord(node)->Name());
    line += QLatin1Char('\t');
    AppendEscapedField(line, NodeRecord(node)->Link());
    return line;
}
