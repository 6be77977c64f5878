/*
 * Searches a folder for portable browsers and lets the user pick a path for each. SelectFolder
 * starts a worker thread that fills a shared result; its finished signal brings SearchEnded onto
 * the window's thread, which stores the candidates through the browser set and updates the counts
 * on the buttons. A click on a browser button copies that browser's candidates into the two lists,
 * and checking a row sends its path to the browser object that idIndex selects. fWorker is set
 * while a search runs; fCancel and fFoldersVisited are atomic because both threads use them.
 * fChecking marks check changes made by the dialog itself.
 */
#include "ui/FindPortableBrowser/PortableBrowserDialog.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "settings/FormTranslations.h"
#include "ui/ImageLists.h"
#include "ui/Options/OptionsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>


namespace {

constexpr int kPathRole = Qt::UserRole;

QString pathOf(const QListWidgetItem* item)
{
    return item->data(kPathRole).toString();
}

} // namespace

PortableBrowserDialog::PortableBrowserDialog(BrowserSet& browsers, QWidget* parent)
    : QDialog(parent), fBrowsers(browsers), fProgressTimer(this)
{
    setObjectName(QStringLiteral("fFindPortableBrowser"));
    resize(820, 520);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(CreateFolderSide());
    splitter->addWidget(CreateBrowserSide());
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);

    // The worker never touches the label: it stores a count, and this timer shows it ten times a
    // second.
    fProgressTimer.setInterval(100);
    connect(&fProgressTimer, &QTimer::timeout, this, &PortableBrowserDialog::ShowProgress);
    // Needs the tree and its model, so it comes after CreateFolderSide.
    SetSearchFolder(ProgramDirectory);
    ChangeLanguage(this);
}

PortableBrowserDialog::~PortableBrowserDialog()
{
    // The worker uses members of this dialog, so it must have ended before they go. A finished
    // signal still queued is dropped with the dialog, so SearchEnded does not run and the thread
    // is deleted here.
    if (fWorker) {
        fCancel = true;
        fWorker->wait();
        delete fWorker;
    }
}

QWidget* PortableBrowserDialog::CreateFolderSide()
{
    auto* side = new QWidget(this);
    fFolders = new QFileSystemModel(this);
    fFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    fFolders->setRootPath(QDir::rootPath());
    DirectoryOutline1 = new QTreeView(side);
    DirectoryOutline1->setObjectName(QStringLiteral("DirectoryOutline1"));
    DirectoryOutline1->setModel(fFolders);
    DirectoryOutline1->setHeaderHidden(true);
    for (int column = 1; column < fFolders->columnCount(); ++column)
        DirectoryOutline1->hideColumn(column);

    Button1 = new QPushButton(QStringLiteral("Find"), side);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &PortableBrowserDialog::SelectFolder);
    btChooseFolder = new QPushButton(QStringLiteral("..."), side);
    btChooseFolder->setObjectName(QStringLiteral("btChooseFolder"));
    btChooseFolder->setToolTip(Localized(QStringLiteral("Select folder")));
    connect(btChooseFolder, &QPushButton::clicked, this, [this]() {
        const QString folder =
            Prompt()->GetExistingDirectory(Localized(QStringLiteral("Select folder")), SearchFolder());
        if (!folder.isEmpty())
            SetSearchFolder(folder);
    });
    btCancel = new QPushButton(Localized(QStringLiteral("Cancel")), side);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setEnabled(false);
    // Only asks for the end: the buttons come back in SearchEnded, once the walk has returned.
    connect(btCancel, &QPushButton::clicked, this, [this]() { fCancel = true; });
    lbProgress = new QLabel(side);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));

    auto* commands = new QHBoxLayout;
    commands->addWidget(Button1, 1);
    commands->addWidget(btChooseFolder);
    auto* progress = new QHBoxLayout;
    progress->addWidget(lbProgress, 1);
    progress->addWidget(btCancel);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DirectoryOutline1, 1);
    layout->addLayout(commands);
    layout->addLayout(progress);
    return side;
}

QWidget* PortableBrowserDialog::CreateBrowserSide()
{
    auto* side = new QWidget(this);
    gbChooseBrowser = new QGroupBox(QStringLiteral("Select browser to view a found paths"), side);
    gbChooseBrowser->setObjectName(QStringLiteral("gbChooseBrowser"));
    ButtonGroup1 = new QButtonGroup(this);
    ButtonGroup1->setObjectName(QStringLiteral("ButtonGroup1"));
    auto* grid = new QGridLayout(gbChooseBrowser);
    // Ids start at 1, so index 0 of the registry gets no button. The id is also the browser's
    // index, which idClicked hands on unchanged.
    for (int id = 1; id < BrowserRegistry::Count(); ++id) {
        auto* button = new QToolButton(gbChooseBrowser);
        button->setObjectName(QStringLiteral("btBrowser%1").arg(id));
        button->setText(BrowserRegistry::GetBrowserNameByIndex(id));
        button->setIcon(ImageLists::Icon(ImageLists::iml_browsers, id));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setFixedWidth(140);
        ButtonGroup1->addButton(button, id);
        // Two buttons a row: id 1 goes to row 0, column 0, id 2 to row 0, column 1, and id 3 to
        // row 1, column 0.
        grid->addWidget(button, (id - 1) / 2, (id - 1) % 2);
    }
    connect(ButtonGroup1, &QButtonGroup::idClicked, this, &PortableBrowserDialog::ButtonGroup1ButtonClicked);

    const auto pathGroup = [this](const QString& name, const QString& title, QListWidget*& list,
                                  const QString& listName) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(name);
        list = new QListWidget(group);
        list->setObjectName(listName);
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(list);
        // The handler keeps a copy of the pointer, as the reference parameter ends with this call.
        QListWidget* const shown = list;
        connect(list, &QListWidget::itemChanged, this,
                [this, shown](QListWidgetItem* item) { ItemChanged(shown, item); });
        return group;
    };
    gbBrowserPath = pathGroup(QStringLiteral("gbBrowserPath"), QStringLiteral("Browser path"), vBrowserPath,
                              QStringLiteral("vBrowserPath"));
    gbBookmarkPath = pathGroup(QStringLiteral("gbBookmarkPath"), QStringLiteral("Bookmarks path"),
                               vBookmarkPath, QStringLiteral("vBookmarkPath"));
    connect(vBrowserPath, &QListWidget::itemDoubleClicked, this,
            &PortableBrowserDialog::vBrowserPathDblClick);
    connect(vBookmarkPath, &QListWidget::itemDoubleClicked, this,
            &PortableBrowserDialog::vBookmarkPathDblClick);

    // The two lists share the height below the buttons evenly.
    auto* paths = new QSplitter(Qt::Vertical, side);
    paths->setObjectName(QStringLiteral("Splitter2"));
    paths->addWidget(gbBrowserPath);
    paths->addWidget(gbBookmarkPath);
    paths->setStretchFactor(0, 1);
    paths->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbChooseBrowser);
    layout->addWidget(paths, 1);
    return side;
}

QString PortableBrowserDialog::SearchFolder() const
{
    const QModelIndex current = DirectoryOutline1->currentIndex();
    return current.isValid() ? fFolders->filePath(current) : QString();
}

void PortableBrowserDialog::SetSearchFolder(const QString& folder)
{
    // A folder the model cannot find gives an invalid index and leaves the selection as it was.
    const QModelIndex index = fFolders->index(QDir::cleanPath(folder));
    if (!index.isValid())
        return;
    DirectoryOutline1->setCurrentIndex(index);
    DirectoryOutline1->scrollTo(index);
}

void PortableBrowserDialog::SelectFolder()
{
    const QString folder = SearchFolder();
    // A second thread would overwrite fWorker and lose the first; the folder may also have gone
    // since the tree listed it.
    if (fWorker || folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Reset before the start, or a cancel of the last search would still be set for this one.
    fCancel = false;
    fFoldersVisited = 0;
    // The walk gets copies of what it needs: it must not touch the browser objects.
    auto result = std::make_shared<PortableSearchResult>();
    // The patterns are made here, on the window's thread, as the capture is initialised. Both
    // closures hold the result, so it lives until the last of them is gone.
    fWorker = QThread::create([this, folder, patterns = PortableSearchPatterns(fBrowsers), result]() {
        *result = SearchPortableFolder(folder, patterns, fCancel,
                                       [this](int folders) { fFoldersVisited = folders; });
    });
    // Connected before the start so that a short walk cannot end unseen. With the dialog as
    // context the slot runs on the window's thread, not on the worker.
    connect(fWorker, &QThread::finished, this, [this, result]() { SearchEnded(*result); });
    Button1->setEnabled(false);
    btChooseFolder->setEnabled(false);
    btCancel->setEnabled(true);
    ShowProgress();
    fProgressTimer.start();
    fWorker->start();
}

bool PortableBrowserDialog::WaitForSearch(int msecs)
{
    if (!fWorker)
        return true;
    // The nested loop is what lets the queued finished signal arrive. Whichever comes first,
    // searchFinished or the timeout, ends it; fWorker then tells them apart, since SearchEnded
    // clears it before it emits. A timeout leaves the search running.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(this, &PortableBrowserDialog::searchFinished, &loop, &QEventLoop::quit);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(msecs);
    loop.exec();
    return !fWorker;
}

void PortableBrowserDialog::SearchEnded(const PortableSearchResult& found)
{
    // `finished` comes just before the thread's very end.
    fWorker->wait();
    fWorker->deleteLater();
    // Cleared before searchFinished, because Searching, SelectFolder and WaitForSearch read a null
    // pointer as no search.
    fWorker = nullptr;
    fProgressTimer.stop();
    // The timer may have missed the last folders, so the final count is shown once more.
    ShowProgress();
    Button1->setEnabled(true);
    btChooseFolder->setEnabled(true);
    btCancel->setEnabled(false);
    // A cancelled search keeps the lists of the one before.
    if (!found.Cancelled) {
        for (int id = 1; id < BrowserRegistry::Count(); ++id) {
            CreateBrowsersPathList(fBrowsers, found, id);
            CreateBookmarksPathList(fBrowsers, found, id);
        }
        UpdateCaptions();
    }
    Q_EMIT searchFinished();
}

void PortableBrowserDialog::ShowProgress()
{
    lbProgress->setText(Localized(QStringLiteral("Folders searched")) + QStringLiteral(": ") +
                        QString::number(fFoldersVisited.load()));
}

void PortableBrowserDialog::UpdateCaptions()
{
    // Each caption is built from the registry name again, so a second search replaces the count,
    // as in "Name: 3", instead of adding another.
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (QAbstractButton* button = ButtonGroup1->button(id))
            button->setText(BrowserRegistry::GetBrowserNameByIndex(id) + QStringLiteral(": ") +
                            QString::number(PortableCandidateCount(fBrowsers, id)));
}

void PortableBrowserDialog::ButtonGroup1ButtonClicked(int id)
{
    // The check handlers find their browser through idIndex, so it must change together with the
    // lists. An index without an object empties both.
    idIndex = id;
    const BrowserObject* browser = fBrowsers.Object(id);
    FillList(vBrowserPath, browser ? browser->browser().Portable().BrowsersList() : QStringList());
    FillList(vBookmarkPath, browser ? browser->Bookmarks().Portable().BookmarksList() : QStringList());
}

void PortableBrowserDialog::FillList(QListWidget* list, const QStringList& paths)
{
    // Keeps ItemChanged from taking the refill for a pick by the user.
    fChecking = true;
    list->clear();
    for (const QString& path : paths) {
        auto* item = new QListWidgetItem(path);
        // Kept apart from the shown text; pathOf reads the path from here.
        item->setData(kPathRole, path);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list->addItem(item);
    }
    fChecking = false;
}

void PortableBrowserDialog::ItemChanged(QListWidget* list, QListWidgetItem* item)
{
    if (fChecking)
        return;
    if (item->checkState() == Qt::Checked) {
        CheckRow(list, item);
        return;
    }
    // A radio row is not unchecked by a click on it.
    fChecking = true;
    // No handler runs here, so clicking a checked row neither sets the path nor imports bookmarks
    // again.
    item->setCheckState(Qt::Checked);
    fChecking = false;
}

void PortableBrowserDialog::CheckRow(QListWidget* list, QListWidgetItem* item)
{
    // Without the flag each setCheckState would come back through ItemChanged, and unchecking
    // another row would check it again.
    fChecking = true;
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(list->item(row) == item ? Qt::Checked : Qt::Unchecked);
    list->setCurrentItem(item);
    // Released before the handler, which runs even when the row was checked already: a double
    // click on the checked bookmark row imports again.
    fChecking = false;
    if (list == vBrowserPath)
        vBrowserPathChecked(item);
    else
        vBookmarkPathChecked(item);
}

void PortableBrowserDialog::vBrowserPathChecked(QListWidgetItem* item)
{
    if (BrowserObject* browser = fBrowsers.Object(idIndex))
        browser->browser().Portable().SetPath(pathOf(item));
}

void PortableBrowserDialog::vBookmarkPathChecked(QListWidgetItem* item)
{
    if (BrowserObject* browser = fBrowsers.Object(idIndex)) {
        // Set first, so that the browser object holds the new pick when the import starts.
        browser->Bookmarks().Portable().SetPath(pathOf(item));
        ImportBookmarksByIndexAndPortable(fBrowsers, idIndex, true);
    }
}

void PortableBrowserDialog::vBrowserPathDblClick(QListWidgetItem* item)
{
    CheckRow(vBrowserPath, item);
}

void PortableBrowserDialog::vBookmarkPathDblClick(QListWidgetItem* item)
{
    CheckRow(vBookmarkPath, item);
}
