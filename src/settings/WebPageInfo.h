#pragma once

#include "common/INI.h"

#include <atomic>

// The switches and sizes of the web-info functions in "WebPageInfo.ini", section OPTIONS.
// Every getter reads its key and every setter writes it at once: nothing is cached, so
// worker threads read what the options dialog last wrote. The only state of the object
// besides the file name (fixed at creation) is CanShow, which is atomic.
class WebPageInfo : public IniFile
{
public:
    explicit WebPageInfo(const QString& fileName);

    // Cleared only while the program closes, so that stopping the workers then does not
    // open the statistics window.
    bool CanShow() const { return fCanShow.load(); }
    void SetCanShow(bool value) { fCanShow.store(value); }

    // "Get all" takes screenshots, fetches titles, descriptions, keywords, favicons and
    // checks the links, each while its switch is on.
    bool GetThumbnail() const;
    void SetThumbnail(bool value);
    bool GetTitle() const;
    void SetTitle(bool value);
    bool GetDescription() const;
    void SetDescription(bool value);
    bool GetKeyword() const;
    void SetKeyword(bool value);
    bool GetFavicon() const;
    void SetFavicon(bool value);
    bool GetCheck() const;
    void SetCheck(bool value);
    // The statistics window opens when a run starts / when all runs have ended.
    bool GetShowReportStart() const;
    void SetShowReportStart(bool value);
    bool GetShowReportEnd() const;
    void SetShowReportEnd(bool value);
    // Size of a stored thumbnail in pixels; a value below 1 or above 4096 reads as the default.
    int GetScreenWidth() const;
    void SetScreenWidth(int value);
    int GetScreeHeight() const;
    void SetScreenHeight(int value);

private:
    bool readSwitch(const char* key) const;
    void writeSwitch(const char* key, bool value);
    int readSize(const char* key, int def) const;

    std::atomic<bool> fCanShow{true};
};
