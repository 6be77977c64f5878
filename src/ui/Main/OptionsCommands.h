#pragma once

#include <QObject>

class BrowserSet;
class CommandActions;
class ProxySettings;
class QWidget;
class WebPageInfo;
struct ModalRunner;

// "Options...": the options dialog, made for each use and run through the window's modal
// runner, and the relabelling of every open window when the dialog changes the language.
// What the main window itself must do it is told by signals.
class OptionsCommands : public QObject
{
    Q_OBJECT
public:
    // The dialog shows and changes `browsers`, `proxy` and `webPageInfo`, and edits the
    // shortcut of "Get all"; it opens over `window`.
    OptionsCommands(BrowserSet& browsers, ProxySettings& proxy, WebPageInfo& webPageInfo,
                    const CommandActions& commands, ModalRunner& modal, QWidget* window);

    // The dialog on `page` (an OptionsDialog::Page).
    void ShowOptions(int page = 0);

Q_SIGNALS:
    // The language changed: the window relabels itself, in its turn among the open windows.
    void languageChanged();
    // A browser that opens links or a bookmark store changed: the window repaints its list
    // and shows the listed folder again.
    void browsersChanged();
    // The dialog asks for the search for portable browsers and their stores.
    void portableSearchRequested();

private:
    // Relabels every open window that has a translation list.
    void TranslateOpenForms();

    BrowserSet& fBrowsers;
    ProxySettings& fProxy;
    WebPageInfo& fWebPageInfo;
    const CommandActions& fCommands;
    ModalRunner& fModal;
    QWidget* fWindow;
};
