/*
 * Stores the switches and thumbnail sizes of the web-info functions, each under its own key of one
 * INI section. The accessors only name their key; reading and writing go through readSwitch,
 * writeSwitch and readSize, which supply defaults and the range check. Getter and setter of a pair
 * must use the same key text, and changing it would make existing files fall back to the default.
 */
#include "settings/WebPageInfo.h"

#include "common/Globals.h"


namespace {
const QString kSection = QStringLiteral("OPTIONS");
constexpr int kMaxThumbnailSide = 4096;
} // namespace

WebPageInfo::WebPageInfo(const QString& fileName) : IniFile(fileName) {}

bool WebPageInfo::readSwitch(const char* key) const
{
    // Every switch is on until the user turns it off.
    return ReadBool(kSection, QString::fromLatin1(key), true);
}

void WebPageInfo::writeSwitch(const char* key, bool value)
{
    WriteBool(kSection, QString::fromLatin1(key), value);
}

// Returns the stored number if it lies from 1 to kMaxThumbnailSide, both included, and def
// otherwise. An out-of-range value is replaced, not clamped: a stored width of 5000 reads as 115,
// not as 4096. The file itself is left as it is.
int WebPageInfo::readSize(const char* key, int def) const
{
    const int v = ReadInteger(kSection, QString::fromLatin1(key), def);
    return v >= 1 && v <= kMaxThumbnailSide ? v : def;
}

bool WebPageInfo::GetThumbnail() const
{
    return readSwitch("THUMBNAIL");
}
void WebPageInfo::SetThumbnail(bool value)
{
    writeSwitch("THUMBNAIL", value);
}
bool WebPageInfo::GetTitle() const
{
    return readSwitch("TITLE");
}
void WebPageInfo::SetTitle(bool value)
{
    writeSwitch("TITLE", value);
}
bool WebPageInfo::GetDescription() const
{
    return readSwitch("DESCRIPTION");
}
void WebPageInfo::SetDescription(bool value)
{
    writeSwitch("DESCRIPTION", value);
}
bool WebPageInfo::GetKeyword() const
{
    return readSwitch("KEYWORD");
}
void WebPageInfo::SetKeyword(bool value)
{
    writeSwitch("KEYWORD", value);
}
bool WebPageInfo::GetFavicon() const
{
    return readSwitch("FAVICON");
}
void WebPageInfo::SetFavicon(bool value)
{
    writeSwitch("FAVICON", value);
}
bool WebPageInfo::GetCheck() const
{
    return readSwitch("CHECK");
}
void WebPageInfo::SetCheck(bool value)
{
    writeSwitch("CHECK", value);
}
bool WebPageInfo::GetShowReportStart() const
{
    // The key's wording differs from the method's name; it is the key that ties this getter to
    // SetShowReportStart.
    return readSwitch("SHOWONSTARTUP");
}
void WebPageInfo::SetShowReportStart(bool value)
{
    writeSwitch("SHOWONSTARTUP", value);
}
bool WebPageInfo::GetShowReportEnd() const
{
    return readSwitch("SHOWENDRESULT");
}
void WebPageInfo::SetShowReportEnd(bool value)
{
    writeSwitch("SHOWENDRESULT", value);
}
int WebPageInfo::GetScreenWidth() const
{
    return readSize("SCREENWIDTH", 115);
}
void WebPageInfo::SetScreenWidth(int value)
{
    // Written without a check, since readSize applies the range on every read.
    WriteInteger(kSection, QStringLiteral("SCREENWIDTH"), value);
}
int WebPageInfo::GetScreeHeight() const
{
    // The height has its own default and is checked independently of the width, so one may fall
    // back while the other keeps its stored value.
    return readSize("SCREENHEIGHT", 109);
}
void WebPageInfo::SetScreenHeight(int value)
{
    WriteInteger(kSection, QStringLiteral("SCREENHEIGHT"), value);
}
