#include "console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The console behind `stream`, or none when the stream goes to a file or a pipe.
HANDLE consoleOf(FILE *stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// A console takes UTF-16 whatever its code page. Switching the code page to UTF-8 instead would
// outlast the program: the next program in the same window that prints in the user's code page
// (GBK on Chinese Windows) would show mojibake.
bool writeConsole(HANDLE console, const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // Older consoles refuse very large writes; a chunk never ends between the halves of a pair.
    constexpr int kChunk = 8192;
    for (int start = 0; start < text.size();) {
        int length = qMin(kChunk, text.size() - start);
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
            --length;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.utf16() + start, DWORD(length), &written, nullptr) || written == 0)
            return false;
        start += int(written);
    }
    return true;
}
#endif

bool writeStream(FILE *stream, const QByteArray &utf8)
{
#ifdef Q_OS_WIN
    if (const HANDLE console = consoleOf(stream)) {
        std::fflush(stream);
        return writeConsole(console, utf8);
    }
    // Output redirected to a file ends its lines as our files do on Windows, so that Notepad
    // shows it and it compares equal to 字幕.srt. The streams stay binary and the carriage returns
    // are added here, by the files' rule, so that what reaches the file is exactly these bytes.
    QByteArray bytes = utf8;
    bytes.replace("\n", "\r\n");
#else
    const QByteArray &bytes = utf8;
#endif
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    return std::fflush(stream) == 0 && written == size_t(bytes.size());
}

} // namespace

void prepare_console()
{
#ifdef Q_OS_WIN
    // Redirected output gets the UTF-8 bytes as we write them, line ends included.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

bool write_stdout(const QByteArray &utf8)
{
    return writeStream(stdout, utf8);
}

void write_stderr_line(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes += '\n';
    writeStream(stderr, bytes);
}

bool stderr_is_terminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

QString tab_field(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}
