#pragma once

#include <QObject>

// The keys of the bookmark list's views: Enter opens, F2 shows or hides the edit panel,
// Delete deletes. The views take these keys before any shortcut of the window does, so
// that the window's actions of the same keys act only where the list is not focused.
class BookmarkListKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches `view` (installs itself as its event filter).
    void Watch(QObject* view) { view->installEventFilter(this); }

Q_SIGNALS:
    void openRequested();
    void editPanelRequested();
    void deleteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
