// The main window's settings: "settings.ini" applied at start and written at close, the
// toolbar layout in "Options.ini", and the translation of the window's texts.
#include "ui/Main/MainWindow.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/ToolbarLook.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "common/UserPrompt.h"
#include "settings/HotKey.h"
#include "settings/LanguageFile.h"
#include "settings/MainWindowTranslations.h"
#include "settings/ProgramSettings.h"
#include "settings/ToolbarLayout.h"
#include "settings/FormTranslations.h"
#include "store/BookmarkCollection.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

namespace {

// Carries the window's state from ProgramSettings to the widgets at start and back again at close.
// LoadOptions places the window, then sets toolbars, checked actions, fonts and columns;
// SaveOptions reads the file again, replaces the values the window knows and writes the whole.
// Toolbar positions and shortcuts have a load and save pair of their own, and
// SaveOptionsAndSettings runs both savers and the collection's WriteIni. TranslateWindow stands
// apart: it puts the translated texts on the window and returns the entries left without a target.
const Command kLinkActions[] = {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText, Command::LinkText};
// The positions count: LoadOptions passes its flags, and SaveOptions reads them by index, in the
// order normal, text, icon. Changing the order here alone would swap two settings.
const Command kTagActions[] = {Command::TagSymbolAndText, Command::TagText, Command::TagIconsAndText};
const Command kHintActions[] = {Command::HintDetails, Command::HintText, Command::HintDisable};
const struct
{
    int size;
    Command action;
} kZoomActions[] = {
    {8, Command::ZoomSmall}, {10, Command::ZoomMedium}, {12, Command::ZoomLarge}, {14, Command::ZoomExtraLarge}};

void applyColumns(QHeaderView* header, const QList<ColumnLayout>& columns)
{
    const QList<int> order = ColumnDisplayOrder(columns);
    // Filling the places from the left keeps those already filled untouched. With sections 0 1 2
    // and the order {2, 0, 1}, the first step moves section 2 to the front and the other two steps
    // change nothing. The loop stops at the first column the header does not have.
    for (int visual = 0; visual < order.size() && order[visual] < header->count(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    // Widths and visibility belong to the logical column, so this loop does not depend on the
    // moves above.
    for (int logical = 0; logical < columns.size() && logical < header->count(); ++logical) {
        header->resizeSection(logical, columns[logical].Width);
        header->setSectionHidden(logical, !columns[logical].Visible);
    }
}

QList<ColumnLayout> readColumns(const QHeaderView* header, int count)
{
    QList<ColumnLayout> columns;
    for (int logical = 0; logical < count; ++logical) {
        // A column the header does not have is still written, with its own index as position,
        // width 200 and visible, so the list has exactly count entries.
        const bool inHeader = logical < header->count();
        columns << ColumnLayout{inHeader ? header->visualIndex(logical) : logical,
                                 inHeader ? header->sectionSize(logical) : 200,
                                 inHeader ? !header->isSectionHidden(logical) : true};
    }
    return columns;
}

QString dockName(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea:
        return QStringLiteral("bottom");
    case Qt::LeftToolBarArea:
        return QStringLiteral("left");
    case Qt::RightToolBarArea:
        return QStringLiteral("right");
    default:
        return QStringLiteral("top");
    }
}

// The reverse of dockName; an unknown name docks at the top.
Qt::ToolBarArea dockArea(const QString& name)
{
    if (name == QLatin1String("bottom"))
        return Qt::BottomToolBarArea;
    if (name == QLatin1String("left"))
        return Qt::LeftToolBarArea;
    if (name == QLatin1String("right"))
        return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

// A fixed first size is a postage stamp on a large screen and too big on a small one.
QRect firstStartPlacement(const QRect& available, const QSize& minimum)
{
    // Two thirds of the screen, but no less than the minimum: 1920 x 1080 gives 1280 x 720,
    // centred with 320 free on the left and 180 above.
    const QSize size = QSize(available.width() * 2 / 3, available.height() * 2 / 3).expandedTo(minimum);
    return QRect(available.left() + (available.width() - size.width()) / 2,
                 available.top() + (available.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace

void MainWindow::CheckGroup(std::span<const Command> ids, const QList<bool>& checked)
{
    // Flags missing from a short list count as false. The method only switches actions on, so if
    // no flag is set the present choice stays.
    for (int i = 0; i < int(ids.size()); ++i)
        if (checked.value(i))
            action(ids[i])->setChecked(true);
}

void MainWindow::LoadOptions()
{
    ProgramSettings s;
    const IniFile ini(ProgramOptions);
    s.Load(ini);
    // Asked of the file itself, as Width and Height in the settings hold numbers whether or not
    // any were stored.
    const bool sizeStored = ini.ValueExists(QStringLiteral("PROGRAM"), QStringLiteral("WIDTH")) &&
                            ini.ValueExists(QStringLiteral("PROGRAM"), QStringLiteral("HEIGHT"));

    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen =
        s.Monitor >= 0 && s.Monitor < screens.size() ? screens[s.Monitor] : QGuiApplication::primaryScreen();
    // The move comes first so that the window is maximized on its stored monitor; a monitor number
    // out of range means the primary screen. A window stored as minimized takes the other branch
    // and gets its normal placement.
    if (s.Show == ShowMaximized) {
        if (screen)
            move(screen->availableGeometry().topLeft());
        setWindowState(Qt::WindowMaximized);
    } else {
        QRect placement(s.Left, s.Top, s.Width, s.Height);
        // A window stored on a monitor that is gone comes back on the primary screen.
        bool onScreen = false;
        // Touching any screen is enough, so a window that was partly off the edge stays where it
        // was.
        for (const QScreen* sc : screens)
            onScreen = onScreen || sc->availableGeometry().intersects(placement);
        if (!onScreen && QGuiApplication::primaryScreen())
            placement.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        // Without a stored size this replaces the placement worked out so far, position included.
        if (!sizeStored && QGuiApplication::primaryScreen())
            placement = firstStartPlacement(QGuiApplication::primaryScreen()->availableGeometry(),
                                            minimumSize().expandedTo(minimumSizeHint()));
        setGeometry(placement);
    }
    fStartInTray = s.Minimize;

    fCentre->SetCategoryWidth(s.CategoryWidth);

    // Each size action carries its number as data; a stored number that matches none leaves the
    // toolbar as it is.
    for (const Command size :
         {Command::LargeToolbar, Command::MediumToolbar, Command::SmallToolbar, Command::HideToolbar})
        if (action(size)->data().toInt() == s.ToolbarShow)
            fToolbarLook->SetSize(action(size));
    action(Command::ShowToolbarCaptions)->setChecked(s.ToolbarCaptions);
    fToolbarLook->ApplyCaptions();

    for (QToolBar* bar : {tbSearchText, tbSearchTag, tbSearchDomain})
        bar->setVisible(s.SearchPanel);
    action(Command::ShowThumbnails)->setChecked(s.Thumbnails);

    action(Command::GetAllInfo)->setShortcut(HotKeyToKeySequence(s.GetAllShortcut()));

    CheckGroup(kLinkActions, {s.LinkNormal, s.LinkChanged, s.LinkText});
    action(s.CommentNormal ? Command::CommentSymbolAndText : Command::CommentText)->setChecked(true);
    CheckGroup(kTagActions, {s.TagNormal, s.TagText, s.TagIcon});
    CheckGroup(kHintActions, {s.HintDetails, s.HintText, s.HintDisabled});
    ListPanel().ApplyDisplayStyles();

    // Has to come before the zoom actions and ApplyFontSize, which both read the global FONT_SIZE
    // set here.
    s.ApplyToGlobals();
    for (const auto& zoom : kZoomActions)
        action(zoom.action)->setChecked(zoom.size == FONT_SIZE);
    ApplyFontSize();
    // Setting the check mark above emits no triggered signal, so the view has to be switched by
    // hand.
    ListPanel().ShowThumbnails(ListPanel().ThumbnailsShown());

    applyColumns(bookmarkView->header(), s.BookmarkColumns);
    applyColumns(fResults->elvDomains->header(), s.DomainColumns);
}

void MainWindow::ApplyFontSize()
{
    fCentre->ApplyFontSize(FONT_SIZE);
}

bool MainWindow::SaveOptions()
{
    IniFile ini(ProgramOptions);
    ProgramSettings s;
    s.Load(ini); // keeps the values only the options dialog writes
    s.Show = isMaximized() ? ShowMaximized : isMinimized() ? ShowMinimized : ShowNormal;
    // A maximized or minimized window reports its present geometry; the normal one is stored
    // instead, so that restoring it later gives back the old size.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    s.Left = normal.left();
    s.Top = normal.top();
    s.Width = normal.width();
    s.Height = normal.height();
    // A screen not found in the list gives -1, which is stored as 0.
    s.Monitor = qMax(0, int(QGuiApplication::screens().indexOf(screen())));
    s.CategoryWidth = fCentre->CategoryWidth();
    s.ToolbarShow = ToolbarSize();
    s.ToolbarCaptions = action(Command::ShowToolbarCaptions)->isChecked();
    // isVisibleTo asks whether the bar would show with the window, so closing while the window is
    // hidden does not store the bar as switched off. One bar speaks for all three, as LoadOptions
    // shows or hides them together.
    s.SearchPanel = tbSearchText->isVisibleTo(this);
    s.Thumbnails = action(Command::ShowThumbnails)->isChecked();
    auto checked = [this](Command id) { return action(id)->isChecked(); };
    s.LinkNormal = checked(kLinkActions[0]);
    s.LinkChanged = checked(kLinkActions[1]);
    s.LinkText = checked(kLinkActions[2]);
    s.CommentNormal = checked(Command::CommentSymbolAndText);
    s.TagNormal = checked(kTagActions[0]);
    s.TagText = checked(kTagActions[1]);
    s.TagIcon = checked(kTagActions[2]);
    s.HintDetails = checked(kHintActions[0]);
    s.HintText = checked(kHintActions[1]);
    s.HintDisabled = checked(kHintActions[2]);
    s.TakeFromGlobals();
    s.BookmarkColumns = readColumns(bookmarkView->header(), BookmarkListColumns.Count());
    s.DomainColumns = readColumns(fResults->elvDomains->header(), DomainListColumns.Count());
    return s.Save(ini);
}

void MainWindow::LoadToolbarsLayout()
{
    // Without a readable layout the toolbars and shortcuts stay as the window built them.
    const std::optional<ToolbarLayout> layout = LoadToolbarLayout(ToolbarLayoutFileName());
    if (!layout)
        return;
    for (const ToolbarState& state : layout->Toolbars) {
        // Names that match no toolbar are passed over. A floating bar is passed over too, so
        // neither its area nor its stored visibility is applied.
        auto* bar = findChild<QToolBar*>(state.Name);
        if (!bar || state.Dock == QLatin1String("floating"))
            continue;
        addToolBar(dockArea(state.Dock), bar);
        // For the main bar a toolbar size of 0 outweighs the stored visibility, so the size must
        // be set before the layout is loaded.
        bar->setVisible(state.Visible && (bar != tbMain || ToolbarSize() != 0));
    }
    // Portable text reads the same in any interface language. Names without a command are ignored.
    for (const auto& [name, keys] : layout->Shortcuts)
        if (QAction* action = fCommands->Named(name))
            action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

bool MainWindow::SaveToolbarsLayout()
{
    ToolbarLayout layout;
    // Only the window's own bars are stored; toolbars nested inside panels are left out.
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        ToolbarState state;
        state.Name = bar->objectName();
        state.Visible = bar->isVisibleTo(this);
        state.Dock = bar->isFloating() ? QStringLiteral("floating") : dockName(toolBarArea(bar));
        // Separators have no useful name and are written as "-".
        for (QAction* item : bar->actions())
            state.Items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        layout.Toolbars << state;
    }
    return SaveToolbarLayout(ToolbarLayoutFileName(), layout);
}

void MainWindow::SaveOptionsAndSettings()
{
    bool saved = SaveToolbarsLayout();
    // The call stands before "&& saved" on purpose: the other way round, a failed first step would
    // keep the later ones from being saved at all. The user gets one message however many steps
    // failed.
    saved = SaveOptions() && saved;
    saved = fCollection->WriteIni() && saved;
    if (!saved)
        Prompt()->ShowMessage(Localized(QStringLiteral("Program options not saved")));
}

QStringList MainWindow::TranslateWindow()
{
    // Handles the texts that are not plain properties of their object; the return value says
    // whether the text was placed.
    const TranslationHook hook = [this](QObject* target, const Translation& entry, const QString& text) {
        if (entry.Target == TextTarget::Column) {
            // A column of the category tree counts as done even if its model does not take the
            // header text, so it is not listed as missing.
            if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model())
                return view->model()->setHeaderData(entry.Index, Qt::Horizontal, text) ||
                       view == categoryView;
            return false;
        }
        // A page's title belongs to the tab widget and not to the page, so it is set by the page's
        // index.
        if (auto* page = qobject_cast<QWidget*>(target); page && tsTags->indexOf(page) >= 0) {
            tsTags->setTabText(tsTags->indexOf(page), text);
            return true;
        }
        return false;
    };
    QStringList missing = ChangeLanguage(this, hook, QStringLiteral("TfMain"));
    // Menu items that share their command with a toolbar or documented action.
    const QHash<QString, Command> aliases{{QStringLiteral("miSaveAs"), Command::SaveCollectionAs},
                                          {QStringLiteral("miAbout"), Command::About}};
    // ChangeLanguage does not find the aliased names as objects of their own, so their caption
    // goes to the shared command's action and the name is then taken off the missing list.
    for (const Translation& entry : formTranslations(QStringLiteral("TfMain"))) {
        const QString object = QString::fromLatin1(entry.Object);
        if (aliases.contains(object) && entry.Target == TextTarget::Caption) {
            action(aliases[object])->setText(entry.Text());
            missing.removeAll(object);
        }
    }
    return missing;
}
