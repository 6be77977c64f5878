/*
 * Builds the options window, fills it from the settings and writes it back on closing. The
 * constructor creates five pages and calls FormShow; done calls FormClose for whatever result, so
 * there is no way to discard changes. Some choices take effect at once instead: autostart,
 * language, default browser, browser paths and parameters, backup switches and the common parent
 * folder. fFilling ties this together: while it is set, signals raised by the code's own writes to
 * the controls must not be taken for user input.
 */
#include "ui/Options/OptionsDialog.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "browsers/BrowserSettingsEdit.h"
#include "browsers/DefaultBrowser.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "platform/Autostart.h"
#include "settings/HotKey.h"
#include "settings/LanguageFile.h"
#include "settings/ProgramSettings.h"
#include "settings/ProxySettings.h"
#include "settings/ProxyImport.h"
#include "settings/FormTranslations.h"
#include "settings/WebPageInfo.h"
#include "store/RelativePathChoices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>


namespace {

// The tree row number is used as the page number of the stack, so this order must match the
// addWidget calls in the constructor.
const char* const kPages[] = {"General", "Backup", "Browsers", "Web-info", "Proxy"};
// FormShow looks the stored count up in this list by its text, so a count that is not listed shows
// as no selection.
const char* const kBackupCounts[] = {"5", "10", "15", "20"};

// The order follows the header labels set in CreateBrowsersPage. The first column also carries the
// row's id and portable flag as item data.
enum BrowserColumn
{
    colName,
    colParameter,
    colBrowserPath,
    colBookmarkPath
};

// A port is a whole number from 1 to 65535, written without a leading zero.
const QRegularExpression kPortNumber(QRegularExpression::anchoredPattern(
    QStringLiteral("|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]")));

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QGroupBox* groupBox(const char* name, const char* caption, QWidget* parent)
{
    return named(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

QLabel* label(const char* name, const char* caption, QWidget* parent)
{
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

// The name of a control in a browser row: kind, id and "P" for the portable side.
QString cellName(const char* kind, int id, bool portable)
{
    // Kind "btBrowserPath" with id 3 gives "btBrowserPath3", and "btBrowserPath3P" on the portable
    // side, so both rows of a browser have distinct names.
    return QString::fromLatin1(kind) + QString::number(id) + (portable ? QStringLiteral("P") : QString());
}

// A stored port the field could not hold shows as no port.
QString portText(const QString& stored)
{
    // "8080" is kept, while "080" and "65536" become empty. An empty text matches as well, through
    // the pattern's first, empty alternative.
    return kPortNumber.match(stored).hasMatch() ? stored : QString();
}

} // namespace

// The browser set, proxy settings and web-info runs are referenced, not copied, and must outlive
// the dialog. getAll may be null; the hotkey is then still shown and stored, but no action
// receives it.
OptionsDialog::OptionsDialog(BrowserSet& browsers, ProxySettings& proxy, WebPageInfo& runs, QAction* getAll,
                             QWidget* parent)
    : QDialog(parent), fBrowsers(browsers), fProxy(proxy), fRuns(runs), fGetAll(getAll)
{
    setObjectName(QStringLiteral("fOptions"));
    setWindowTitle(QStringLiteral("Options"));
    resize(760, 480);

    tvOption = named(new QTreeWidget(this), "tvOption");
    tvOption->setHeaderHidden(true);
    tvOption->setRootIsDecorated(false);
    tvOption->setMaximumWidth(160);
    pcOptions = named(new QStackedWidget(this), "pcOptions");
    for (const char* page : kPages)
        new QTreeWidgetItem(tvOption, {QString::fromLatin1(page)});
    // The pages must exist before the loop over the push buttons below, which finds only those
    // already created, and before FormShow, which writes to their controls.
    pcOptions->addWidget(CreateGeneralPage());
    pcOptions->addWidget(CreateBackupPage());
    pcOptions->addWidget(CreateBrowsersPage());
    pcOptions->addWidget(CreateWebInfoPage());
    pcOptions->addWidget(CreateProxyPage());
    // Connected before FormShow, so its SelectPage call already goes through here. The item is
    // null when the tree loses its current row.
    connect(tvOption, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            pcOptions->setCurrentIndex(tvOption->indexOfTopLevelItem(item));
    });
    // Enter in a field must not press a button: the dialog has no default one.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tvOption);
    layout->addWidget(pcOptions, 1);

    FormShow();
}

// Creates and connects the controls only; their values come from FormShow. That holds for the
// other Create methods too.
QWidget* OptionsDialog::CreateGeneralPage()
{
    auto* page = new QWidget(this);
    gbGeneral = groupBox("gbGeneral", "General", page);
    cbAutoStart = checkBox("cbAutoStart", "Start Pinvault when Windows starts", gbGeneral);
    cbMinimizeOnStart = checkBox("cbMinimizeOnStart", "Hide Pinvault to the system tray at startup", gbGeneral);
    cbMinimizeToTrayWhenClose =
        checkBox("cbMinimizeToTrayWhenClose", "Minimize Pinvault to the system tray when closed", gbGeneral);
    auto* general = new QVBoxLayout(gbGeneral);
    general->addWidget(cbAutoStart);
    general->addWidget(cbMinimizeOnStart);
    general->addWidget(cbMinimizeToTrayWhenClose);
    // clicked fires for the user alone, not for setChecked, so showing the present state never
    // rewrites the autostart entry.
    connect(cbAutoStart, &QCheckBox::clicked, this, &OptionsDialog::cbAutoStartClick);

    gbLanguage = groupBox("gbLanguage", "Language", page);
    cbLanguage = named(new QComboBox(gbLanguage), "cbLanguage");
    (new QVBoxLayout(gbLanguage))->addWidget(cbLanguage);
    // activated also comes from the user alone, so filling the box does not switch the language.
    connect(cbLanguage, &QComboBox::activated, this, &OptionsDialog::cbLanguageChange);

    gbRelativePath = groupBox("gbRelativePath", "Relative path", page);
    rbAbsolutePath = named(new QRadioButton(QStringLiteral("Absolute path"), gbRelativePath), "rbAbsolutePath");
    rbRelativePath = named(new QRadioButton(QStringLiteral("Relative path"), gbRelativePath), "rbRelativePath");
    lb1Level = label("lb1Level",
                     "The program, program bookmarks and the portable browsers should have a common parent "
                     "folder. You can simply copy the parent folder to any place and all the paths will be saved.",
                     gbRelativePath);
    lb1Level->setWordWrap(true);
    DirectoryListBox1 = named(new QListWidget(gbRelativePath), "DirectoryListBox1");
    auto* relative = new QVBoxLayout(gbRelativePath);
    relative->addWidget(rbAbsolutePath);
    relative->addWidget(rbRelativePath);
    relative->addWidget(lb1Level);
    relative->addWidget(DirectoryListBox1);
    // toggled and currentRowChanged fire for changes made by code too, which is why both handlers
    // check fFilling.
    connect(rbRelativePath, &QRadioButton::toggled, this, &OptionsDialog::SetRelativePathMode);
    connect(DirectoryListBox1, &QListWidget::currentRowChanged, this, &OptionsDialog::DirectoryListBox1Change);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbGeneral);
    layout->addWidget(gbLanguage);
    layout->addWidget(gbRelativePath, 1);
    return page;
}

QWidget* OptionsDialog::CreateBackupPage()
{
    auto* page = new QWidget(this);
    gbBackup = groupBox("gbBackup", "Backup", page);
    cbEnableBackup = checkBox("cbEnableBackup", "Enable backup", gbBackup);
    lbMaxBackupFiles = label("lbMaxBackupFiles", "Maximum of backup files:", gbBackup);
    cbbMaxBackup = named(new QComboBox(gbBackup), "cbbMaxBackup");
    for (const char* count : kBackupCounts)
        cbbMaxBackup->addItem(QString::fromLatin1(count));
    cbFirefoxBackup = checkBox("cbFirefoxBackup", "Backup Firefox bookmarks", gbBackup);
    cbOperaBackup = checkBox("cbOperaBackup", "Backup Opera bookmarks", gbBackup);
    cbChromeBackup = checkBox("cbChromeBackup", "Backup Chrome bookmarks", gbBackup);
    auto* count = new QHBoxLayout;
    count->addWidget(lbMaxBackupFiles);
    count->addWidget(cbbMaxBackup);
    count->addStretch();
    auto* backup = new QVBoxLayout(gbBackup);
    backup->addWidget(cbEnableBackup);
    backup->addLayout(count);
    backup->addWidget(cbFirefoxBackup);
    backup->addWidget(cbOperaBackup);
    backup->addWidget(cbChromeBackup);
    connect(cbEnableBackup, &QCheckBox::toggled, this, &OptionsDialog::EnableBackupControls);
    // FormShow holds the same pairs of box and browser; the two lists must stay alike.
    const std::pair<QCheckBox*, int> switches[] = {
        {cbFirefoxBackup, BrowserRegistry::Firefox()}, {cbOperaBackup, BrowserRegistry::Opera()},
        {cbChromeBackup, BrowserRegistry::Chrome()}};
    for (const auto& [box, id] : switches)
        connect(box, &QCheckBox::toggled, this, [this, id = id](bool checked) {
            // The switch goes straight to the browser object and is not repeated in FormClose. A
            // browser without an object is passed over, and filling the page must not count as a
            // change.
            if (BrowserObject* browser = fBrowsers.Object(id); browser && !fFilling)
                browser->SetBackupEnable(checked);
        });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbBackup);
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::CreateBrowsersPage()
{
    auto* page = new QWidget(this);
    vBrowser = named(new QTreeWidget(page), "vBrowser");
    vBrowser->setColumnCount(4);
    vBrowser->setHeaderLabels({QStringLiteral("Default browser"), QStringLiteral("Parameter"),
                               QStringLiteral("Browser path"), QStringLiteral("Bookmarks path")});
    vBrowser->header()->setSectionResizeMode(QHeaderView::Interactive);
    vBrowser->setColumnWidth(colName, 200);
    // The cells' own text cannot be edited; the parameter has its own line edit and the paths have
    // buttons.
    vBrowser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // itemChanged reports each change of text or data, not just ticks. Without the fFilling test,
    // drawing a row would call vBrowserChecked, which draws rows again.
    connect(vBrowser, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!fFilling && column == colName)
            vBrowserChecked(item);
    });
    btFindPortableBrowsers = named(
        new QPushButton(QStringLiteral("Find portable browsers and bookmarks automatically"), page),
        "btFindPortableBrowsers");
    // The rows are rebuilt even without a callback. Doing it directly is fine here, as this button
    // lies outside the tree that gets cleared.
    connect(btFindPortableBrowsers, &QPushButton::clicked, this, [this]() {
        if (OnFindPortableBrowsers)
            OnFindPortableBrowsers();
        UpdatePortableBrowsers();
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(vBrowser, 1);
    layout->addWidget(btFindPortableBrowsers, 0, Qt::AlignLeft);
    return page;
}

QWidget* OptionsDialog::CreateWebInfoPage()
{
    auto* page = new QWidget(this);
    gbGetAllCommands = groupBox("gbGetAllCommands", "Web-info functions", page);
    cbThumbnail = checkBox("cbThumbnail", "Get Screenshot", gbGetAllCommands);
    cbTitle = checkBox("cbTitle", "Get Title", gbGetAllCommands);
    cbDescription = checkBox("cbDescription", "Get Description", gbGetAllCommands);
    cbKeywords = checkBox("cbKeywords", "Get Keywords", gbGetAllCommands);
    cbFavicon = checkBox("cbFavicon", "Get Favicon", gbGetAllCommands);
    cbCheck = checkBox("cbCheck", "Check", gbGetAllCommands);
    lbGetAllHotkey = label("lbGetAllHotkey", "HotKey", gbGetAllCommands);
    hkGetAll = named(new QKeySequenceEdit(gbGetAllCommands), "hkGetAll");
    // Also fires when hkGetAllChange itself shortens the sequence, which makes that method run a
    // second time.
    connect(hkGetAll, &QKeySequenceEdit::keySequenceChanged, this, &OptionsDialog::hkGetAllChange);
    // The edit takes a second chord while the first key is held up to a second; it is
    // cut back as soon as a key is let go.
    hkGetAll->installEventFilter(this);
    auto* functions = new QVBoxLayout(gbGetAllCommands);
    for (QCheckBox* box : {cbThumbnail, cbTitle, cbDescription, cbKeywords, cbFavicon, cbCheck})
        functions->addWidget(box);
    auto* hotKey = new QHBoxLayout;
    hotKey->addWidget(lbGetAllHotkey);
    hotKey->addWidget(hkGetAll, 1);
    functions->addLayout(hotKey);

    gbStatisticWindow = groupBox("gbStatisticWindow", "Statistic window", page);
    cbStartInfoStatistic = checkBox("cbStartInfoStatistic", "Show when start getting webpage info", gbStatisticWindow);
    cbEndInfoStatistic = checkBox("cbEndInfoStatistic", "Show end result", gbStatisticWindow);
    auto* statistic = new QVBoxLayout(gbStatisticWindow);
    statistic->addWidget(cbStartInfoStatistic);
    statistic->addWidget(cbEndInfoStatistic);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbGetAllCommands);
    layout->addWidget(gbStatisticWindow);
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::CreateProxyPage()
{
    auto* page = new QWidget(this);
    gbProxy = groupBox("gbProxy", "Proxy", page);
    cbUseProxy = checkBox("cbUseProxy", "Use proxy", gbProxy);
    lbProxyHost = label("lbProxyHost", "Host:", gbProxy);
    lbProxyPort = label("lbProxyPort", "Port:", gbProxy);
    lbProxyUser = label("lbProxyUser", "User:", gbProxy);
    lbProxyPass = label("lbProxyPass", "Password:", gbProxy);
    edHost = named(new QLineEdit(gbProxy), "edHost");
    edPort = named(new QLineEdit(gbProxy), "edPort");
    // The validator refuses keystrokes that cannot lead to a valid port. It does not check text
    // set by code, so FormShow passes the stored value through portText.
    edPort->setValidator(new QRegularExpressionValidator(kPortNumber, edPort));
    edUser = named(new QLineEdit(gbProxy), "edUser");
    edPass = named(new QLineEdit(gbProxy), "edPass");
    edPass->setEchoMode(QLineEdit::Password);
    btImportIEProxy = named(new QPushButton(QStringLiteral("Import proxy from Internet Explorer"), gbProxy),
                            "btImportIEProxy");
    auto* fields = new QFormLayout;
    fields->addRow(lbProxyHost, edHost);
    fields->addRow(lbProxyPort, edPort);
    fields->addRow(lbProxyUser, edUser);
    fields->addRow(lbProxyPass, edPass);
    auto* proxy = new QVBoxLayout(gbProxy);
    proxy->addWidget(cbUseProxy);
    proxy->addLayout(fields);
    proxy->addWidget(btImportIEProxy, 0, Qt::AlignLeft);
    connect(cbUseProxy, &QCheckBox::toggled, this, &OptionsDialog::EnableProxyControls);
    connect(btImportIEProxy, &QPushButton::clicked, this, &OptionsDialog::btImportIEProxyClick);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbProxy);
    layout->addStretch();
    return page;
}

// Meant to run once, from the constructor: the languages and parent folders are appended without
// clearing the lists, so a second call would show them twice.
void OptionsDialog::FormShow()
{
    // Stays set until all controls are filled, so that the handlers neither store values nor
    // choose a folder in the meantime.
    fFilling = true;
    cbUseProxy->setChecked(fProxy.GetUseProxy());
    edHost->setText(fProxy.GetHost());
    edPort->setText(portText(fProxy.GetPort()));
    edUser->setText(fProxy.GetUser());
    edPass->setText(fProxy.GetPass());
    // Called directly because toggled is not sent when the box already has the wanted state, as an
    // unticked new box does with the proxy off.
    EnableProxyControls();
    SelectPage(pgGeneral);
    UpdatePortableBrowsers();

    cbAutoStart->setChecked(Autostart::IsEnabled());
    cbMinimizeOnStart->setChecked(LoadOneOptionBool(QStringLiteral("OPTIONS"), QStringLiteral("MINIMIZE"), false));
    cbMinimizeToTrayWhenClose->setChecked(CLOSETOTRAY);
    cbEnableBackup->setChecked(UseBackup);
    const std::pair<QCheckBox*, int> switches[] = {
        {cbFirefoxBackup, BrowserRegistry::Firefox()}, {cbOperaBackup, BrowserRegistry::Opera()},
        {cbChromeBackup, BrowserRegistry::Chrome()}};
    for (const auto& [box, id] : switches) {
        const BrowserObject* browser = fBrowsers.Object(id);
        box->setChecked(browser && browser->BackupEnable());
        // Remembers on the box whether the browser has an object. EnableBackupControls reads this,
        // so it must run after the loop.
        box->setProperty("present", browser != nullptr);
    }
    EnableBackupControls();
    cbThumbnail->setChecked(fRuns.GetThumbnail());
    cbTitle->setChecked(fRuns.GetTitle());
    cbDescription->setChecked(fRuns.GetDescription());
    cbKeywords->setChecked(fRuns.GetKeyword());
    cbFavicon->setChecked(fRuns.GetFavicon());
    cbCheck->setChecked(fRuns.GetCheck());
    cbStartInfoStatistic->setChecked(fRuns.GetShowReportStart());
    cbEndInfoStatistic->setChecked(fRuns.GetShowReportEnd());
    if (fGetAll)
        hkGetAll->setKeySequence(fGetAll->shortcut());
    // Needed for an empty shortcut: the edit is empty already, sends no signal, and the tooltip
    // would otherwise not be set.
    hkGetAllChange();
    // A stored count outside the list gives index -1 and an empty box; FormClose then leaves the
    // stored value alone.
    cbbMaxBackup->setCurrentIndex(cbbMaxBackup->findText(
        LoadOneOptionString(QStringLiteral("OPTIONS"), QStringLiteral("BACKUP"), QStringLiteral("5"))));

    // With no language object the box shows English, and cbLanguageChange ignores any choice.
    const QString language = oLanguage ? oLanguage->name() : EnglishLanguage();
    QStringList languages = AvailableLanguages();
    // The current language is added if it is not among the available ones, so indexOf below finds
    // it.
    if (!languages.contains(language))
        languages << language;
    cbLanguage->addItems(languages);
    cbLanguage->setCurrentIndex(int(languages.indexOf(language)));

    DirectoryListBox1->addItems(RelativePathParentChoices());
    // The stored parent must match an offered folder exactly. Otherwise value(0) is null and no
    // row becomes current.
    const QList<QListWidgetItem*> anchor = DirectoryListBox1->findItems(FullPathToRelativePathParent, Qt::MatchExactly);
    DirectoryListBox1->setCurrentItem(anchor.value(0));
    (UseRelativePath ? rbRelativePath : rbAbsolutePath)->setChecked(true);
    // Set here as well, since no toggled signal comes from the relative button when the absolute
    // path is chosen.
    DirectoryListBox1->setEnabled(UseRelativePath);
    fFilling = false;
    // Translates once everything stands, with the rows and pages already in place.
    Translate();
}

// Stores the controls before the base class ends the dialog. The result makes no difference, so a
// rejected dialog is saved like an accepted one.
void OptionsDialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Copies the controls into the settings objects, the globals and the options file. Choices that
// took effect at once are not written again here.
void OptionsDialog::FormClose()
{
    // Each write stands to the left of "&& saved", so it runs even after an earlier one failed.
    // One failure keeps the flag false to the end and leads to a single message.
    bool saved = true;
    fProxy.SetUseProxy(cbUseProxy->isChecked());
    fProxy.SetHost(edHost->text().trimmed());
    fProxy.SetPort(edPort->text());
    fProxy.SetUser(edUser->text());
    saved = fProxy.SetPass(edPass->text()) && saved;
    const QString options = QStringLiteral("OPTIONS");
    saved = WriteOneOptionBool(options, QStringLiteral("MINIMIZE"), cbMinimizeOnStart->isChecked()) && saved;
    CLOSETOTRAY = cbMinimizeToTrayWhenClose->isChecked();
    saved = WriteOneOptionBool(options, QStringLiteral("CLOSETOTRAY"), CLOSETOTRAY) && saved;
    // Without a selection both MaxBackup and the stored count keep their value.
    if (cbbMaxBackup->currentIndex() >= 0) {
        MaxBackup = cbbMaxBackup->currentText();
        saved = WriteOneOptionString(options, QStringLiteral("BACKUP"), MaxBackup) && saved;
    }
    // The keys pass through the hotkey number before they reach the action, so the running
    // shortcut and the stored text come from the same value.
    const int hotKey = KeySequenceToHotKey(hkGetAll->keySequence());
    if (fGetAll)
        fGetAll->setShortcut(HotKeyToKeySequence(hotKey));
    saved = WriteOneOptionString(QStringLiteral("HOTKEY"), QStringLiteral("GETALLINFO"), HotKeyToText(hotKey)) &&
            saved;
    UseBackup = cbEnableBackup->isChecked();
    saved = WriteOneOptionBool(options, QStringLiteral("USEBACKUP"), UseBackup) && saved;
    fRuns.SetShowReportStart(cbStartInfoStatistic->isChecked());
    fRuns.SetShowReportEnd(cbEndInfoStatistic->isChecked());
    fRuns.SetThumbnail(cbThumbnail->isChecked());
    fRuns.SetTitle(cbTitle->isChecked());
    fRuns.SetDescription(cbDescription->isChecked());
    fRuns.SetKeyword(cbKeywords->isChecked());
    fRuns.SetFavicon(cbFavicon->isChecked());
    fRuns.SetCheck(cbCheck->isChecked());
    UseRelativePath = rbRelativePath->isChecked();
    if (!saved)
        Prompt()->ShowError(Localized(QStringLiteral("Program options not saved")));
}

// Changing the current tree row switches the stack through the connected signal. A number without
// a row is ignored.
void OptionsDialog::SelectPage(int page)
{
    if (QTreeWidgetItem* item = tvOption->topLevelItem(page))
        tvOption->setCurrentItem(item);
}

int OptionsDialog::CurrentPage() const
{
    return pcOptions->currentIndex();
}

// Hands the dialog to ChangeLanguage with a hook for texts that sit inside the two trees: column
// titles of the browser list and page names. The hook returns true when it has placed the text.
void OptionsDialog::Translate()
{
    const TranslationHook hook = [this](QObject* target, const Translation& entry, const QString& text) {
        if (target == vBrowser && entry.Target == TextTarget::Column) {
            vBrowser->headerItem()->setText(entry.Index, text);
            return true;
        }
        if (target == tvOption && entry.Target == TextTarget::Node) {
            QTreeWidgetItem* item = tvOption->topLevelItem(entry.Index);
            if (item)
                item->setText(0, text);
            // An index without a row counts as not handled.
            return item != nullptr;
        }
        return false;
    };
    ChangeLanguage(this, hook, QStringLiteral("TfOptions"));
}

// Applies the tick at once. On failure the message names the entry file, and the box is then set
// from the real state, so a failed tick jumps back.
void OptionsDialog::cbAutoStartClick(bool checked)
{
    if (!Autostart::SetEnabled(checked, ProgramFileName))
        Prompt()->ShowError(Localized(checked ? QStringLiteral("The autostart entry could not be written")
                                              : QStringLiteral("The autostart entry could not be removed")) +
                            QStringLiteral(":\n") + Autostart::EntryFileName());
    // The box shows what the desktop will do, whatever happened.
    cbAutoStart->setChecked(Autostart::IsEnabled());
}

void OptionsDialog::cbLanguageChange(int index)
{
    if (!oLanguage || index < 0)
        return;
    // The language must be switched before the callback or Translate fetches texts. Translate is
    // called here only if no callback is set.
    oLanguage->SetLanguage(cbLanguage->itemText(index));
    if (OnLanguageChanged)
        OnLanguageChanged();
    else
        Translate();
}

// Also runs while FormShow fills the page. The list is then enabled or disabled, but no folder is
// picked, so a stored parent is not replaced by the first row.
void OptionsDialog::SetRelativePathMode()
{
    DirectoryListBox1->setEnabled(rbRelativePath->isChecked());
    // Relative paths need a common parent: the nearest one is taken until another is chosen.
    if (!fFilling && rbRelativePath->isChecked() && !DirectoryListBox1->currentItem())
        DirectoryListBox1->setCurrentRow(0);
}

// Stores the chosen parent folder in the global at once. A list without a current row leaves the
// global unchanged, and so does filling.
void OptionsDialog::DirectoryListBox1Change()
{
    if (const QListWidgetItem* item = DirectoryListBox1->currentItem(); item && !fFilling)
        FullPathToRelativePathParent = item->text();
}

// A browser's box needs both backup switched on and an object behind it: with backup on but no
// Opera object, the Opera box stays grey.
void OptionsDialog::EnableBackupControls()
{
    const bool on = cbEnableBackup->isChecked();
    lbMaxBackupFiles->setEnabled(on);
    cbbMaxBackup->setEnabled(on);
    for (QCheckBox* box : {cbFirefoxBackup, cbOperaBackup, cbChromeBackup})
        box->setEnabled(on && box->property("present").toBool());
}

void OptionsDialog::EnableProxyControls()
{
    const bool on = cbUseProxy->isChecked();
    // The element type is spelled out because a braced list of labels, edits and a button has no
    // common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{lbProxyHost, edHost, lbProxyPort, edPort, lbProxyUser, edUser,
                                                      lbProxyPass, edPass, btImportIEProxy})
        w->setEnabled(on);
}

// Overwrites host and port with what GetProxyData delivers; user, password and the "Use proxy" box
// stay as they are. The fields are only stored in FormClose.
void OptionsDialog::btImportIEProxyClick()
{
    bool enabled = false;
    QString server;
    int port = 0;
    GetProxyData(enabled, server, port);
    edHost->setText(server);
    // No port is an empty field: 0 is no port a proxy listens on.
    edPort->setText(port > 0 ? QString::number(port) : QString());
}

// Keeps the edit to one chord and shows it as tooltip. Ctrl+K followed by Ctrl+B is cut to Ctrl+K;
// the nested call this causes sees a single chord and sets the tooltip.
void OptionsDialog::hkGetAllChange()
{
    // One chord is a shortcut; the action cannot wait for a second one.
    const QKeySequence sequence = hkGetAll->keySequence();
    if (sequence.count() > 1) {
        hkGetAll->setKeySequence(QKeySequence(sequence[0]));
        return; // setKeySequence comes back here with the one chord
    }
    hkGetAll->setToolTip(HotKeyToText(KeySequenceToHotKey(sequence)));
}

// Looks at key releases of the hotkey edit and shortens a sequence of several chords. The event is
// still passed on, so the edit handles the release as usual.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hkGetAll && event->type() == QEvent::KeyRelease && hkGetAll->keySequence().count() > 1)
        hkGetAllChange();
    return QDialog::eventFilter(watched, event);
}

// Finds a row by id and side, or returns null. The isValid test matters because group rows carry
// no id and toInt would read them as 0, the id of the system browser.
QTreeWidgetItem* OptionsDialog::BrowserRow(int id, bool portable) const
{
    for (QTreeWidgetItemIterator it(vBrowser); *it; ++it)
        if ((*it)->data(colName, BrowserIdRole).isValid() && (*it)->data(colName, BrowserIdRole).toInt() == id &&
            (*it)->data(colName, PortableRole).toBool() == portable)
            return *it;
    return nullptr;
}

// Rebuilds the whole list. Clearing the tree destroys the rows with their edits and buttons, so a
// button inside a row must not call this directly.
void OptionsDialog::UpdatePortableBrowsers()
{
    // The old value is put back at the end instead of false, because FormShow calls this in the
    // middle of its own filling.
    const bool filling = fFilling;
    fFilling = true;
    vBrowser->clear();
    auto* system = new QTreeWidgetItem(vBrowser);
    // Id 0 stands for the system browser; the loop below therefore starts at 1.
    system->setData(colName, BrowserIdRole, 0);
    system->setData(colName, PortableRole, false);
    system->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    ShowBrowserRow(system);

    auto* installed = new QTreeWidgetItem(vBrowser, {Localized(QStringLiteral("Installed browsers"))});
    auto* portable = new QTreeWidgetItem(vBrowser, {Localized(QStringLiteral("Portable browsers"))});
    // Group headings are enabled only, so they can be neither selected nor ticked.
    for (QTreeWidgetItem* group : {installed, portable})
        group->setFlags(Qt::ItemIsEnabled);
    for (int id = 1; id < BrowserRegistry::Count(); ++id) {
        const BrowserObject* browser = fBrowsers.Object(id);
        if (!browser)
            continue;
        // An installed row needs an existing program file. The portable row is added regardless,
        // so that a path can be chosen for a browser not found yet.
        if (QFileInfo(browser->browser().Installed().Path()).isFile())
            AddBrowserRow(installed, id, false);
        AddBrowserRow(portable, id, true);
    }
    vBrowser->expandAll();
    fFilling = filling;
}

// Adds one browser row with its text, a parameter edit and two path buttons. The handlers capture
// id and side instead of the item, which the next rebuild deletes.
QTreeWidgetItem* OptionsDialog::AddBrowserRow(QTreeWidgetItem* group, int id, bool portable)
{
    auto* item = new QTreeWidgetItem(group);
    item->setData(colName, BrowserIdRole, id);
    item->setData(colName, PortableRole, portable);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    ShowBrowserRow(item);
    // The parameter is edited in its cell and stored when the edit is left.
    auto* parameter = new QLineEdit(fBrowsers.GetParameterByIndex(id, portable), vBrowser);
    parameter->setObjectName(cellName("edParameter", id, portable));
    parameter->setFrame(false);
    connect(parameter, &QLineEdit::editingFinished, this,
            [this, parameter, id, portable]() { SetParameter(fBrowsers, parameter->text(), id, portable); });
    // The item must already be in the tree at this point. The tree takes over the widget and
    // deletes it along with the row.
    vBrowser->setItemWidget(item, colParameter, parameter);
    // The rebuild is queued because it deletes the very button whose click is being handled; it
    // runs once that handler has returned.
    AddCellButton(item, colBrowserPath, cellName("btBrowserPath", id, portable), [this, id, portable]() {
        if (EditBrowserPath(fBrowsers, id, portable, fBrowsers.GetBrowserPathByIndex(id, portable)))
            // The row may move into or out of "Installed browsers".
            QMetaObject::invokeMethod(this, &OptionsDialog::UpdatePortableBrowsers, Qt::QueuedConnection);
    });
    AddCellButton(item, colBookmarkPath, cellName("btBookmarkPath", id, portable), [this, id, portable]() {
        // The present bookmark path is passed to the edit. If the edit reports no change, neither
        // the callback nor the rebuild happens.
        const QString store = fBrowsers.GetBrowserData(id, portable, bdBookmarkPath);
        if (!EditBookmarkPath(fBrowsers, id, portable, store))
            return;
        if (OnBrowsersChanged)
            OnBrowsersChanged();
        QMetaObject::invokeMethod(this, &OptionsDialog::UpdatePortableBrowsers, Qt::QueuedConnection);
    });
    return item;
}

// Puts a "..." button into a cell and connects it to click. The cell widget is handed to the tree,
// so button and connection go away with the row.
void OptionsDialog::AddCellButton(QTreeWidgetItem* item, int column, const QString& name,
                              const std::function<void()>& click)
{
    // The button sits at the right end of the cell; the cell's text shows beside it.
    auto* cell = new QWidget(vBrowser);
    auto* button = new QToolButton(cell);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, click);
    vBrowser->setItemWidget(item, column, cell);
}

// Writes a row's texts and tick from the present browser data. It changes no setting, so it can be
// called at any time to refresh a row.
void OptionsDialog::ShowBrowserRow(QTreeWidgetItem* item)
{
    const int id = item->data(colName, BrowserIdRole).toInt();
    const bool portable = item->data(colName, PortableRole).toBool();
    // Setting texts and ticks raises itemChanged. The old value is restored afterwards, since this
    // also runs inside larger fills.
    const bool filling = fFilling;
    fFilling = true;
    bool chosen = false;
    const DefaultBrowser* defaultBrowser = fBrowsers.Default();
    if (id == 0) {
        const BrowserNameTypeIndex* desktop = defaultBrowser ? &defaultBrowser->desktopBrowser() : nullptr;
        item->setText(colName, Localized(QStringLiteral("System browser")) +
                                   (desktop && !desktop->Name().isEmpty()
                                        ? QStringLiteral(" (") + desktop->Name() + QLatin1Char(')')
                                        : QString()));
        item->setText(colBrowserPath, desktop ? desktop->Installed().Path() : QString());
        // Without a default browser object the system row counts as chosen.
        chosen = !defaultBrowser || defaultBrowser->UseDefault();
    } else {
        const QString version = fBrowsers.GetBrowserVersion(id, portable);
        item->setText(colName, BrowserRegistry::GetBrowserNameByIndex(id) +
                                   (version.isEmpty() ? QString() : QLatin1Char(' ') + version));
        const QString program = fBrowsers.GetBrowserPathByIndex(id, portable);
        // Shows "..." in place of a path that leads to no file.
        item->setText(colBrowserPath, QFileInfo(program).isFile() ? program : QStringLiteral("..."));
        item->setText(colBookmarkPath, fBrowsers.GetBrowserData(id, portable, bdBookmarkPath));
        // Id and side must both agree: if the portable side of browser 3 is the default, its
        // installed row stays unticked.
        chosen = defaultBrowser && !defaultBrowser->UseDefault() && defaultBrowser->ID() == id &&
                 defaultBrowser->UsePortable() == portable;
    }
    item->setCheckState(colName, chosen ? Qt::Checked : Qt::Unchecked);
    fFilling = filling;
}

// Handles a change in the first column made by the user. A new tick sets the default browser;
// removing a tick changes nothing, and the redraw below brings it back.
void OptionsDialog::vBrowserChecked(QTreeWidgetItem* item)
{
    const QVariant id = item->data(colName, BrowserIdRole);
    // Group headings have no id and are no choice.
    if (!id.isValid())
        return;
    const bool portable = item->data(colName, PortableRole).toBool();
    if (item->checkState(colName) == Qt::Checked) {
        if (id.toInt() == 0)
            UseSystemBrowser(fBrowsers);
        else
            UseBrowserAsDefault(fBrowsers, id.toInt(), portable);
        // Called after the default has changed but before the rows are redrawn.
        if (OnBrowsersChanged)
            OnBrowsersChanged();
    }
    // Radio rows: the chosen one is checked, every other is not; a click on the checked
    // row leaves it checked.
    for (QTreeWidgetItemIterator it(vBrowser); *it; ++it)
        if ((*it)->data(colName, BrowserIdRole).isValid())
            ShowBrowserRow(*it);
}
