#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QObject;

// What one translation entry sets on its control.
enum class TextTarget
{
    Caption, // the visible text: the object's "text" property, else "title", else "windowTitle"
    Hint,    // the "toolTip" property
    Column,  // the header text of column Index of a list or tree
    Node,    // the text of top-level node Index of a tree
};

// One assignment of a form's translation list: the lookup of Key, with Suffix appended
// after it, goes to one property of the control named Object.
struct Translation
{
    const char* Object; // object name; empty for the form itself
    TextTarget Target;
    int Index;          // column or node for Column and Node, else 0
    const char* Key;    // English text, the lookup key
    const char* Suffix; // "", ":" or "..."

    // Localized(Key) + Suffix.
    QString Text() const;
};

// Lets the window set what a property cannot: header columns, tree nodes, tab captions.
// Called first for every entry whose control was found; return true when it has set the
// text, false to let the generic rules run.
using TranslationHook = std::function<bool(QObject* target, const Translation& entry, const QString& text)>;

// Runs `list` on `form`: every control is found by object name among the form's
// descendants. Caption and Hint are set through QObject::setProperty; Column and Node on an
// object that is a QAbstractItemModel go to its header data and top-level rows; everything
// else goes through `hook` only. Returns the object names of the entries that could not be
// applied (control missing or nothing to set), each once.
QStringList ApplyTranslations(QObject* form, std::span<const Translation> list,
                              const TranslationHook& hook = {});

// The texts looked up where they are produced (messages, names of new nodes, captions of
// special folders), with the suffix their caller appends; for translators' templates.
struct ProducedText
{
    const char* Key;
    const char* Suffix;
};
std::span<const ProducedText> ProducedTexts();

// The one key that carries its punctuation.
inline QString BrowserNotFoundKey()
{
    return QStringLiteral("Browser not found!");
}
