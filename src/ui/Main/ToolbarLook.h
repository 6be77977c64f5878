#pragma once

#include "ui/Main/ToolbarImages.h"

#include <QList>
#include <QObject>

class CommandActions;
class QAction;
class QActionGroup;
class QIcon;
class QMenu;
class QToolBar;

// The look of the main toolbar: its size (hidden, 16, 48 or 75 pixels, one of the View
// menu's size commands), its captions, and the skins, folders of pictures below the skin
// folder that replace the built-in ones and may give the band a background.
class ToolbarLook : public QObject
{
    Q_OBJECT
public:
    // Size codes carried by the four size commands.
    enum Size { Hidden = 0, Small = 1, Medium = 2, Large = 3 };

    ToolbarLook(QToolBar* toolbar, const CommandActions& commands, QMenu* skinMenu, QObject* parent = nullptr);

    // The size code of the checked size command.
    int CurrentSize() const;
    // Shows the toolbar at the size of `sizeAction`, one of the size commands.
    void SetSize(QAction* sizeAction);
    // The toolbar shows captions while "Show captions" is checked.
    void ApplyCaptions();
    // Lists the skins of `folder` in the skin menu and takes the one the settings name.
    void LoadSkins(const QString& folder);
    // The picture of a place of the toolbar's picture list, at the current size.
    QIcon Icon(int index) const;
    // Gives the toolbar's commands their pictures at the current size.
    void ApplyImages();
    // Skins change only the 48 and 75 pixel pictures.
    void UpdateSkinActions();

Q_SIGNALS:
    // The pictures changed: the password command puts its lock back.
    void imagesChanged();

private:
    void ChangeSkin(QAction* item);
    void LoadBackground(const QString& skin, const QString& size);

    QToolBar* fToolbar;
    const CommandActions& fCommands;
    QMenu* fSkinMenu;
    QActionGroup* fSizes;
    QActionGroup* fSkins;
    ToolbarImages fImages;
    QList<int> fImageIndexes; // the picture of each place of ToolbarImages::Names()
};
