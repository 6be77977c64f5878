/*
 * Carries the main window's state between its widgets and the settings files, in both directions.
 * Load reads ProgramSettings from the ini file, places the window, ticks the actions, publishes
 * the globals and lays out the column headers; Save rereads that file, overwrites the values the
 * window knows and writes it back. Toolbar layout and shortcuts go through a second pair of
 * methods with their own file. LoadToolbarLayout asks ToolbarLook for the current size, which Load
 * sets, so Load belongs before it.
 */
#include "ui/Main/WindowSettings.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/HotKey.h"
#include "settings/ProgramSettings.h"
#include "settings/ToolbarLayout.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ToolbarLook.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QTreeView>

namespace {

// In this and the next two arrays the order counts: Load matches entries to flags by position, and
// Save reads them back by index.
const Command kLinkActions[] = {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText, Command::LinkText};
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
    // Filling positions from left to right leaves the finished ones alone, since each section
    // moves in from the right. With the order 2, 0, 1, section 2 moves to the front and the other
    // two already stand right.
    const QList<int> order = ColumnDisplayOrder(columns);
    for (int visual = 0; visual < order.size() && order[visual] < header->count(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    for (int logical = 0; logical < columns.size() && logical < header->count(); ++logical) {
        header->resizeSection(logical, columns[logical].Width);
        header->setSectionHidden(logical, !columns[logical].Visible);
    }
}

// Returns exactly count entries, even if the header has fewer sections; a missing one gets its own
// index as position, width 200 and visible.
QList<ColumnLayout> readColumns(const QHeaderView* header, int count)
{
    QList<ColumnLayout> columns;
    for (int logical = 0; logical < count; ++logical) {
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

// Inverse of dockName; an unknown name docks at the top. "floating" must be sorted out by the
// caller, or it would end up there too.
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
    // Two thirds of 1920x1080 is 1280x720, centred at offset 320, 180. Each dimension is raised to
    // the minimum separately.
    const QSize size = QSize(available.width() * 2 / 3, available.height() * 2 / 3).expandedTo(minimum);
    return QRect(available.left() + (available.width() - size.width()) / 2,
                 available.top() + (available.height() - size.height()) / 2, size.width(), size.height());
}

} // namespace

// Keeps references and pointers without owning them, so the window's parts must outlive this
// object. The header is used unchecked and the search bar list must not be empty, because Save
// takes its first bar.
WindowSettings::WindowSettings(QMainWindow& window, CommandActions& commands, ToolbarLook& look,
                               CollectionWidget& centre, QHeaderView* domainHeader, QToolBar* mainBar,
                               const QList<QToolBar*>& searchBars)
    : fWindow(window), fCommands(commands), fLook(look), fCentre(centre), fDomainHeader(domainHeader),
      fMainBar(mainBar), fSearchBars(searchBars)
{
}

// Only ticks, never unticks: if no flag is set, the present choice stays. value() yields false
// past the end of a short list.
void WindowSettings::CheckGroup(std::span<const Command> ids, const QList<bool>& checked)
{
    for (int i = 0; i < int(ids.size()); ++i)
        if (checked.value(i))
            fCommands[ids[i]]->setChecked(true);
}

void WindowSettings::Load()
{
    ProgramSettings s;
    const IniFile ini(ProgramOptions);
    s.Load(ini);
    const bool sizeStored = ini.ValueExists(QStringLiteral("PROGRAM"), QStringLiteral("WIDTH")) &&
                            ini.ValueExists(QStringLiteral("PROGRAM"), QStringLiteral("HEIGHT"));

    // Monitor numbers can go stale when screens are unplugged, so one out of range falls back to
    // the primary screen, which may itself be null.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen =
        s.Monitor >= 0 && s.Monitor < screens.size() ? screens[s.Monitor] : QGuiApplication::primaryScreen();
    // The window is moved first so that it maximizes on the stored monitor. A stored minimized
    // state takes the other branch and opens as a normal window.
    if (s.Show == ShowMaximized) {
        if (screen)
            fWindow.move(screen->availableGeometry().topLeft());
        fWindow.setWindowState(Qt::WindowMaximized);
    } else {
        QRect placement(s.Left, s.Top, s.Width, s.Height);
        // A window stored on a monitor that is gone comes back on the primary screen.
        bool onScreen = false;
        // Any overlap with a screen's usable area is enough to keep the stored position.
        for (const QScreen* sc : screens)
            onScreen = onScreen || sc->availableGeometry().intersects(placement);
        if (!onScreen && QGuiApplication::primaryScreen())
            placement.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        // Without both a stored width and height the whole rectangle is replaced, position
        // included.
        if (!sizeStored && QGuiApplication::primaryScreen())
            placement = firstStartPlacement(QGuiApplication::primaryScreen()->availableGeometry(),
                                            fWindow.minimumSize().expandedTo(fWindow.minimumSizeHint()));
        // setGeometry and the geometry read in Save both leave out the window frame, so the window
        // does not creep between runs.
        fWindow.setGeometry(placement);
    }
    fStartInTray = s.Minimize;

    fCentre.SetCategoryWidth(s.CategoryWidth);

    // Each size action carries its ToolbarShow number as data; a stored number that matches none
    // leaves the size as it is.
    for (const Command size :
         {Command::LargeToolbar, Command::MediumToolbar, Command::SmallToolbar, Command::HideToolbar})
        if (fCommands[size]->data().toInt() == s.ToolbarShow)
            fLook.SetSize(fCommands[size]);
    fCommands[Command::ShowToolbarCaptions]->setChecked(s.ToolbarCaptions);
    fLook.ApplyCaptions();

    for (QToolBar* bar : fSearchBars)
        bar->setVisible(s.SearchPanel);
    fCommands[Command::ShowThumbnails]->setChecked(s.Thumbnails);

    fCommands[Command::GetAllInfo]->setShortcut(HotKeyToKeySequence(s.GetAllShortcut()));

    CheckGroup(kLinkActions, {s.LinkNormal, s.LinkChanged, s.LinkText});
    // One flag covers both comment styles, so no group is needed.
    fCommands[s.CommentNormal ? Command::CommentSymbolAndText : Command::CommentText]->setChecked(true);
    CheckGroup(kTagActions, {s.TagNormal, s.TagText, s.TagIcon});
    CheckGroup(kHintActions, {s.HintDetails, s.HintText, s.HintDisabled});
    fCentre.ListPanel().ApplyDisplayStyles();

    // Must come before the zoom lines below, which read FONT_SIZE from the globals.
    s.ApplyToGlobals();
    // A size of 10 ticks ZoomMedium; 11 would tick none, yet still be applied to the widgets.
    for (const auto& zoom : kZoomActions)
        fCommands[zoom.action]->setChecked(zoom.size == FONT_SIZE);
    fCentre.ApplyFontSize(FONT_SIZE);
    fCentre.ListPanel().ShowThumbnails(fCentre.ListPanel().ThumbnailsShown());

    applyColumns(fCentre.ListPanel().View()->header(), s.BookmarkColumns);
    applyColumns(fDomainHeader, s.DomainColumns);
}

bool WindowSettings::Save() const
{
    IniFile ini(ProgramOptions);
    ProgramSettings s;
    s.Load(ini); // keeps the values only the options dialog writes
    s.Show = fWindow.isMaximized() ? ShowMaximized : fWindow.isMinimized() ? ShowMinimized : ShowNormal;
    // For a maximized or minimized window the normal geometry is stored, so it can return to its
    // former place.
    const QRect normal = fWindow.isMaximized() || fWindow.isMinimized() ? fWindow.normalGeometry() : fWindow.geometry();
    s.Left = normal.left();
    s.Top = normal.top();
    s.Width = normal.width();
    s.Height = normal.height();
    // indexOf gives -1 for a screen that is not listed, which is stored as 0.
    s.Monitor = qMax(0, int(QGuiApplication::screens().indexOf(fWindow.screen())));
    s.CategoryWidth = fCentre.CategoryWidth();
    s.ToolbarShow = fLook.CurrentSize();
    s.ToolbarCaptions = fCommands[Command::ShowToolbarCaptions]->isChecked();
    // isVisibleTo ignores whether the window itself is hidden, so saving while it is hidden does
    // not record the bars as switched off. The first bar speaks for all, as Load shows or hides
    // them together.
    s.SearchPanel = fSearchBars.first()->isVisibleTo(&fWindow);
    s.Thumbnails = fCommands[Command::ShowThumbnails]->isChecked();
    auto checked = [this](Command id) { return fCommands[id]->isChecked(); };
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
    s.BookmarkColumns = readColumns(fCentre.ListPanel().View()->header(), BookmarkListColumns.Count());
    s.DomainColumns = readColumns(fDomainHeader, DomainListColumns.Count());
    return s.Save(ini);
}

void WindowSettings::LoadToolbarLayout()
{
    // The :: picks the free function; the member of the same name would hide it.
    const std::optional<ToolbarLayout> layout = ::LoadToolbarLayout(ToolbarLayoutFileName());
    if (!layout)
        return;
    for (const ToolbarState& state : layout->Toolbars) {
        auto* bar = fWindow.findChild<QToolBar*>(state.Name);
        // A bar that is gone or was floating keeps its present place and visibility.
        if (!bar || state.Dock == QLatin1String("floating"))
            continue;
        // Bars are added in the order of the file, which settles their order within a dock side.
        fWindow.addToolBar(dockArea(state.Dock), bar);
        // A toolbar size of 0 keeps the main bar hidden, whatever the layout says.
        bar->setVisible(state.Visible && (bar != fMainBar || fLook.CurrentSize() != 0));
    }
    // Names without an action are skipped. PortableText reads the keys the same way in every
    // language.
    for (const auto& [name, keys] : layout->Shortcuts)
        if (QAction* action = fCommands.Named(name))
            action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

bool WindowSettings::SaveToolbarLayout() const
{
    ToolbarLayout layout;
    // Direct children only, so toolbars nested inside other widgets are left out.
    for (QToolBar* bar : fWindow.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        ToolbarState state;
        state.Name = bar->objectName();
        state.Visible = bar->isVisibleTo(&fWindow);
        state.Dock = bar->isFloating() ? QStringLiteral("floating") : dockName(fWindow.toolBarArea(bar));
        // A separator is written as "-", other items by object name.
        for (QAction* item : bar->actions())
            state.Items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        layout.Toolbars << state;
    }
    return ::SaveToolbarLayout(ToolbarLayoutFileName(), layout);
}
