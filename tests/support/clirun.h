#pragma once

// Runs the real vellora-cli as users and scripts do, for the tests that define VELLORA_CLI_PATH.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct CliRun
{
    int exitCode = -1; // -1: it crashed or hung
    // The streams with single line feeds on every platform, so that one expected text serves all:
    // on Windows the program ends its lines with CR LF, given back here as line feeds. The bytes
    // themselves are checked once, in tst_windowsbehaviour.
    QByteArray out;
    QByteArray err;
};

// Waits for a started vellora-cli and gathers what it did.
inline CliRun finishedCli(QProcess &process)
{
    CliRun run;
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit) {
        // Whether it never started, crashed or hung, for whoever reads a failed run's log.
        qWarning("vellora-cli did not end normally: %s (error %d, exit status %d)",
                 qPrintable(process.errorString()), int(process.error()), int(process.exitStatus()));
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
#ifdef Q_OS_WIN
    run.out.replace("\r\n", "\n");
    run.err.replace("\r\n", "\n");
#endif
    return run;
}

inline CliRun runCli(const QStringList &arguments, const QString &workingFolder,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELLORA_CLI_PATH), arguments);
    return finishedCli(process);
}

#ifdef Q_OS_WIN
// Runs vellora-cli with `typed` after its name on the command line, as at a prompt: the program
// splits it into arguments as every Windows program does, quirks included.
inline CliRun runCliTyped(const QString &typed, const QString &workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setNativeArguments(typed);
    process.start(QStringLiteral(VELLORA_CLI_PATH), QStringList());
    return finishedCli(process);
}
#endif
