#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>

class ProxySettings;

// The Chromium-family browser that renders screenshots: the full path of the first of
// "chromium", "chromium-browser", "google-chrome-stable", "google-chrome" and
// "chrome-headless-shell" found on PATH, or an empty string.
QString ChromiumExecutable();
// True when a browser that renders screenshots is there.
bool HtmlSnapRegister();

// Renders web pages into thumbnail files, one headless browser process per page. Made and
// used on one thread (a screenshot run's); every call blocks that thread until its page is
// done, so it never runs on the main thread.
//
// A render runs the browser with a fresh profile in a temporary folder, scripts off, no
// sandbox relaxed: when the program runs as root, the browser is started as the user
// "nobody" (the browser's sandbox refuses root) with the folder handed to that user. Before
// the browser is started, the page is asked for with the program's HTTP client, and only a
// page that answers 2xx (after redirects) is rendered, so an error answer or a page that
// cannot be reached never ends up as a thumbnail of the browser's error page.
class ScreenshotRenderer
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    // The browser window a page is rendered in.
    static constexpr int kSnapDimension = 1100;

    explicit ScreenshotRenderer(const QString& executable);

    // Page requests go through this HTTP proxy (host alone when the port is empty); an empty
    // host means a direct connection, whatever the environment says. The browser takes no
    // proxy login on its command line: the login is used by the status check only, so a
    // proxy that insists on one makes renders fail.
    void SetProxy(const QString& host, const QString& port, const QString& user, const QString& pass);
    // The proxy of the settings when they say to use one, else a direct connection.
    void UseProxySettings(const ProxySettings& settings);
    // A render that takes longer is killed and fails.
    void SetTimeout(int milliseconds) { fTimeoutMs = milliseconds; }

    // The address a render of `link` loads: the link with "http://" put in front when it
    // names no http or https (HTTPCheck); empty when it cannot be rendered: a link that
    // begins with '-', names another scheme, or is no valid address with a host.
    static QString RenderAddress(const QString& link);

    // Renders `link` and gives the page as a picture of kSnapDimension square. False when
    // the link is refused, the page does not answer 2xx, the browser cannot be started,
    // exits with an error, takes longer than the timeout, or `cancel` becomes true while it
    // runs (the browser is then killed); also when it leaves no picture that decodes.
    bool SnapUrl(const QString& link, QImage& page, const std::atomic<bool>* cancel = nullptr);
    // Writes `page` scaled to exactly `width` x `height` (the aspect not kept) as the JPEG
    // `file`, through a temporary file. False when nothing was written.
    static bool GetThumbnailImage(const QImage& page, const QString& file, int width, int height);
    // SnapUrl and GetThumbnailImage: the thumbnail of one link. A failure leaves an
    // existing file as it was.
    bool TakeScreenshot(const QString& link, const QString& file, int width, int height,
                        const std::atomic<bool>* cancel = nullptr);

private:
    // Whether `address` answers 2xx, redirects followed.
    bool pageAnswers(const QString& address) const;
    QStringList arguments(const QString& folder, const QString& picture, const QString& address) const;

    QString fExecutable;
    QString fProxyHost;
    QString fProxyPort;
    QString fProxyUser;
    QString fProxyPass;
    int fTimeoutMs = kDefaultTimeoutMs;
};
