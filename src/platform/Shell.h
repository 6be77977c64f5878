#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts programs and opens documents the way the desktop does, never through a shell
// and never waiting for what was started. Every start goes through one launcher, which
// tests and the window may replace to record the starts instead of running them.
class Shell
{
public:
    // Starts `program` with `arguments` exactly as given; true when the process started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // Opens a file or a link with the desktop's handler (xdg-open, the target as its one
    // argument). A target that is empty or starts with '-' (it would read as an option) is
    // refused.
    static bool OpenDocument(const QString& target);
    // Starts a program with an argument list. False for an empty program name or when the
    // process could not be started.
    static bool StartProgram(const QString& program, const QStringList& arguments = {});

    // Replaces the launcher (an empty one restores the real one) and returns the previous.
    static Launcher SetLauncher(Launcher launcher);
    // The real launcher: a detached process.
    static bool StartDetached(const QString& program, const QStringList& arguments);

    // Puts a launcher in place for the lifetime of the object.
    class ScopedLauncher
    {
    public:
        explicit ScopedLauncher(Launcher launcher) : fPrevious(SetLauncher(std::move(launcher))) {}
        ~ScopedLauncher() { SetLauncher(std::move(fPrevious)); }
        ScopedLauncher(const ScopedLauncher&) = delete;
        ScopedLauncher& operator=(const ScopedLauncher&) = delete;

    private:
        Launcher fPrevious;
    };

private:
    static bool Launch(const QString& program, const QStringList& arguments);
};
