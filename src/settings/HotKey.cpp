/*
 * Converts a hot key, one integer made of a virtual key code and modifier bits, to text and to a
 * Qt key sequence, and reads both forms back. The four conversions share one table of 256 codes,
 * built at first use from the named keys, the digits and the letters. What cannot be converted
 * gives an empty text, an empty sequence or 0. Where several codes share a name or a Qt key,
 * reading back gives the lowest, so a round trip may end at another code than it began with.
 */
#include "settings/HotKey.h"

#include <QHash>

#include <array>

namespace {

// One row of the constant list below, which buildKeyTable spreads over the arrays of KeyTable.
struct KeyInfo
{
    // Used directly as an array index, so it must stay below 256.
    int virtualKey;
    const char* name;
    // With 0 the key still has a name and can be read from text, but it gives no key sequence.
    int qtKey;   // 0: Qt has no code for it
    // Tells "Num 5" from "5": both have Qt::Key_5 and differ in this flag alone.
    bool keypad; // Qt sees it with the keypad modifier
};

// Keys with a name. Letters and digits are added by keyTable() itself. The names follow
// the US-English keyboard layout; the navigation keys and Insert/Delete are named as the
// keys outside the numeric pad; the pad's 5 without Num Lock is "Clear" so that "Num 5"
// stays one key. Where two codes share a name (Shift and Left Shift), the
// first one listed is the one a text reads back as.
constexpr KeyInfo kNamedKeys[] = {
    {0x08, "Backspace", Qt::Key_Backspace, false},
    {0x09, "Tab", Qt::Key_Tab, false},
    {0x0C, "Clear", Qt::Key_Clear, false},
    {0x0D, "Enter", Qt::Key_Return, false},
    {0x10, "Shift", Qt::Key_Shift, false},
    {0x11, "Ctrl", Qt::Key_Control, false},
    {0x12, "Alt", Qt::Key_Alt, false},
    {0x13, "Pause", Qt::Key_Pause, false},
    {0x14, "Caps Lock", Qt::Key_CapsLock, false},
    {0x1B, "Esc", Qt::Key_Escape, false},
    {0x20, "Space", Qt::Key_Space, false},
    {0x21, "Page Up", Qt::Key_PageUp, false},
    {0x22, "Page Down", Qt::Key_PageDown, false},
    {0x23, "End", Qt::Key_End, false},
    {0x24, "Home", Qt::Key_Home, false},
    {0x25, "Left", Qt::Key_Left, false},
    {0x26, "Up", Qt::Key_Up, false},
    {0x27, "Right", Qt::Key_Right, false},
    {0x28, "Down", Qt::Key_Down, false},
    {0x2C, "Prnt Scrn", Qt::Key_Print, false},
    {0x2D, "Insert", Qt::Key_Insert, false},
    {0x2E, "Delete", Qt::Key_Delete, false},
    {0x2F, "Help", Qt::Key_Help, false},
    {0x5B, "Left Windows", Qt::Key_Super_L, false},
    {0x5C, "Right Windows", Qt::Key_Super_R, false},
    {0x5D, "Application", Qt::Key_Menu, false},
    {0x5F, "Sleep", Qt::Key_Sleep, false},
    {0x60, "Num 0", Qt::Key_0, true},
    {0x61, "Num 1", Qt::Key_1, true},
    {0x62, "Num 2", Qt::Key_2, true},
    {0x63, "Num 3", Qt::Key_3, true},
    {0x64, "Num 4", Qt::Key_4, true},
    {0x65, "Num 5", Qt::Key_5, true},
    {0x66, "Num 6", Qt::Key_6, true},
    {0x67, "Num 7", Qt::Key_7, true},
    {0x68, "Num 8", Qt::Key_8, true},
    {0x69, "Num 9", Qt::Key_9, true},
    {0x6A, "Num *", Qt::Key_Asterisk, true},
    {0x6B, "Num +", Qt::Key_Plus, true},
    {0x6D, "Num -", Qt::Key_Minus, true},
    {0x6E, "Num Del", Qt::Key_Period, true},
    {0x6F, "Num /", Qt::Key_Slash, true},
    {0x70, "F1", Qt::Key_F1, false},
    {0x71, "F2", Qt::Key_F2, false},
    {0x72, "F3", Qt::Key_F3, false},
    {0x73, "F4", Qt::Key_F4, false},
    {0x74, "F5", Qt::Key_F5, false},
    {0x75, "F6", Qt::Key_F6, false},
    {0x76, "F7", Qt::Key_F7, false},
    {0x77, "F8", Qt::Key_F8, false},
    {0x78, "F9", Qt::Key_F9, false},
    {0x79, "F10", Qt::Key_F10, false},
    {0x7A, "F11", Qt::Key_F11, false},
    {0x7B, "F12", Qt::Key_F12, false},
    {0x7C, "F13", Qt::Key_F13, false},
    {0x7D, "F14", Qt::Key_F14, false},
    {0x7E, "F15", Qt::Key_F15, false},
    {0x7F, "F16", Qt::Key_F16, false},
    {0x80, "F17", Qt::Key_F17, false},
    {0x81, "F18", Qt::Key_F18, false},
    {0x82, "F19", Qt::Key_F19, false},
    {0x83, "F20", Qt::Key_F20, false},
    {0x84, "F21", Qt::Key_F21, false},
    {0x85, "F22", Qt::Key_F22, false},
    {0x86, "F23", Qt::Key_F23, false},
    {0x87, "F24", Qt::Key_F24, false},
    {0x90, "Num Lock", Qt::Key_NumLock, false},
    {0x91, "Scroll Lock", Qt::Key_ScrollLock, false},
    {0xA0, "Shift", 0, false},
    {0xA1, "Right Shift", 0, false},
    {0xA2, "Ctrl", 0, false},
    {0xA3, "Right Ctrl", 0, false},
    {0xA4, "Alt", 0, false},
    {0xA5, "Right Alt", 0, false},
    // The browser and media keys have fixed names of their own.
    {0xA6, "Browser Back", Qt::Key_Back, false},
    {0xA7, "Browser Forward", Qt::Key_Forward, false},
    {0xA8, "Browser Refresh", Qt::Key_Refresh, false},
    {0xA9, "Browser Stop", Qt::Key_Stop, false},
    {0xAA, "Browser Search", Qt::Key_Search, false},
    {0xAB, "Browser Favorites", Qt::Key_Favorites, false},
    {0xAC, "Browser Start/Home", Qt::Key_HomePage, false},
    {0xAD, "Volume Mute", Qt::Key_VolumeMute, false},
    {0xAE, "Volume Down", Qt::Key_VolumeDown, false},
    {0xAF, "Volume Up", Qt::Key_VolumeUp, false},
    {0xB0, "Next Track", Qt::Key_MediaNext, false},
    {0xB1, "Previous Track", Qt::Key_MediaPrevious, false},
    {0xB2, "Stop Media", Qt::Key_MediaStop, false},
    {0xB3, "Play/Pause Media", Qt::Key_MediaTogglePlayPause, false},
    {0xB4, "Start Mail", Qt::Key_LaunchMail, false},
    {0xB5, "Select Media", Qt::Key_LaunchMedia, false},
    {0xB6, "Start Application 1", Qt::Key_Launch0, false},
    {0xB7, "Start Application 2", Qt::Key_Launch1, false},
    {0xBA, ";", Qt::Key_Semicolon, false},
    {0xBB, "=", Qt::Key_Equal, false},
    {0xBC, ",", Qt::Key_Comma, false},
    {0xBD, "-", Qt::Key_Minus, false},
    {0xBE, ".", Qt::Key_Period, false},
    {0xBF, "/", Qt::Key_Slash, false},
    {0xC0, "`", Qt::Key_QuoteLeft, false},
    {0xDB, "[", Qt::Key_BracketLeft, false},
    {0xDC, "\\", Qt::Key_Backslash, false},
    {0xDD, "]", Qt::Key_BracketRight, false},
    {0xDE, "'", Qt::Key_Apostrophe, false},
    {0xE2, "\\", Qt::Key_Backslash, false},
};

// The arrays are indexed by virtual key code and serve the way out; the two hashes serve the way
// back. An empty name or a Qt key of 0 marks a code without one.
struct KeyTable
{
    std::array<QString, 256> names;
    std::array<int, 256> qtKeys{};
    std::array<bool, 256> keypad{};
    // Lookups must fold the text in the same way, or "CTRL" would not find "Ctrl".
    QHash<QString, int> byName;  // case-folded name -> lowest code
    QHash<quint64, int> byQtKey; // Qt key and keypad flag -> lowest code
};

// Packs both values into one hash key, with the flag in the lowest bit: Qt::Key_5 is 0x35, so the
// plain key gives 0x6A and the keypad one 0x6B.
quint64 qtKeyIndex(int qtKey, bool keypad)
{
    return (static_cast<quint64>(static_cast<quint32>(qtKey)) << 1) | (keypad ? 1u : 0u);
}

KeyTable buildKeyTable()
{
    KeyTable t;
    auto add = [&t](int vk, const QString& name, int qtKey, bool keypad) {
        t.names[vk] = name;
        t.qtKeys[vk] = qtKey;
        t.keypad[vk] = keypad;
    };
    for (const KeyInfo& k : kNamedKeys)
        add(k.virtualKey, QString::fromLatin1(k.name), k.qtKey, k.keypad);
    // The virtual key codes of digits and letters equal their ASCII codes, so '7' is code 0x37 and
    // maps to Qt::Key_0 + 7.
    for (int vk = '0'; vk <= '9'; ++vk)
        add(vk, QString(QChar(vk)), Qt::Key_0 + (vk - '0'), false);
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        add(vk, QString(QChar(vk)), Qt::Key_A + (vk - 'A'), false);
    // Ascending order, so that a name shared by two codes reads back as the lower one.
    for (int vk = 8; vk < 256; ++vk) {
        // "Shift" stands at 0x10 and 0xA0, so 0x10 is kept; "\" stands at 0xDC and 0xE2, so 0xDC
        // is kept.
        if (!t.names[vk].isEmpty() && !t.byName.contains(t.names[vk].toCaseFolded()))
            t.byName.insert(t.names[vk].toCaseFolded(), vk);
        // Codes without a Qt key are skipped, otherwise the left and right modifier keys would all
        // compete for the index of key 0.
        if (t.qtKeys[vk] != 0 && !t.byQtKey.contains(qtKeyIndex(t.qtKeys[vk], t.keypad[vk])))
            t.byQtKey.insert(qtKeyIndex(t.qtKeys[vk], t.keypad[vk]), vk);
    }
    return t;
}

const KeyTable& keyTable()
{
    // A local static is initialised once, even when threads arrive together, and is only read
    // afterwards.
    static const KeyTable table = buildKeyTable();
    return table;
}

// A modifier's bit in the hot key and its name in the text, shared by writing and reading so that
// the two agree.
struct Modifier
{
    int bit;
    QLatin1StringView name;
};

// This order is the order in the text: a key with all three reads "Ctrl+Shift+Alt+" and then its
// name. Reading accepts any order.
constexpr Modifier kModifiers[] = {
    {HotKeyCtrl, QLatin1StringView("Ctrl")},
    {HotKeyShift, QLatin1StringView("Shift")},
    {HotKeyAlt, QLatin1StringView("Alt")},
};

} // namespace

QString VirtualKeyName(int virtualKey)
{
    // Codes below 8 have no entry in the table, and the upper limit keeps the index inside the
    // array.
    if (virtualKey < 8 || virtualKey > 255)
        return QString();
    return keyTable().names[virtualKey];
}

QString HotKeyToText(int hotKey)
{
    // The key is named first, because modifiers without a named key give an empty text rather than
    // a dangling "Ctrl+".
    const QString key = VirtualKeyName(hotKey & HotKeyKeyMask);
    if (key.isEmpty())
        return QString();
    QString text;
    // Code 0x41 with the Ctrl bit gives "Ctrl+A".
    for (const Modifier& m : kModifiers)
        if (hotKey & m.bit)
            text += m.name + QLatin1Char('+');
    return text + key;
}

int TextToHotKey(const QString& text)
{
    // Modifiers are taken off the front one by one rather than by splitting at every "+",
    // so that a key whose own name holds a "+" ("Num +") reads back too.
    QStringView rest = QStringView(text).trimmed();
    int modifiers = 0;
    // Passes repeat until one takes nothing, which makes the order free: in "Alt+Ctrl+F4" the
    // first pass takes Alt, the second Ctrl, and the third ends the loop with "F4" left. A
    // repeated modifier sets the same bit again.
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& m : kModifiers) {
            const qsizetype len = m.name.size();
            // At least one character must follow the "+", which also keeps rest[len] in range.
            // "Ctrl" alone is thus read as the key of that name, while "Ctrl+" stays whole,
            // matches no name and gives 0.
            if (rest.size() > len + 1 && rest.startsWith(m.name, Qt::CaseInsensitive) && rest[len] == '+') {
                modifiers |= m.bit;
                rest = rest.mid(len + 1);
                found = true;
            }
        }
    }
    // For "ctrl+num +" the rest is "num +", which finds code 0x6B. Blanks after a modifier's "+"
    // are not trimmed, so "Ctrl+ A" is not recognised.
    const auto it = keyTable().byName.constFind(rest.toString().toCaseFolded());
    // An unknown key gives 0 and drops the modifiers; 0 cannot be mistaken for a key, since the
    // table's codes start at 8.
    return it == keyTable().byName.constEnd() ? 0 : (modifiers | it.value());
}

QKeySequence HotKeyToKeySequence(int hotKey)
{
    // The masked value indexes the table with no upper check, so HotKeyKeyMask must not let
    // through more than 255.
    const int vk = hotKey & HotKeyKeyMask;
    const KeyTable& t = keyTable();
    // Code 0xA0 ends here although HotKeyToText names it "Shift", because it has no Qt key.
    if (vk < 8 || t.qtKeys[vk] == 0)
        return QKeySequence();
    Qt::KeyboardModifiers mods;
    if (hotKey & HotKeyShift)
        mods |= Qt::ShiftModifier;
    if (hotKey & HotKeyCtrl)
        mods |= Qt::ControlModifier;
    if (hotKey & HotKeyAlt)
        mods |= Qt::AltModifier;
    // Code 0x65 needs this to become the pad's 5; without it the sequence would be that of the
    // digit key 0x35.
    if (t.keypad[vk])
        mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(t.qtKeys[vk])));
}

int KeySequenceToHotKey(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return 0;
    // A sequence may hold several chords; the first is converted and the rest are ignored.
    const QKeyCombination chord = sequence[0];
    const Qt::KeyboardModifiers mods = chord.keyboardModifiers();
    // Any other modifier, such as Meta, refuses the whole chord. Dropping it instead would yield a
    // hot key for a different combination.
    if (mods & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier))
        return 0;
    // Ctrl with the pad's 5 looks up Qt::Key_5 with the flag set, finds 0x65 and has the Ctrl bit
    // added below.
    const auto it = keyTable().byQtKey.constFind(qtKeyIndex(chord.key(), mods.testFlag(Qt::KeypadModifier)));
    if (it == keyTable().byQtKey.constEnd())
        return 0;
    // The keypad flag has no bit of its own here, as the code found already stands for the pad's
    // key.
    int hotKey = it.value();
    if (mods & Qt::ShiftModifier)
        hotKey |= HotKeyShift;
    if (mods & Qt::ControlModifier)
        hotKey |= HotKeyCtrl;
    if (mods & Qt::AltModifier)
        hotKey |= HotKeyAlt;
    return hotKey;
}
