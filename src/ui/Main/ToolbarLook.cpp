/*
 * Dresses the toolbar after two choices, the checked size command and the skin. A size click goes
 * to SetSize, which sets the background; a skin click goes to ChangeSkin, which also rebuilds the
 * picture lists. Both then hand out the icons through ApplyImages. The size is not stored but read
 * back from the checked action, so the check mark has to be set before anything asks for it.
 * SkinName, SkinFolder, LockImage and UnlockImage live outside this class, while fImageIndexes
 * maps each toolbar place to a picture in the lists.
 */
#include "ui/Main/ToolbarLook.h"

#include "common/Globals.h"
#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QToolBar>

#include <optional>

ToolbarLook::ToolbarLook(QToolBar* toolbar, const CommandActions& commands, QMenu* skinMenu, QObject* parent)
    : QObject(parent), fToolbar(toolbar), fCommands(commands), fSkinMenu(skinMenu),
      fSizes(new QActionGroup(this)), fSkins(new QActionGroup(this))
{
    const struct
    {
        Command Id;
        int Code;
    } sizes[] = {{Command::LargeToolbar, Large},
                 {Command::MediumToolbar, Medium},
                 {Command::SmallToolbar, Small},
                 {Command::HideToolbar, Hidden}};
    for (const auto& s : sizes) {
        QAction* a = commands[s.Id];
        a->setCheckable(true);
        a->setData(s.Code);
        fSizes->addAction(a);
        // `triggered` comes with a user's click and not with setChecked, so checking a size in
        // code does not run SetSize.
        connect(a, &QAction::triggered, this, [this, a]() { SetSize(a); });
    }
    // Only marks the size; no picture or background is set until SetSize, ChangeSkin or
    // ApplyImages runs.
    commands[Command::LargeToolbar]->setChecked(true);
    commands[Command::Skin]->setMenu(skinMenu);
    QAction* captions = commands[Command::ShowToolbarCaptions];
    captions->setCheckable(true);
    connect(captions, &QAction::triggered, this, &ToolbarLook::ApplyCaptions);
}

QIcon ToolbarLook::Icon(int index) const
{
    const int size = CurrentSize();
    // Hidden has no list of its own and takes the 75 pixel one, as Large does.
    const auto& list = size == Small ? fImages.il16 : size == Medium ? fImages.il48 : fImages.il75;
    const auto& disabled = size == Small    ? fImages.il16
                           : size == Medium ? fImages.il48Disabled
                                            : fImages.il75Disabled;
    QIcon icon(list.images.value(index));
    // The small size has no separate disabled pictures.
    if (size != Small)
        icon.addPixmap(disabled.images.value(index), QIcon::Disabled);
    return icon;
}

int ToolbarLook::CurrentSize() const
{
    const QAction* checked = fSizes->checkedAction();
    // Large also stands in when no size command is checked.
    return checked ? checked->data().toInt() : Large;
}

void ToolbarLook::ApplyImages()
{
    const int size = CurrentSize();
    // The picture list's places; the fourth and fifth have no action of their own.
    const std::optional<Command> actions[] = {Command::OpenCollection, Command::SaveCollectionAs,
                                              Command::ToolbarFind,    std::nullopt,
                                              std::nullopt,            Command::EditPanel,
                                              Command::GetAllInfo,     Command::RunFavorites};
    // Until a skin is taken fImageIndexes is empty, and place i shows picture i.
    for (int i = 0; i < int(std::size(actions)); ++i)
        if (actions[i])
            fCommands[*actions[i]]->setIcon(Icon(fImageIndexes.value(i, i)));
    // Copied after the loop, which has just given ToolbarFind its new picture.
    fCommands[Command::Find]->setIcon(fCommands[Command::ToolbarFind]->icon());
    // The command gets the unlocked picture whatever its state; a listener of imagesChanged can
    // then put the lock back, so the signal has to come after this.
    fCommands[Command::SetPassword]->setIcon(Icon(UnlockImage));
    const int side = size == Small ? 16 : size == Medium ? 48 : 75;
    fToolbar->setIconSize(QSize(side, side));
    Q_EMIT imagesChanged();
}

void ToolbarLook::SetSize(QAction* sizeAction)
{
    // ApplyImages and UpdateSkinActions ask CurrentSize, so the check mark comes first; the
    // exclusive group unchecks the other sizes.
    sizeAction->setChecked(true);
    // Undoes an earlier Hidden; only that case below hides the toolbar again.
    fToolbar->setVisible(true);
    switch (sizeAction->data().toInt()) {
    case Hidden:
        fToolbar->setVisible(false);
        break;
    case Small:
        // The small size has no skin background, so one left by Medium or Large is taken away.
        fToolbar->setAutoFillBackground(false);
        fToolbar->setPalette(QPalette());
        break;
    case Medium:
        LoadBackground(SkinName, QStringLiteral("48x48"));
        break;
    case Large:
        LoadBackground(SkinName, QStringLiteral("75x75"));
        break;
    }
    ApplyImages();
    UpdateSkinActions();
}

void ToolbarLook::ApplyCaptions()
{
    const bool captions = fCommands[Command::ShowToolbarCaptions]->isChecked();
    fToolbar->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void ToolbarLook::UpdateSkinActions()
{
    const int size = CurrentSize();
    const bool enabled = size != Small && size != Hidden;
    fCommands[Command::Skin]->setEnabled(enabled);
    fSkinMenu->setEnabled(enabled);
}

void ToolbarLook::LoadSkins(const QString& folder)
{
    // actions() returns a copy of the list, so the group may shrink inside the loop. Deleting an
    // action also takes it out of the menu.
    for (QAction* old : fSkins->actions()) {
        fSkins->removeAction(old);
        delete old;
    }
    QStringList skins = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    skins.removeIf(
        [](const QString& name) { return name == QStringLiteral("__history") || name.startsWith('.'); });
    QAction* current = nullptr;
    // Added from the last listed to the first, as the menu always showed them.
    for (auto it = skins.crbegin(); it != skins.crend(); ++it) {
        // An action made with a group as its parent joins that group, which keeps at most one skin
        // checked.
        auto* item = new QAction(*it, fSkins);
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("miSkin_") + *it);
        fSkinMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item]() { ChangeSkin(item); });
        if (*it == SkinName)
            current = item;
    }
    // When the folder has no skin called SkinName, the name and the pictures stay as they are.
    if (current)
        ChangeSkin(current);
}

void ToolbarLook::ChangeSkin(QAction* item)
{
    SkinName = item->text().remove('&');
    // LoadSkins comes here without a click, so the check mark is set in code; that does not
    // trigger the action again.
    item->setChecked(true);
    fImages.LoadDefaults();
    if (fCommands[Command::LargeToolbar]->isChecked())
        LoadBackground(SkinName, QStringLiteral("75x75"));
    else if (fCommands[Command::MediumToolbar]->isChecked())
        LoadBackground(SkinName, QStringLiteral("48x48"));
    // Each list starts from the built-in pictures, so a skin lacking a size or a picture
    // keeps the default one instead of showing a wrong image.
    const QList<int> normal48 =
        fImages.ImportIcons(fImages.il48, SkinFolder, SkinName, QString(), QStringLiteral("48x48"));
    fImages.ImportIcons(fImages.il48Disabled, SkinFolder, SkinName, QStringLiteral("_disabled"),
                        QStringLiteral("48x48"));
    const QList<int> normal75 =
        fImages.ImportIcons(fImages.il75, SkinFolder, SkinName, QString(), QStringLiteral("75x75"));
    fImages.ImportIcons(fImages.il75Disabled, SkinFolder, SkinName, QStringLiteral("_disabled"),
                        QStringLiteral("75x75"));
    const QList<int>& chosen = CurrentSize() == Medium ? normal48 : normal75;
    fImageIndexes.clear();
    // A picture the skin lacks falls back to its built-in place: 8, -1, 9 becomes 8, 1, 9.
    for (int i = 0; i < ToolbarImages::Names().size(); ++i)
        fImageIndexes << (chosen.value(i, -1) >= 0 ? chosen[i] : i);
    // Both are indexes into the picture lists; ApplyImages reads UnlockImage, so they are set
    // before it runs.
    LockImage = fImageIndexes.value(ToolbarImages::iLock);
    UnlockImage = fImageIndexes.value(ToolbarImages::iUnlock);
    ApplyImages();
}

void ToolbarLook::LoadBackground(const QString& skin, const QString& size)
{
    // Cleared first, so that a skin without a usable toolbar.bmp does not keep the band of the
    // skin before it.
    fToolbar->setAutoFillBackground(false);
    fToolbar->setPalette(QPalette());
    const QString file = SkinFolder + skin + '/' + size + '/' + QStringLiteral("toolbar.bmp");
    if (!QFileInfo(file).isFile())
        return;
    const QPixmap background(file);
    if (background.isNull())
        return; // a picture that cannot be loaded leaves the plain band
    QPalette palette = fToolbar->palette();
    palette.setBrush(QPalette::Window, QBrush(background));
    fToolbar->setPalette(palette);
    // The Window brush shows only while the toolbar fills its own background.
    fToolbar->setAutoFillBackground(true);
}
