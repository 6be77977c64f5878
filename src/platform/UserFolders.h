#pragma once

#include <QString>
#include <QStringList>

// The user's base folders as the XDG base directory rules give them. They are read from
// the environment at every call, so that tests can point them elsewhere.
class UserFolders
{
public:
    static QString Home();         // HOME
    static QString ConfigHome();   // XDG_CONFIG_HOME, else ~/.config
    static QString DataHome();     // XDG_DATA_HOME, else ~/.local/share
    static QStringList DataDirs(); // XDG_DATA_DIRS, else /usr/local/share and /usr/share
};
