#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

// One line of a vector file in tests/data/vectors: the quoted text (decoded from UTF-8),
// repeated `Repeat` times, and the expected value.
struct TTestVector
{
    QString Text;
    int Repeat = 1;
    QString Expected;
};

// Reads the vectors of `fileName` in tests/data/vectors. Lines starting with '#' and
// lines of another form (tables) are skipped. The folder comes from the build as an
// absolute path so that the tests run from any working folder.
inline QList<TTestVector> ReadTestVectors(const QString& fileName)
{
    const QString folder = QStringLiteral(PINVAULT_TEST_DATA "/vectors/");
    QFile file(folder + fileName);
    QList<TTestVector> vectors;
    if (!file.open(QIODevice::ReadOnly))
        return vectors;
    static const QRegularExpression line(QStringLiteral("^\"(.*)\"(?: x (\\d+))?\\t([0-9A-F]+)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        const QRegularExpressionMatch m = line.match(text);
        if (text.startsWith(QLatin1Char('#')) || !m.hasMatch())
            continue;
        vectors.append({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), m.captured(3)});
    }
    return vectors;
}
