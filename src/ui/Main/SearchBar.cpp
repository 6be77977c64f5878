/*
 * Turns the text box into searches along two paths. Enter, a history entry or "Find text" puts the
 * text into the history and searches at once; plain typing only starts a timer, whose end searches
 * without touching the history. Both meet in FindText(), which stops the timer, runs the search
 * and emits searched(). The drop-down list is a copy of the history and is refilled after each
 * change to it.
 */
#include "ui/Main/SearchBar.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "search/BookmarkSearch.h"
#include "search/SearchHistory.h"
#include "settings/LanguageFile.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/SearchBoxKeys.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

SearchBar::SearchBar(QToolBar* bar, BookmarkSearch& search, const CommandActions& commands, QWidget* window)
    : QObject(window), fBar(bar), fSearch(search), fCommands(commands), fWindow(window),
      fHistory(std::make_unique<SearchHistory>())
{
    cbSearchText = new QComboBox(bar);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    cbSearchText->setMinimumWidth(200);
    // Keeps the combo box from adding typed texts itself; its entries come only from the history
    // through showHistory().
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setMaxVisibleItems(20);
    bar->addWidget(cbSearchText);
    bar->addAction(fCommands[Command::FindText]);
    bar->addAction(fCommands[Command::FindDuplicates]);

    fHistory->Load(HistoryFileName());
    showHistory();
    connect(cbSearchText->lineEdit(), &QLineEdit::returnPressed, this, &SearchBar::searchTyped);
    connect(cbSearchText, &QComboBox::activated, this, [this]() { searchTyped(); });
    // The key filter belongs to the line edit, which deletes it. The file and the drop-down list
    // are renewed only when Remove() reports that an entry went.
    connect(new SearchBoxKeys(cbSearchText->lineEdit()), &SearchBoxKeys::forgetRequested, this, [this]() {
        if (fHistory->Remove(cbSearchText->itemText(cbSearchText->currentIndex()))) {
            saveHistory();
            showHistory();
        }
    });
    connect(fCommands[Command::FindText], &QAction::triggered, this, &SearchBar::searchTyped);
    fTypingPause = new QTimer(this);
    fTypingPause->setSingleShot(true);
    fTypingPause->setInterval(kTypingPauseMs);
    connect(fTypingPause, &QTimer::timeout, this, [this]() {
        // The search lists its result through the tree; the typing goes on in the box.
        const bool typing = cbSearchText->hasFocus();
        FindText();
        if (typing)
            cbSearchText->setFocus();
    });
    // textEdited() is sent for the user's edits only, so the text that showHistory() sets does not
    // start a search.
    connect(cbSearchText->lineEdit(), &QLineEdit::textEdited, this, &SearchBar::textEdited);
    // The bar is shown first, since a hidden box cannot take the focus.
    connect(fCommands[Command::Find], &QAction::triggered, this, [this]() {
        fBar->show();
        cbSearchText->setFocus();
    });
    QAction* toggle = fCommands[Command::ToolbarFind];
    toggle->setCheckable(true);
    // isVisibleTo() tells whether the bar would show along with its window, so the switch is right
    // even while the window itself is not on screen.
    toggle->setChecked(fBar->isVisibleTo(fWindow));
    connect(toggle, &QAction::triggered, this, [this, toggle]() {
        fBar->setVisible(!fBar->isVisibleTo(fWindow));
        toggle->setChecked(fBar->isVisibleTo(fWindow));
    });
    connect(fBar, &QToolBar::visibilityChanged, this, &SearchBar::UpdateActions);
}

// Defined here because the header only declares SearchHistory, and the unique_ptr needs the full
// type to delete it.
SearchBar::~SearchBar() = default;

QString SearchBar::HistoryFileName()
{
    return ProgramDirectory + QStringLiteral("search.txt");
}

void SearchBar::UpdateActions()
{
    fCommands[Command::ToolbarFind]->setChecked(fBar->isVisibleTo(fWindow));
}

// Filling an empty combo box puts its first entry into the edit field. With "qt" typed and "linux"
// first in the history, the box would then read "linux", so the text is saved and set back. The
// blocker keeps the box's own signals quiet meanwhile.
void SearchBar::showHistory()
{
    const QSignalBlocker quiet(cbSearchText);
    const QString text = cbSearchText->currentText();
    cbSearchText->clear();
    cbSearchText->addItems(fHistory->Entries());
    cbSearchText->setEditText(text);
}

// A failed write is only reported; the history in memory stays as it is and the search still goes
// on.
void SearchBar::saveHistory()
{
    if (!fHistory->Save(HistoryFileName()))
        Prompt()->ShowError(Localized(QStringLiteral("Cannot write file")) + QStringLiteral(" ") +
                            HistoryFileName());
}

void SearchBar::searchTyped()
{
    if (fHistory->Add(cbSearchText->currentText())) {
        saveHistory();
        showHistory();
    }
    FindText();
}

// start() on a running timer begins the pause anew: keys at 0, 100 and 200 ms lead to one search
// at about 450 ms. Blank text cancels a waiting search.
void SearchBar::textEdited(const QString& text)
{
    if (text.trimmed().isEmpty())
        fTypingPause->stop();
    else
        fTypingPause->start();
}

// Stopping the timer first keeps a search by Enter from being repeated when the pause ends. Blank
// text leaves the last result alone and emits nothing.
void SearchBar::FindText()
{
    fTypingPause->stop();
    const QString text = cbSearchText->currentText();
    if (text.trimmed().isEmpty())
        return;
    fSearch.FindSpecificText(text, tSearchText);
    Q_EMIT searched();
}

// Takes the text now in the box, and only if the last search was a text search. It does not emit
// searched(), so a caller that wants the result listed must see to that itself.
void SearchBar::RepeatLastSearch()
{
    const QString text = cbSearchText->currentText();
    if (fSearch.LastSearchKind() == tSearchText && !text.trimmed().isEmpty())
        fSearch.FindSpecificText(text, tSearchText);
}
