#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

// What a drag of one of the window's models carries in its own format: the process and the
// model that started it. Another running copy of the program offers the same formats, so
// only the marker tells this window's drags from that copy's.
inline QByteArray DragMarker(const QObject* model)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(model), 16);
}
