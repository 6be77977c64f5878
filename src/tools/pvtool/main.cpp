// pvtool: looks into Pinvault collection files without changing them.
#include "store/CollectionTool.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    TCollectionToolOptions options;
    // Protected files: a password reader (a password file, a prompt without echo) goes
    // here; it answers the key material for a file's verifier. Without one, protected
    // files are reported as such.
    const int code = RunCollectionTool(app.arguments().mid(1), out, err, options);
    out.flush();
    err.flush();
    return code;
}
