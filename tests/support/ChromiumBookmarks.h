#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// "Bookmarks" files the way Chromium-family browsers write them: every member a real
// file has (ids, guids, dates, meta information), the three roots "bookmark_bar",
// "other" and "synced", a checksum and version 1. Ids and dates count up from one
// builder, so the same calls make the same bytes.
class ChromiumBookmarks
{
public:
    // The browsers indent their files; a compact one holds the same in a third of the bytes.
    explicit ChromiumBookmarks(QJsonDocument::JsonFormat format = QJsonDocument::Indented) : fFormat(format)
    {
    }

    QJsonObject Url(const QString& name, const QString& url)
    {
        QJsonObject entry = common(name, QStringLiteral("url"));
        entry.insert(QStringLiteral("url"), url);
        entry.insert(QStringLiteral("meta_info"),
                     QJsonObject{{QStringLiteral("power_bookmark_meta"), QString()}});
        return entry;
    }

    QJsonObject Folder(const QString& name, const QJsonArray& children)
    {
        QJsonObject entry = common(name, QStringLiteral("folder"));
        entry.insert(QStringLiteral("children"), children);
        entry.insert(QStringLiteral("date_modified"), date());
        return entry;
    }

    // The whole file with the three roots named in German, as a localized browser names them.
    QByteArray File(const QJsonArray& bar, const QJsonArray& other, const QJsonArray& synced = {},
                    const QString& checksum = QStringLiteral("4d8f5e2c0b1a99e3c7f6a5b4d3c2b1a0"))
    {
        const QJsonObject roots{
            {QStringLiteral("bookmark_bar"), Folder(QStringLiteral("Lesezeichenleiste"), bar)},
            {QStringLiteral("other"), Folder(QStringLiteral("Weitere Lesezeichen"), other)},
            {QStringLiteral("synced"), Folder(QStringLiteral("Mobile Lesezeichen"), synced)}};
        const QJsonObject file{{QStringLiteral("checksum"), checksum},
                               {QStringLiteral("roots"), roots},
                               {QStringLiteral("version"), 1}};
        return QJsonDocument(file).toJson(fFormat);
    }

private:
    QJsonObject common(const QString& name, const QString& type)
    {
        const int id = ++fLastId;
        return QJsonObject{{QStringLiteral("date_added"), date()},
                           {QStringLiteral("date_last_used"), QStringLiteral("0")},
                           {QStringLiteral("guid"),
                            QStringLiteral("00000000-0000-4000-8000-%1").arg(id, 12, 10, QLatin1Char('0'))},
                           {QStringLiteral("id"), QString::number(id)},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("type"), type}};
    }
    // Microseconds since 1601, as text, the way the browsers keep their dates.
    QString date() const { return QString::number(13300000000000000LL + qint64(fLastId) * 1000000); }

    QJsonDocument::JsonFormat fFormat;
    int fLastId = 0;
};
