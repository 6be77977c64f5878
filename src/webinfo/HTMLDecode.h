#pragma once

#include <QString>
#include <QStringView>

#include <span>

// One row of the entity table.
struct HTMLDecode
{
    QStringView Name;   // the entity name without "&" and ";"
    QStringView Code10; // the character the entity stands for
    QStringView Code20; // a numeric reference without "&" and ";" naming the same, or empty
    QStringView Result; // what replaces the entity
};

// The character entity references of HTML 4.01 plus "apos": the Latin-1 run, the special run
// and the symbol run, each in the order of the names' code units. A page title shows nbsp as
// a plain space and loses the invisible marks (shy, lrm, rlm) as well as apos and int.
std::span<const HTMLDecode> HtmlLat1();

// The text with its character references replaced, in one pass from left to right so that
// every reference is decoded once: "&amp;lt;" gives "&lt;". Entity names are compared with
// their letter case. Decimal and hexadecimal references of a character ("&#8217;",
// "&#x2019;") are decoded too; a reference that names no character stays as it is.
QString DecodeHTML(const QString& text);
