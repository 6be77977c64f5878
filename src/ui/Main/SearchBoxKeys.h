#pragma once

#include <QObject>

class QLineEdit;

// Delete in the search box while its text is empty or wholly selected: the box forgets
// its chosen history entry instead of editing. Any other Delete edits as usual.
class SearchBoxKeys : public QObject
{
    Q_OBJECT
public:
    // Watches `edit` (installs itself as its event filter; owned by it).
    explicit SearchBoxKeys(QLineEdit* edit);

Q_SIGNALS:
    void forgetRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* fEdit;
};
