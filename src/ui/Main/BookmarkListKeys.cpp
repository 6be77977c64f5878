/*
 * Turns Enter, F2 and Delete in a watched view into signals. Qt offers a key as ShortcutOverride
 * first; accepting that makes it come back as an ordinary KeyPress, which then emits the signal
 * and goes no further.
 */
#include "ui/Main/BookmarkListKeys.h"

#include <QKeyEvent>

namespace {

bool listKey(const QKeyEvent* key)
{
    // The keypad's Enter carries KeypadModifier, so that one is allowed; Ctrl+Delete and the like
    // pass through.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

bool BookmarkListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && listKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!listKey(key))
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_F2:
        Q_EMIT editPanelRequested();
        break;
    case Qt::Key_Delete:
        Q_EMIT deleteRequested();
        break;
    default:
        Q_EMIT openRequested();
        break;
    }
    return true;
}
