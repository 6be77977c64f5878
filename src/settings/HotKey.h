#pragma once

#include <QKeySequence>
#include <QString>

// A shortcut value as the settings store it: the virtual-key code in the low byte and the
// modifier bits below. 0 means no shortcut.
constexpr int HotKeyShift = 0x2000;
constexpr int HotKeyCtrl = 0x4000;
constexpr int HotKeyAlt = 0x8000;
constexpr int HotKeyKeyMask = 0x00FF;

// "Ctrl+Shift+Alt+" (those present, in that order) and the key's name: "Ctrl+Shift+G".
// The names are the US-English ones whatever the interface language, so a settings file
// reads the same under every translation. A key without a name gives an empty text.
QString HotKeyToText(int hotKey);

// The reverse of HotKeyToText. Modifier and key names match regardless of letter case;
// a text that names no known key, or an unknown modifier, gives 0.
int TextToHotKey(const QString& text);

// Name of one virtual key (8 to 255), empty when it has none.
QString VirtualKeyName(int virtualKey);

// The same shortcut as Qt sees it; empty for 0 or a key Qt has no code for.
QKeySequence HotKeyToKeySequence(int hotKey);

// The first chord of `sequence` as a shortcut value; 0 when it uses a key or modifier the
// value cannot hold (Meta, say).
int KeySequenceToHotKey(const QKeySequence& sequence);
