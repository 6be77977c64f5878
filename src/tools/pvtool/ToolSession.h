#pragma once

// What the commands that open a collection file share: the prompt that answers the
// collection's questions on the command line, a scratch program folder, the collection
// object of the run and the opening of the file.
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "store/PVPB.h"
#include "store/Password.h"

#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

class TVirtualTree;

// The collection's questions and messages on the command line: nobody answers, so every
// question is answered No; errors and notices become lines of the error stream.
class TToolPrompt final : public TUserPrompt
{
public:
    explicit TToolPrompt(QTextStream& err) : fErr(err), fPrevious(SetPrompt(this)) {}
    ~TToolPrompt() override { SetPrompt(fPrevious); }
    TToolPrompt(const TToolPrompt&) = delete;
    TToolPrompt& operator=(const TToolPrompt&) = delete;

    bool Question(const QString&) override { return false; }
    Answer QuestionYesNoCancel(const QString&) override { return Cancel; }
    void ShowMessage(const QString& text) override { say(text); }
    void ShowError(const QString& text) override
    {
        ++Errors;
        say(text);
    }
    QString GetOpenFileName(const QString&, const QString&) override { return QString(); }
    QString GetSaveFileName(const QString&, const QString&) override { return QString(); }

    int Errors = 0;

private:
    void say(const QString& text)
    {
        fErr << "pvtool: " << QString(text).replace(u'\n', u' ') << '\n';
        fErr.flush();
    }

    QTextStream& fErr;
    TUserPrompt* fPrevious;
};

// The collection object writes "Pinvault.ini" and may write backups below the program
// folder; the tool points that at a folder of its own that goes away afterwards, so that
// it leaves nothing behind and changes no program's settings.
class TScratchProgramFolder
{
public:
    TScratchProgramFolder() : fPrevious(ProgramDirectory), fPreviousOptions(ProgramOptions)
    {
        InitProgramFolders(fDir.path());
    }
    ~TScratchProgramFolder()
    {
        if (!fPrevious.isEmpty())
            InitProgramFolders(fPrevious);
        ProgramOptions = fPreviousOptions;
    }
    TScratchProgramFolder(const TScratchProgramFolder&) = delete;
    TScratchProgramFolder& operator=(const TScratchProgramFolder&) = delete;
    bool IsValid() const { return fDir.isValid(); }

private:
    QTemporaryDir fDir;
    QString fPrevious;
    QString fPreviousOptions;
};

// Makes `tree`'s collection the program's one while it lives.
class TToolCollection
{
public:
    explicit TToolCollection(TVirtualTree* tree) : Collection(tree), fPrevious(oPinvault)
    {
        oPinvault = &Collection;
    }
    ~TToolCollection() { oPinvault = fPrevious; }
    TToolCollection(const TToolCollection&) = delete;
    TToolCollection& operator=(const TToolCollection&) = delete;

    TPinvault Collection;

private:
    TPinvault* fPrevious;
};

// The links of a protected file are enciphered with its key while the command runs only.
struct TForgetKey
{
    TForgetKey() = default;
    ~TForgetKey() { EncodeData->Clear(); }
    TForgetKey(const TForgetKey&) = delete;
    TForgetKey& operator=(const TForgetKey&) = delete;
};

// Opens the collection file, or makes it; false when that failed. A protected file
// takes the password of the password file, if one is given; `protectedFile` tells
// whether it was asked for.
bool openTarget(TPinvault& collection, TVirtualTree& tree, const QString& fileName, bool create,
                const QString& passwordFile, bool& protectedFile);
