#pragma once

#include <QObject>

#include <memory>

class BookmarkSearch;
class CommandActions;
class QComboBox;
class QTimer;
class QToolBar;
class QWidget;
class SearchHistory;

// The search bar: the text box with the history of the texts searched ("search.txt" beside
// the program), "Find text", and the search as the user types. It fills the window's search
// toolbar, owns "Find", "Find text" and the toolbar's own switch, and searches through the
// window's search; the window lists the result when it says searched.
class SearchBar : public QObject
{
    Q_OBJECT
public:
    // Typing in the box searches once the typing pauses this long; a keystroke in the pause
    // starts it again, so no keystroke waits for a search of the text before it.
    static constexpr int kTypingPauseMs = 250;

    SearchBar(QToolBar* bar, BookmarkSearch& search, const CommandActions& commands, QWidget* window);
    ~SearchBar() override;

    QComboBox* cbSearchText;
    const SearchHistory& History() const { return *fHistory; }
    // "search.txt" beside the program.
    static QString HistoryFileName();

    // Searches the box's text into the Search result folder.
    void FindText();
    // The last text search again, when there was one: new bookmarks may match it.
    void RepeatLastSearch();
    // The switch of the bar follows the bar, also when the settings or the toolbar's own
    // menu show or hide it.
    void UpdateActions();

Q_SIGNALS:
    // A search filled the Search result folder.
    void searched();

private:
    // "Find text" and Enter in the box: the text joins the history, then the search.
    void searchTyped();
    void textEdited(const QString& text);
    void saveHistory();
    // Fills the box's drop-down list from the history, keeping the text typed.
    void showHistory();

    QToolBar* fBar;
    BookmarkSearch& fSearch;
    const CommandActions& fCommands;
    QWidget* fWindow;
    std::unique_ptr<SearchHistory> fHistory;
    QTimer* fTypingPause;
};
