#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/DialogTranslations.h"
#include "settings/LanguageFile.h"
#include "settings/MainWindowTranslations.h"
#include "settings/FormTranslations.h"

#include <QAction>
#include <QSet>
#include <QStandardItemModel>
#include <QStringEncoder>

#include <memory>

namespace ui {

// Stand-ins for the forms: only their form names and properties matter here.
class MainWindow : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfMain")
    Q_PROPERTY(QString windowTitle MEMBER fTitle)
public:
    // With MEMBER the property system reads and writes this field directly, so a title set by name
    // through the meta-object can be checked here without a setter.
    QString fTitle;
};

class StatisticsWindow : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfStatisticInfo")
    Q_PROPERTY(QString windowTitle MEMBER fTitle)
public:
    QString fTitle;
};

class PleaseWaitWindow : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfPleaseWait")
    Q_PROPERTY(QString windowTitle MEMBER fTitle)
public:
    // A start value no list contains, so a form that was left alone can be told from one whose
    // title was set.
    QString fTitle = "unchanged";
};

class Label : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER fText)
public:
    QString fText;
};

class GroupBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER fTitle)
public:
    QString fTitle;
};

} // namespace ui

namespace {

// A missing control gives "<missing>" instead of an empty string, because an empty text is a valid
// result that some tests expect.
QString textOf(QObject* form, const char* name, const char* property = "text")
{
    QObject* o = form->findChild<QObject*>(QString::fromLatin1(name));
    return o ? o->property(property).toString() : QStringLiteral("<missing>");
}

QString headerOf(QObject* form, const char* name, int column)
{
    auto* model = form->findChild<QStandardItemModel*>(QString::fromLatin1(name));
    return model ? model->headerData(column, Qt::Horizontal).toString() : QStringLiteral("<missing>");
}

// A main window with one object for every control its list names: actions for captions
// and hints, a label for each "lb" control, models for the two headers.
std::unique_ptr<ui::MainWindow> makeMainWindow()
{
    auto form = std::make_unique<ui::MainWindow>();
    QSet<QString> made;
    for (const Translation& t : MainWindowTranslations()) {
        const QString name = QString::fromLatin1(t.Object);
        // A control can have several entries, such as a caption and a hint, but gets one object.
        // Entries with an empty object name refer to no child, so nothing is made for them.
        if (made.contains(name) || name.isEmpty())
            continue;
        made.insert(name);
        QObject* o = nullptr;
        // A QStandardItemModel keeps header texts only for columns it has, so elBookmarks is made
        // with nine and the other header with one.
        if (t.Target == TextTarget::Column)
            o = new QStandardItemModel(0, name == "elBookmarks" ? 9 : 1, form.get());
        else if (name.startsWith("lb"))
            o = new ui::Label;
        else if (name.startsWith("mn"))
            o = new ui::GroupBox; // something with a title, as a menu has
        else
            o = new QAction(form.get());
        o->setParent(form.get());
        o->setObjectName(name);
    }
    return form;
}

std::unique_ptr<ui::StatisticsWindow> makeStatisticsWindow()
{
    auto form = std::make_unique<ui::StatisticsWindow>();
    for (const Translation& t : StatisticInfoTranslations()) {
        // findChild serves as the check for repeats here, which works because each object is named
        // and given its parent before the next entry is looked at.
        if (QString(t.Object).isEmpty() || form->findChild<QObject*>(t.Object))
            continue;
        // The cast gives both branches a common type; a Label pointer and a QAction pointer don't
        // convert to each other.
        QObject* o = QString(t.Object).startsWith("lb") ? static_cast<QObject*>(new ui::Label)
                                                        : new QAction(form.get());
        o->setParent(form.get());
        o->setObjectName(t.Object);
    }
    return form;
}

class LanguageTest : public TempProgramDirectory
{
protected:
    // The language object goes first, while the program directory with Pinvault.ini is still
    // there. Resetting the pointer keeps the next test from deleting the same object again.
    void TearDown() override
    {
        delete oLanguage;
        oLanguage = nullptr;
        TempProgramDirectory::TearDown();
    }

    void writeLanguage(const QString& fileName, const QByteArray& bytes)
    {
        writeFile("language/" + fileName, bytes);
    }

    // The name goes into Pinvault.ini first because a new LanguageFile takes its language from
    // there. Tests that switch a living object call SetLanguage instead.
    void useLanguage(const QString& name)
    {
        IniFile(path("Pinvault.ini")).WriteString("PROGRAM", "Language", name);
        delete oLanguage;
        oLanguage = new LanguageFile;
    }
};

// The wrong "Name" in [Other] comes first to catch a lookup that ignores sections. "open..." and
// "CHANGE" differ from the list keys in letter case, and "Link" is present but empty. All letters
// must stay within Latin-1, or the Windows-1252 variant would lose them.
const QString kGerman = QStringLiteral("[Other]\r\nName=Falsch\r\n"
                                       "[Deutsch]\r\n"
                                       "Name=N\u00e4me\r\n"
                                       "open...=\u00d6ffnen\r\n"
                                       "Search in folder=Im Ordner suchen\r\n"
                                       "Statistics=Statistik\r\n"
                                       "CHANGE=\u00c4ndern\r\n"
                                       "Link=\r\n"
                                       "Options=Optionen\r\n"
                                       "Browser not found!=Kein Browser gefunden!\r\n"
                                       "Categories=Kategorien\r\n");

enum class Encoding
{
    Utf16WithBom,
    Utf8WithBom,
    Utf8,
    // Without a mark this differs from UTF-8 only by its bytes: "Näme" holds a single E4 followed
    // by "m", which is not valid UTF-8.
    Windows1252
};

QByteArray encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16WithBom: {
        // Without the WriteBom flag the encoder adds no mark, so the one put in front below is the
        // only one.
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(utf16(text));
    }
    case Encoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Windows1252:
        return text.toLatin1(); // the letters used here are the same in both
    }
    return {};
}

class LanguageFileEncoding : public LanguageTest, public ::testing::WithParamInterface<Encoding>
{
};

TEST_P(LanguageFileEncoding, FileRelabelsTheMainWindowWithSuffixesAfterTheLookup)
{
    writeLanguage("Deutsch.lng", encode(kGerman, GetParam()));
    useLanguage("Deutsch");
    // Asserted because otherwise the checks below would fail one by one on English texts and hide
    // the real cause.
    ASSERT_TRUE(oLanguage->HasLanguageFile());

    auto form = makeMainWindow();
    // The list holds the controls that were not found; it is empty because makeMainWindow makes
    // one for every name.
    EXPECT_EQ(ChangeLanguage(form.get()), QStringList());
    // One translation of "Name" in three places, the colon only on the label.
    EXPECT_EQ(headerOf(form.get(), "elBookmarks", 0), QStringLiteral("N\u00e4me"));
    EXPECT_EQ(textOf(form.get(), "aNameToClipboard"), QStringLiteral("N\u00e4me"));
    EXPECT_EQ(textOf(form.get(), "lbName"), QStringLiteral("N\u00e4me:"));
    // A key that differs only in letter case matches.
    EXPECT_EQ(textOf(form.get(), "aOpen"), QStringLiteral("\u00d6ffnen"));
    // The suffix isn't part of the key: "Change" is looked up, matches CHANGE, and "..." is added
    // to the translation. In "open..." above the dots belong to the key itself, so they vanish
    // with it.
    EXPECT_EQ(textOf(form.get(), "pmiFfInstChBook"), QStringLiteral("\u00c4ndern..."));
    EXPECT_EQ(textOf(form.get(), "aSearchPortableBrowsers"), "Im Ordner suchen...");
    EXPECT_EQ(textOf(form.get(), "aInfoStatistic"), "Statistik...");
    EXPECT_EQ(textOf(form.get(), "actOptions"), "Optionen");
    // A present key with an empty value gives an empty text.
    EXPECT_EQ(textOf(form.get(), "aLinkToClipboard"), "");
    // The suffix is added even to an empty translation, which leaves just the colon.
    EXPECT_EQ(textOf(form.get(), "lbLink"), ":");
    // Missing keys keep the English text, and the hint is a separate property.
    EXPECT_EQ(textOf(form.get(), "aCopy"), "Copy");
    EXPECT_EQ(textOf(form.get(), "aOpen", "toolTip"), "Open an existing Pinvault file");
    EXPECT_EQ(headerOf(form.get(), "vPVCategory", 0), "Kategorien");
    EXPECT_EQ(Localized("Browser not found!"), "Kein Browser gefunden!");
    // Without the "!" the key isn't in the file, so the text passed in comes back unchanged.
    EXPECT_EQ(Localized("Browser not found"), "Browser not found");
}

INSTANTIATE_TEST_SUITE_P(Encodings, LanguageFileEncoding,
                         ::testing::Values(Encoding::Utf16WithBom, Encoding::Utf8WithBom, Encoding::Utf8,
                                           Encoding::Windows1252));

TEST_F(LanguageTest, EnglishIsBuiltInAndTheListsSetItsTexts)
{
    useLanguage("English");
    EXPECT_FALSE(oLanguage->HasLanguageFile());
    auto form = makeMainWindow();
    EXPECT_EQ(ChangeLanguage(form.get()), QStringList());
    for (const Translation& t : MainWindowTranslations()) {
        // In English the key is itself the text, so key plus suffix is the expected value.
        // Captions aren't compared in the loop, as they sit in "text" or "title" depending on the
        // object; three are checked by name after it.
        const QString expected = QString(t.Key) + t.Suffix;
        if (t.Target == TextTarget::Column) {
            EXPECT_EQ(headerOf(form.get(), t.Object, t.Index), expected);
        } else if (t.Target == TextTarget::Hint) {
            EXPECT_EQ(textOf(form.get(), t.Object, "toolTip"), expected);
        }
    }
    EXPECT_EQ(textOf(form.get(), "mnFile", "title"), "File");
    EXPECT_EQ(textOf(form.get(), "aRunFavorite"), "Run Favorites");
    EXPECT_EQ(textOf(form.get(), "aSearchPortableBrowsers"), "Search in folder...");
}

TEST_F(LanguageTest, StoredLanguageIsReadAndWrittenBackEvenWithoutItsFile)
{
    writeFile("Pinvault.ini", "[PROGRAM]\r\nSELECTED=\\Bookmarks\\\r\nLanguage=Deutsch\r\n");
    oLanguage = new LanguageFile;
    EXPECT_EQ(oLanguage->name(), "Deutsch");
    // The stored name is kept although no such file exists, and the texts fall back to their
    // English keys.
    EXPECT_FALSE(oLanguage->HasLanguageFile());
    EXPECT_EQ(Localized("Name"), "Name");
    oLanguage->SetLanguage("Klingon");
    delete oLanguage;
    oLanguage = nullptr;
    EXPECT_EQ(IniFile(path("Pinvault.ini")).ReadString("PROGRAM", "Language", ""), "Klingon");
    // Storing the language must leave the other keys of the same section as they were.
    EXPECT_EQ(IniFile(path("Pinvault.ini")).ReadString("PROGRAM", "SELECTED", ""), "\\Bookmarks\\");
}

TEST_F(LanguageTest, WithoutPinvaultIniTheLanguageIsEnglish)
{
    oLanguage = new LanguageFile;
    EXPECT_EQ(oLanguage->name(), "English");
    delete oLanguage;
    oLanguage = nullptr;
    EXPECT_EQ(IniFile(path("Pinvault.ini")).ReadString("PROGRAM", "Language", ""), "English");
}

TEST_F(LanguageTest, FileWhoseSectionIsNamedDifferentlyTranslatesNothing)
{
    // The section must be named like the file without its extension; letter case doesn't matter,
    // as the second version with [deutsch] shows.
    writeLanguage("Deutsch.lng", "[German]\r\nName=Nahme\r\n");
    useLanguage("Deutsch");
    EXPECT_EQ(Localized("Name"), "Name");
    writeLanguage("Deutsch.lng", "[deutsch]\r\nName=Nahme\r\n");
    oLanguage->SetLanguage("Deutsch");
    EXPECT_EQ(Localized("Name"), "Nahme");
}

TEST_F(LanguageTest, TheFileIsReadOnceWhenTheLanguageIsSet)
{
    writeLanguage("Deutsch.lng", "[Deutsch]\r\nName=Nahme\r\n");
    useLanguage("Deutsch");
    writeLanguage("Deutsch.lng", "[Deutsch]\r\nName=Anders\r\n");
    EXPECT_EQ(Localized("Name"), "Nahme");
    // Setting the same name again must still read the file anew, so the call can't be skipped as
    // no change.
    oLanguage->SetLanguage("Deutsch");
    EXPECT_EQ(Localized("Name"), "Anders");
}

TEST_F(LanguageTest, FilesInSubfoldersAreOfferedButNotLoaded)
{
    writeLanguage("Deutsch.lng", "[Deutsch]\r\n");
    writeLanguage("extra/Italiano.lng", "[Italiano]\r\nName=Nome\r\n");
    writeLanguage("Zulu.txt", "[Zulu]\r\n");
    QStringList found;
    FindLanguages(found);
    // The order in which FindLanguages lists files isn't relied on, so the result is sorted before
    // it is compared. AvailableLanguages is compared as it comes, with English in front although
    // it has no file.
    found.sort();
    EXPECT_EQ(found, QStringList({"Deutsch", "Italiano"}));
    EXPECT_EQ(AvailableLanguages(), QStringList({"English", "Deutsch", "Italiano"}));
    useLanguage("Italiano");
    EXPECT_FALSE(oLanguage->HasLanguageFile());
    EXPECT_EQ(Localized("Name"), "Name");
}

TEST_F(LanguageTest, NoLanguageFolderOffersEnglishOnly)
{
    QStringList found;
    FindLanguages(found);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(AvailableLanguages(), QStringList({"English"}));
}

TEST_F(LanguageTest, StoredNameNeverLeadsOutOfTheLanguageFolder)
{
    // The file lies one level above the language folder and has sections for both spellings of the
    // name, so if the path were followed, "Pwned" would show up whichever section was looked for.
    writeFile("Evil.lng", "[../Evil]\r\nName=Pwned\r\n[Evil]\r\nName=Pwned\r\n");
    for (const char* name : {"../Evil", "..\\Evil", "", ".", ".."}) {
        useLanguage(name);
        EXPECT_FALSE(oLanguage->HasLanguageFile()) << name;
        EXPECT_EQ(Localized("Name"), "Name");
        EXPECT_EQ(LanguageFileName(name), "");
    }
    // A plain name gives its path even though no such file was written here; the function doesn't
    // check that it exists.
    EXPECT_EQ(LanguageFileName("Deutsch"), ProgramDirectory + "language/Deutsch.lng");
}

TEST_F(LanguageTest, SwitchingTheLanguageRelabelsOpenFormsAgain)
{
    writeLanguage("Deutsch.lng", encode(kGerman, Encoding::Utf8));
    writeLanguage(
        "Fran\u00e7ais.lng",
        QStringLiteral("[Fran\u00e7ais]\r\nOptions=Param\u00e8tres\r\nStop=Arr\u00eat\r\n").toUtf8());
    useLanguage("Deutsch");
    auto stats = makeStatisticsWindow();
    EXPECT_EQ(ChangeLanguage(stats.get()), QStringList());
    EXPECT_EQ(textOf(stats.get(), "lbOptions"), "Optionen...");
    // The German file has no key for the title, so it gets the English text from the list.
    EXPECT_EQ(stats->fTitle, "Webpage statistics");

    oLanguage->SetLanguage(QStringLiteral("Fran\u00e7ais"));
    ChangeLanguage(stats.get());
    // The label reads "Optionen..." by now, which is no key. Relabelling has to start from the key
    // in the list, not from the text on the control.
    EXPECT_EQ(textOf(stats.get(), "lbOptions"), QStringLiteral("Param\u00e8tres..."));
    EXPECT_EQ(textOf(stats.get(), "aStopCheck"), QStringLiteral("Arr\u00eat"));

    oLanguage->SetLanguage("English");
    ChangeLanguage(stats.get());
    EXPECT_EQ(textOf(stats.get(), "lbOptions"), "Options...");
    EXPECT_EQ(textOf(stats.get(), "lbTotal"), "Total links:");
}

TEST_F(LanguageTest, UnknownFormsAreLeftAloneAndMissingControlsAreReported)
{
    ui::PleaseWaitWindow wait;
    // TfPleaseWait has no list, so nothing is set and nothing is reported as missing.
    EXPECT_EQ(ChangeLanguage(&wait), QStringList());
    EXPECT_EQ(wait.fTitle, "unchanged");

    ui::StatisticsWindow stats;
    auto* label = new ui::Label;
    label->setParent(&stats);
    label->setObjectName("lbTitles");
    const QStringList missing = ChangeLanguage(&stats);
    EXPECT_EQ(label->fText, "Titles:");
    EXPECT_EQ(stats.fTitle, "Webpage statistics");
    EXPECT_TRUE(missing.contains("lbScreenshot"));
    EXPECT_TRUE(missing.contains("aStopCheck"));
    EXPECT_FALSE(missing.contains("lbTitles"));
    // A name is reported once, however many entries the list has for that control.
    EXPECT_EQ(missing.count("aStopCheck"), 1);

    // The class can be named when the window's own class is named otherwise.
    ui::PleaseWaitWindow other;
    // The third argument overrides the FormName in the class info, so this window gets the title
    // of TfAbout.
    ChangeLanguage(&other, {}, "TfAbout");
    EXPECT_EQ(other.fTitle, "About");
}

TEST_F(LanguageTest, HookSetsWhatNoPropertyCan)
{
    writeLanguage("Deutsch.lng", "[Deutsch]\r\nImage manager=Bilder\r\n");
    useLanguage("Deutsch");
    ui::MainWindow form;
    // A plain QObject has neither a text nor a title property, so only the hook can take the text.
    auto* page = new QObject(&form);
    page->setObjectName("TabSheet1");
    auto* tree = new QObject(&form);
    tree->setObjectName("vPVCategory");
    QStringList seen;
    const QStringList missing =
        ChangeLanguage(&form, [&](QObject* target, const Translation& entry, const QString& text) {
            // Returning false leaves the entry to the normal handling; returning true marks it as
            // done, which also keeps the control out of the missing list.
            if (target != page && target != tree)
                return false;
            seen << QStringLiteral("%1/%2=%3").arg(target->objectName()).arg(entry.Index).arg(text);
            return true;
        });
    // The hook gets the finished text: "Image manager" is translated, while "Categories" isn't in
    // the file and stays English. The order is that of the list, not that in which the objects
    // were made.
    EXPECT_EQ(seen, QStringList({"vPVCategory/0=Categories", "TabSheet1/0=Bilder"}));
    EXPECT_FALSE(missing.contains("TabSheet1"));
    EXPECT_TRUE(missing.contains("aOpen"));
}

TEST(TranslationLists, HoldTheDocumentedNumberOfAssignmentsAndTexts)
{
    // The main window has one entry beyond the documented lists: the edit panel's remark
    // that logins and passwords are only obscured without a collection password.
    const std::pair<const char*, size_t> sizes[] = {{"TfMain", 172},
                                                    {"TfOptions", 44},
                                                    {"TfStatisticInfo", 18},
                                                    {"TfEditThumbnail", 5},
                                                    {"TfFindPortableBrowser", 5},
                                                    {"TformPassword", 5},
                                                    {"TfAbout", 2}};
    QSet<QString> keys;
    size_t total = 0;
    for (const auto& [form, size] : sizes) {
        // An entry added to or removed from a list changes three numbers here: its form's size,
        // the total (172+44+18+5+5+5+2 = 251) and, if its key is used nowhere else, the count of
        // distinct keys.
        EXPECT_EQ(formTranslations(form).size(), size) << form;
        total += formTranslations(form).size();
        for (const Translation& t : formTranslations(form)) {
            keys.insert(t.Key);
            const QString suffix = t.Suffix;
            // Other endings have to be part of the key, so that they are translated along with it.
            EXPECT_TRUE(suffix.isEmpty() || suffix == ":" || suffix == "...") << t.Object;
        }
    }
    EXPECT_EQ(AllFormTranslations().size(), 7u);
    EXPECT_EQ(total, 251u);
    EXPECT_EQ(keys.size(), 168);
    // An unknown form name gives an empty list rather than an error, which is what lets
    // ChangeLanguage leave such forms alone.
    EXPECT_TRUE(formTranslations("TfPleaseWait").empty());
    EXPECT_EQ(ProducedTexts().size(), 39u);
}

} // namespace

#include "LanguageTest.moc"
