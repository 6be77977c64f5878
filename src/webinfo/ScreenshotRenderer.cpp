#include "webinfo/ScreenshotRenderer.h"

#include "settings/ProxySettings.h"
#include "webinfo/HttpClient.h"
#include "webinfo/PageDownload.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoWork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr const char* kBrowserNames[] = {"chromium", "chromium-browser", "google-chrome-stable",
                                         "google-chrome", "chrome-headless-shell"};
// The status check of a page gets no more time than a page download.
constexpr int kMostCheckMs = HttpClient::kDefaultTimeoutMs;
constexpr int kMostRequests = 8;
constexpr int kStartMs = 10000;
constexpr int kLookMs = 100;

// The user a render runs as: the program's own, or "nobody" when the program runs as root.
struct RenderUser
{
    bool Switch = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

std::optional<RenderUser> renderUser()
{
    if (::geteuid() != 0)
        return RenderUser{};
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwnam_r("nobody", &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return std::nullopt;
    return RenderUser{true, found->pw_uid, found->pw_gid};
}

bool handOver(const QString& path, const RenderUser& user)
{
    return !user.Switch || ::chown(QFile::encodeName(path).constData(), user.Uid, user.Gid) == 0;
}

// The temporary folder of one render: the browser's profile (with scripts blocked) and the
// picture it writes, all belonging to the user the browser runs as; removed afterwards.
class RenderFolder
{
public:
    explicit RenderFolder(const RenderUser& user)
        : fDir(QDir::tempPath() + QStringLiteral("/pinvault-render-XXXXXX"))
    {
        fReady = fDir.isValid() && prepare(user);
    }
    bool Ready() const { return fReady; }
    QString Root() const { return fDir.path(); }
    QString Path(const QString& name) const { return fDir.filePath(name); }

private:
    bool prepare(const RenderUser& user)
    {
        // Scripts are blocked in the profile's settings: the command-line switch that turns
        // them off in the page settings keeps the headless browser from taking its picture.
        const QString profile = Path(QStringLiteral("profile"));
        const QString settings = profile + QStringLiteral("/Default");
        const QString preferences = settings + QStringLiteral("/Preferences");
        if (!QDir().mkpath(settings))
            return false;
        QFile file(preferences);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"profile":{"default_content_setting_values":{"javascript":2}}})") < 0)
            return false;
        file.close();
        for (const QString& path : {fDir.path(), profile, settings, preferences})
            if (!handOver(path, user))
                return false;
        return true;
    }

    QTemporaryDir fDir;
    bool fReady = false;
};

// Ends the browser and every helper process it started (they share its process group).
void killBrowser(QProcess& browser)
{
    const qint64 pid = browser.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    browser.kill();
    browser.waitForFinished(kStartMs);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QString ChromiumExecutable()
{
    for (const char* name : kBrowserNames) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool HtmlSnapRegister()
{
    return !ChromiumExecutable().isEmpty();
}

ScreenshotRenderer::ScreenshotRenderer(const QString& executable) : fExecutable(executable) {}

void ScreenshotRenderer::SetProxy(const QString& host, const QString& port, const QString& user,
                                   const QString& pass)
{
    fProxyHost = host.trimmed();
    fProxyPort = port.trimmed();
    fProxyUser = user;
    fProxyPass = pass;
}

void ScreenshotRenderer::UseProxySettings(const ProxySettings& settings)
{
    if (settings.GetUseProxy())
        SetProxy(settings.GetHost(), settings.GetPort(), settings.GetUser(), settings.GetPass());
    else
        SetProxy(QString(), QString(), QString(), QString());
}

QString ScreenshotRenderer::RenderAddress(const QString& link)
{
    const QString text = link.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return QString();
    // A scheme of its own ("ftp:", "file:", "javascript:") would otherwise pass as a host
    // once "http://" is put in front; "host:8080/path" is a host with a port.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(/|$))"));
    const QRegularExpressionMatch named = scheme.match(text);
    if (named.hasMatch() && !IsWebLink(named.captured(1) + QStringLiteral("://x")))
        return QString();
    const QUrl url(HTTPCheck(text), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || url.host().startsWith(QLatin1Char('-')))
        return QString();
    const QString address = url.toString(QUrl::FullyEncoded);
    return IsWebLink(address) ? address : QString();
}

bool ScreenshotRenderer::pageAnswers(const QString& address) const
{
    HttpClient client;
    client.SetTimeout(std::min(fTimeoutMs, kMostCheckMs));
    client.SetProxy(fProxyHost, fProxyPort, fProxyUser, fProxyPass);
    client.SetHeadersOnly(true);
    QString target = address;
    for (int request = 0; request < kMostRequests; ++request) {
        client.Clear();
        if (!IsWebLink(target) || !client.HTTPMethod(QStringLiteral("GET"), target))
            return false;
        const int status = client.ResultCode();
        if (status >= 200 && status <= 299)
            return true;
        const QString next = isRedirect(status) ? GetRedirectURL(client.Headers()) : QString();
        if (next.isEmpty())
            return false;
        target = ResolveRedirect(target, next);
    }
    return false;
}

QStringList ScreenshotRenderer::arguments(const QString& folder, const QString& picture,
                                           const QString& address) const
{
    const QString size = QString::number(kSnapDimension);
    QStringList list{QStringLiteral("--headless"),
                     QStringLiteral("--screenshot=") + picture,
                     QStringLiteral("--window-size=") + size + QLatin1Char(',') + size,
                     QStringLiteral("--hide-scrollbars"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--no-default-browser-check"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--disable-extensions"),
                     QStringLiteral("--user-data-dir=") + folder};
    // The browser's command line has no place for a proxy login (it would ask for one in a
    // window), so only host and port go to it.
    if (fProxyHost.isEmpty())
        list << QStringLiteral("--no-proxy-server");
    else
        list << QStringLiteral("--proxy-server=") + fProxyHost +
                    (fProxyPort.isEmpty() ? QString() : QLatin1Char(':') + fProxyPort);
    // Whatever follows "--" is an address, never a switch.
    list << QStringLiteral("--") << address;
    return list;
}

bool ScreenshotRenderer::SnapUrl(const QString& link, QImage& page, const std::atomic<bool>* cancel)
{
    const QString address = RenderAddress(link);
    if (address.isEmpty() || fExecutable.isEmpty() || !pageAnswers(address))
        return false;
    const std::optional<RenderUser> user = renderUser();
    if (!user)
        return false;
    const RenderFolder folder(*user);
    if (!folder.Ready())
        return false;
    const QString picture = folder.Path(QStringLiteral("page.png"));

    QProcess browser;
    browser.setProgram(fExecutable);
    browser.setArguments(arguments(folder.Path(QStringLiteral("profile")), picture, address));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The browser keeps its caches and settings in the render's folder, never in a home.
    environment.insert(QStringLiteral("HOME"), folder.Root());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.Path(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.Path(QStringLiteral(".cache")));
    browser.setProcessEnvironment(environment);
    browser.setStandardInputFile(QProcess::nullDevice());
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    const RenderUser as = *user;
    browser.setChildProcessModifier([as] {
        // A group of its own, so that killing it ends the browser's helpers too.
        ::setpgid(0, 0);
        if (as.Switch && (::setgroups(0, nullptr) != 0 || ::setgid(as.Gid) != 0 || ::setuid(as.Uid) != 0))
            ::_exit(127);
    });
    browser.start();
    if (!browser.waitForStarted(kStartMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (browser.state() != QProcess::NotRunning) {
        if (clock.elapsed() >= fTimeoutMs || (cancel && cancel->load())) {
            killBrowser(browser);
            return false;
        }
        browser.waitForFinished(kLookMs);
    }
    if (browser.exitStatus() != QProcess::NormalExit || browser.exitCode() != 0)
        return false;
    QImageReader reader(picture, "png");
    page = reader.read();
    return !page.isNull();
}

bool ScreenshotRenderer::GetThumbnailImage(const QImage& page, const QString& file, int width, int height)
{
    if (page.isNull() || width < 1 || height < 1)
        return false;
    const QImage thumbnail = page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    return SaveThumbnail(thumbnail, file, 100);
}

bool ScreenshotRenderer::TakeScreenshot(const QString& link, const QString& file, int width, int height,
                                         const std::atomic<bool>* cancel)
{
    QImage page;
    return SnapUrl(link, page, cancel) && GetThumbnailImage(page, file, width, height);
}
