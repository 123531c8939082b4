/*
 * Implements --list. It loads the drafts index from the root that drafts_root resolves, formats
 * one tab-separated line per draft, and writes all lines to standard output in one write. An empty
 * index is only reported on standard error, and the exit status stays 0.
 */
#include "draftlist.h"

#include "console.h"
#include "draftsroot.h"

#include "draftsindex.h"
#include "extractionerror.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// The index stores microseconds since the epoch; dividing by 1000 gives Qt's milliseconds, e.g.
// 1500000 microseconds become 1500 ms. A missing or invalid time prints the word for "unknown".
QString localTime(const std::optional<qint64> &microseconds)
{
    const QDateTime time
        = microseconds ? QDateTime::fromMSecsSinceEpoch(*microseconds / 1000, Qt::LocalTime) : QDateTime();
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("未知");
}

QString listLine(const IndexedDraft &draft)
{
    // Name and folder go through tab_field, so tabs or line breaks in them cannot shift the
    // columns; the formatted time never contains either.
    QString line = tab_field(draft.name) + QLatin1Char('\t') + tab_field(QDir::toNativeSeparators(draft.folder))
        + QLatin1Char('\t') + localTime(draft.modified);
    // Relative folders are taken from the working folder, as the export takes them.
    if (!QFileInfo::exists(draft.folder))
        line += QStringLiteral("\t（文件夹不存在）");
    return line;
}

} // namespace

int run_draft_list(const QString &root, std::optional<Editor> editor)
{
    const DraftsIndex index = load_drafts_index(drafts_root(root, editor));
    if (index.drafts.empty()) {
        write_stderr_line(QStringLiteral("vellora-cli：剪映草稿索引“%1”中还没有草稿")
                              .arg(QDir::toNativeSeparators(index.path)));
        return 0;
    }
    QString lines;
    for (const IndexedDraft &draft : index.drafts)
        lines += listLine(draft) + QLatin1Char('\n');
    // A short write, e.g. into a closed pipe, becomes an ExtractionError, which main reports as
    // exit status 1.
    if (!write_stdout(lines.toUtf8()))
        throw ExtractionError(QStringLiteral("无法写出标准输出"));
    return 0;
}
