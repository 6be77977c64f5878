#pragma once

#include "tools/pvtool/CollectionTool.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// What one pvtool command printed and answered, run in this process.
struct TRun
{
    int code = -1;
    QString out;
    QString err;
};

inline TRun run(const QStringList& arguments, const CollectionToolOptions& options = {})
{
    TRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = RunCollectionTool(arguments, out, err, options);
    out.flush();
    err.flush();
    return r;
}
