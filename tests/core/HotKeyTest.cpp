/*
 * Checks the conversions of a shortcut, kept as one int of a Windows virtual-key code combined
 * with modifier flags, to text and to a Qt key sequence, each in both directions. Tables give
 * exact pairs, and loops over the key codes then look for any that do not survive the way there
 * and back. What cannot be converted gives 0, an empty text or an empty sequence.
 */
#include "settings/HotKey.h"

#include <gtest/gtest.h>

namespace {

struct HotKeyText
{
    int value;
    const char* text;
};

constexpr int Ctrl = HotKeyCtrl, Shift = HotKeyShift, Alt = HotKeyAlt;

// Each text has to be the exact form that is written, with modifiers in the order Ctrl, Shift,
// Alt, because a row is checked in both directions. Spellings that are only accepted when reading
// do not belong here.
const HotKeyText kBothWays[] = {
    {Ctrl | Shift | 'G', "Ctrl+Shift+G"},
    {'A', "A"},
    {Ctrl | Alt | 'F', "Ctrl+Alt+F"},
    {Ctrl | Shift | Alt | '9', "Ctrl+Shift+Alt+9"},
    {Shift | Alt | 0x74, "Shift+Alt+F5"},
    {0x87, "F24"},
    {Ctrl | 0x21, "Ctrl+Page Up"},
    {0x22, "Page Down"},
    {Shift | 0x24, "Shift+Home"},
    {0x28, "Down"},
    {0x2D, "Insert"},
    {Ctrl | 0x2E, "Ctrl+Delete"},
    {0x08, "Backspace"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {Ctrl | 0x20, "Ctrl+Space"},
    {0x65, "Num 5"},
    {0x0C, "Clear"},
    {Ctrl | 0x6B, "Ctrl+Num +"},
    {0x6D, "Num -"},
    {0x6F, "Num /"},
    {0x90, "Num Lock"},
    {Alt | 0xA6, "Alt+Browser Back"},
    {0xAC, "Browser Start/Home"},
    {0xB3, "Play/Pause Media"},
    {Ctrl | 0xB7, "Ctrl+Start Application 2"},
    {Ctrl | 0xBA, "Ctrl+;"},
    {Ctrl | 0xBB, "Ctrl+="},
    {Ctrl | 0xBD, "Ctrl+-"},
    {0xC0, "`"},
    {Ctrl | 0xDC, "Ctrl+\\"},
    {0xDE, "'"},
};

TEST(HotKeyText, ConvertsBothWays)
{
    for (const HotKeyText& c : kBothWays) {
        EXPECT_EQ(HotKeyToText(c.value), c.text) << std::hex << c.value;
        EXPECT_EQ(TextToHotKey(c.text), c.value) << c.text;
    }
}

TEST(HotKeyText, BrowserAndMediaKeysHaveTheirFixedNames)
{
    const char* names[] = {"Browser Back",       "Browser Forward",     "Browser Refresh",
                           "Browser Stop",       "Browser Search",      "Browser Favorites",
                           "Browser Start/Home", "Volume Mute",         "Volume Down",
                           "Volume Up",          "Next Track",          "Previous Track",
                           "Stop Media",         "Play/Pause Media",    "Start Mail",
                           "Select Media",       "Start Application 1", "Start Application 2"};
    // 166 (0xA6) is the first of the 18 names and 183 (0xB7) the last, at index 17.
    for (int vk = 166; vk <= 183; ++vk)
        EXPECT_EQ(VirtualKeyName(vk), names[vk - 166]) << vk;
}

TEST(HotKeyText, EveryNamedKeyReadsBackWithEveryModifier)
{
    int named = 0;
    for (int vk = 8; vk <= 255; ++vk) {
        if (VirtualKeyName(vk).isEmpty())
            continue;
        ++named;
        // Left/right modifier keys and the second backslash key share their name with
        // a lower code, which is what their text reads back as.
        const bool shared = (vk >= 0xA0 && vk <= 0xA5) || vk == 0xE2;
        // No modifier, each one alone and the three together; pairs are not tried here.
        for (int mods : {0, Ctrl, Shift, Alt, Ctrl | Shift | Alt}) {
            // For a shared name only the text can be compared: 0xE2 is written as a backslash and
            // reads back as 0xDC.
            const int back = TextToHotKey(HotKeyToText(vk | mods));
            if (shared)
                EXPECT_EQ(HotKeyToText(back), HotKeyToText(vk | mods));
            else
                EXPECT_EQ(back, vk | mods) << HotKeyToText(vk | mods).toStdString();
        }
    }
    // 88 as a lower bound. Without it the test would pass even if no key had a name and the loop
    // skipped them all.
    EXPECT_GE(named, 36 + 24 + 18 + 10); // letters, digits, F-keys, media keys, number pad
}

TEST(HotKeyText, ModifierAndKeyNamesMatchRegardlessOfCase)
{
    EXPECT_EQ(TextToHotKey("ctrl+SHIFT+g"), Ctrl | Shift | 'G');
    EXPECT_EQ(TextToHotKey("aLt+page down"), Alt | 0x22);
    // Spaces around the text are ignored.
    EXPECT_EQ(TextToHotKey("  Ctrl+F1 "), Ctrl | 0x70);
    // Modifiers in another order than the written one still count.
    EXPECT_EQ(TextToHotKey("Shift+Ctrl+G"), Ctrl | Shift | 'G');
}

TEST(HotKeyText, TextThatCannotBeReadMeansNoShortcut)
{
    // One bad part spoils the whole text: "Win+G" does not become plain G. The key has to come
    // last, so "G+Ctrl" fails, and F25 lies past the last function key, F24.
    for (const char* text : {"", "Ctrl+", "+", "Win+G", "Ctrl+Foo", "G+Ctrl", "Ctrl G", "Ctrl++", "F25"})
        EXPECT_EQ(TextToHotKey(text), 0) << text;
    EXPECT_EQ(HotKeyToText(0), "");
    EXPECT_EQ(HotKeyToText(Ctrl), "");        // modifiers without a key
    EXPECT_EQ(HotKeyToText(Ctrl | 0x07), ""); // a code without a name
    EXPECT_EQ(HotKeyToText(Ctrl | 0xFF), "");
    EXPECT_EQ(VirtualKeyName(300), "");
}

struct KeySequenceCase
{
    int value;
    QKeySequence sequence;
};

TEST(HotKeyKeySequence, ShortcutValuesBecomeQtSequencesAndBack)
{
    // Minus on the number pad (0x6D) and on the main keyboard (0xBD) are the same Qt key. Only the
    // keypad modifier tells them apart, so it has to survive both ways.
    const KeySequenceCase cases[] = {
        {Ctrl | Shift | 'G', QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
        {Ctrl | Alt | 'F', QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {0x74, QKeySequence(Qt::Key_F5)},
        {Ctrl | 0x2D, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {0x65, QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_5))},
        {Ctrl | 0x6D, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
        {Ctrl | 0xBD, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {0xA6, QKeySequence(Qt::Key_Back)},
        {0xB3, QKeySequence(Qt::Key_MediaTogglePlayPause)},
        {Shift | 0xDC, QKeySequence(Qt::SHIFT | Qt::Key_Backslash)},
    };
    for (const KeySequenceCase& c : cases) {
        EXPECT_EQ(HotKeyToKeySequence(c.value), c.sequence) << HotKeyToText(c.value).toStdString();
        EXPECT_EQ(KeySequenceToHotKey(c.sequence), c.value) << c.sequence.toString().toStdString();
    }
    EXPECT_EQ(HotKeyToKeySequence(TextToHotKey("Ctrl+Shift+G")).toString(QKeySequence::PortableText),
              "Ctrl+Shift+G");
}

TEST(HotKeyKeySequence, WhatTheOtherSideCannotHoldGivesNothing)
{
    EXPECT_TRUE(HotKeyToKeySequence(0).isEmpty());
    EXPECT_TRUE(HotKeyToKeySequence(Ctrl | 0x07).isEmpty());
    EXPECT_TRUE(HotKeyToKeySequence(0xA1).isEmpty()); // Right Shift alone
    EXPECT_EQ(KeySequenceToHotKey(QKeySequence()), 0);
    // A modifier without a counterpart rejects the sequence; dropping it would turn this into a
    // shortcut on G alone.
    EXPECT_EQ(KeySequenceToHotKey(QKeySequence(Qt::META | Qt::Key_G)), 0);
    EXPECT_EQ(KeySequenceToHotKey(QKeySequence(Qt::Key_Copy)), 0);
}

TEST(HotKeyKeySequence, EveryKeyQtKnowsGoesThereAndBack)
{
    for (int vk = 8; vk <= 255; ++vk) {
        const QKeySequence seq = HotKeyToKeySequence(Ctrl | vk);
        // Codes without a Qt key are passed over.
        if (seq.isEmpty())
            continue;
        const int back = KeySequenceToHotKey(seq);
        // Compares names, not codes, since codes that share a name may come back as one another.
        EXPECT_EQ(HotKeyToText(back), HotKeyToText(Ctrl | vk)) << vk;
    }
}

} // namespace
