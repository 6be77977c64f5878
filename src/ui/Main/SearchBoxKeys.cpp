/*
 * Watches a line edit for the Delete key and turns it into a request to forget a history entry
 * when the key has no ordinary editing to do.
 */
#include "ui/Main/SearchBoxKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

SearchBoxKeys::SearchBoxKeys(QLineEdit* edit)
    : QObject(edit),
      fEdit(edit)
{
    edit->installEventFilter(this);
}

bool SearchBoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != fEdit || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete)
        return false;
    // Partly selected or unselected text keeps the normal Delete; only an empty box or one
    // selected in full passes on to the request.
    if (!fEdit->text().isEmpty() && fEdit->selectedText() != fEdit->text())
        return false;
    Q_EMIT forgetRequested();
    // Swallows the key, so the selected text is not deleted as well.
    return true;
}
