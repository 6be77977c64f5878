#pragma once

#include <QString>

// One link handed to a web-info thread: its node is named by id only, so the thread never
// holds a pointer into the tree.
struct WebInfoLink
{
    quint64 Id = 0;
    QString Link;
};

// Puts the calling thread below normal priority so that downloads never slow the user
// interface; called first thing by every web-info thread.
void LowerWorkerPriority();

// True when the link names http or https (in any case); nothing else is ever fetched.
bool IsWebLink(const QString& link);

// `text` without the blanks and control characters at either end.
QString TrimBlanks(const QString& text);
