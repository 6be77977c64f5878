#pragma once

#include <QObject>

class CommandActions;
class QWidget;
struct ModalRunner;

// The Help menu: "Help" (the help pages beside the program, else the support page), "Web
// page" and "About". The product's pages are settings ([LINKS] of "settings.ini"), so that a
// copy can point at its own.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    // The About box runs through `modal`, over `window`.
    HelpCommands(const CommandActions& commands, ModalRunner& modal, QWidget* window);

private:
    void help();
    void webPage();
    void about();

    ModalRunner& fModal;
    QWidget* fWindow;
};
