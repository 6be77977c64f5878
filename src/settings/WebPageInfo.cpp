#include "settings/WebPageInfo.h"

#include "common/Globals.h"

TWebPageInfo* GetWebPageInfo = nullptr;

namespace {
const QString kSection = QStringLiteral("OPTIONS");
constexpr int kMaxThumbnailSide = 4096;
} // namespace

TWebPageInfo::TWebPageInfo(const QString& fileName) : TIniFile(fileName) {}

bool TWebPageInfo::readSwitch(const char* key) const
{
    // Every switch is on until the user turns it off.
    return ReadBool(kSection, QString::fromLatin1(key), true);
}

void TWebPageInfo::writeSwitch(const char* key, bool value)
{
    WriteBool(kSection, QString::fromLatin1(key), value);
}

int TWebPageInfo::readSize(const char* key, int def) const
{
    const int v = ReadInteger(kSection, QString::fromLatin1(key), def);
    return v >= 1 && v <= kMaxThumbnailSide ? v : def;
}

bool TWebPageInfo::GetThumbnail() const
{
    return readSwitch("THUMBNAIL");
}
void TWebPageInfo::SetThumbnail(bool value)
{
    writeSwitch("THUMBNAIL", value);
}
bool TWebPageInfo::GetTitle() const
{
    return readSwitch("TITLE");
}
void TWebPageInfo::SetTitle(bool value)
{
    writeSwitch("TITLE", value);
}
bool TWebPageInfo::GetDescription() const
{
    return readSwitch("DESCRIPTION");
}
void TWebPageInfo::SetDescription(bool value)
{
    writeSwitch("DESCRIPTION", value);
}
bool TWebPageInfo::GetKeyword() const
{
    return readSwitch("KEYWORD");
}
void TWebPageInfo::SetKeyword(bool value)
{
    writeSwitch("KEYWORD", value);
}
bool TWebPageInfo::GetFavicon() const
{
    return readSwitch("FAVICON");
}
void TWebPageInfo::SetFavicon(bool value)
{
    writeSwitch("FAVICON", value);
}
bool TWebPageInfo::GetCheck() const
{
    return readSwitch("CHECK");
}
void TWebPageInfo::SetCheck(bool value)
{
    writeSwitch("CHECK", value);
}
bool TWebPageInfo::GetShowReportStart() const
{
    return readSwitch("SHOWONSTARTUP");
}
void TWebPageInfo::SetShowReportStart(bool value)
{
    writeSwitch("SHOWONSTARTUP", value);
}
bool TWebPageInfo::GetShowReportEnd() const
{
    return readSwitch("SHOWENDRESULT");
}
void TWebPageInfo::SetShowReportEnd(bool value)
{
    writeSwitch("SHOWENDRESULT", value);
}
int TWebPageInfo::GetScreenWidth() const
{
    return readSize("SCREENWIDTH", 115);
}
void TWebPageInfo::SetScreenWidth(int value)
{
    WriteInteger(kSection, QStringLiteral("SCREENWIDTH"), value);
}
int TWebPageInfo::GetScreeHeight() const
{
    return readSize("SCREENHEIGHT", 109);
}
void TWebPageInfo::SetScreenHeight(int value)
{
    WriteInteger(kSection, QStringLiteral("SCREENHEIGHT"), value);
}

void CreateWebPageInfo()
{
    delete GetWebPageInfo;
    GetWebPageInfo = new TWebPageInfo(ProgramDirectory + QStringLiteral("WebPageInfo.ini"));
    GetWebPageInfo->SetCanShow(true);
}

void FreeWebPageInfo()
{
    delete GetWebPageInfo;
    GetWebPageInfo = nullptr;
}
