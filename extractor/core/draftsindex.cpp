#include "draftsindex.h"

#include "extractionerror.h"
#include "jsonfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool endsWithSeparator(const QString &path)
{
#ifdef Q_OS_WIN
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
#else
    return path.endsWith(QLatin1Char('/'));
#endif
}

// The index is whatever the editor left there first: the listing is taken unsorted, hidden
// entries included, and the name test is a case-sensitive "contains", not "ends with".
QString firstIndexName(const QString &root)
{
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.contains(QLatin1String(".json")))
            return name;
    }
    return QString();
}

} // namespace

QString drafts_index_path(const QString &js_root_path)
{
    const QFileInfo root(js_root_path);
    if (js_root_path.isEmpty() || !root.exists())
        throw ExtractionError(QStringLiteral("未找到剪映草稿目录“%1”").arg(shown(js_root_path)));
    if (!root.isDir())
        throw ExtractionError(QStringLiteral("剪映草稿目录“%1”不是文件夹").arg(shown(js_root_path)));
    if (!root.isReadable())
        throw ExtractionError(QStringLiteral("无法读取剪映草稿目录“%1”：没有权限").arg(shown(js_root_path)));

    const QString indexName = firstIndexName(js_root_path);
    if (indexName.isEmpty()) {
        throw ExtractionError(
            QStringLiteral("剪映草稿目录“%1”中没有草稿索引文件（名称含“.json”的文件）").arg(shown(js_root_path)));
    }
    return endsWithSeparator(js_root_path) ? js_root_path + indexName : js_root_path + QLatin1Char('/') + indexName;
}

QString draft_folder_from_index(const QString &js_root_path)
{
    const JsonFile file(drafts_index_path(js_root_path), QStringLiteral("草稿索引文件"));
    simdjson::dom::parser parser;
    const simdjson::dom::object index = file.object(file.load(parser), QStringLiteral("顶层"));
    const QString storeWhere = QStringLiteral("all_draft_store");
    const simdjson::dom::array drafts = file.array(file.member(index, "all_draft_store", storeWhere), storeWhere);
    if (drafts.size() == 0)
        file.fail(storeWhere, QStringLiteral("是空的，剪映中还没有草稿"));
    const QString firstWhere = QStringLiteral("all_draft_store[0]");
    const QString pathWhere = QStringLiteral("all_draft_store[0].draft_fold_path");
    const simdjson::dom::object first = file.object(drafts.at(0).value(), firstWhere);
    return utf8ToQString(file.string(file.member(first, "draft_fold_path", pathWhere), pathWhere));
}
