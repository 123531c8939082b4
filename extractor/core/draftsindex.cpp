/*
 * Finds the editor's drafts index in its root folder, parses the index's all_draft_store array
 * into IndexedDraft records, and yields the first draft's folder. drafts_index_path checks the
 * root and joins it with the first entry whose name contains ".json"; read_drafts_index turns each
 * array element into a record, keeping a damaged element's error in its `problem` instead of
 * failing the whole read. load_drafts_index then refuses the index if any record has a problem,
 * while first_draft_folder looks only at the front record.
 */
#include "draftsindex.h"

#include "extractionerror.h"
#include "json/jsondocument.h"
#include "jsontext.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString &indexKind()
{
    // Built once on first use and shared by the document's kind and every message that names the
    // index.
    static const QString kind = QStringLiteral("草稿索引文件");
    return kind;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool endsWithSeparator(const QString &path)
{
#ifdef Q_OS_WIN
    // On Windows either slash already ends the path, so no '/' is added after a trailing
    // backslash; elsewhere only '/' counts.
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

// The last part of a folder path, whichever separators the editor wrote.
QString folderName(const QString &folder)
{
    QString path = folder;
    // Trailing separators go first, so "C:/drafts/a/" becomes "C:/drafts/a", the last '/' is at 9
    // and mid(10) gives "a"; with no separator both searches give -1 and the whole path is
    // returned.
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

// A moment the index does not give, or gives as zero, is unknown rather than 1970.
std::optional<qint64> modifiedTime(simdjson::dom::object draft)
{
    simdjson::dom::element value;
    if (draft.at_key("tm_draft_modified").get(value) != simdjson::SUCCESS)
        return std::nullopt;
    int64_t whole = 0;
    double fraction = 0;
    // An integer is taken first; zero or a negative value is unknown.
    if (value.get(whole) == simdjson::SUCCESS)
        return whole > 0 ? std::optional<qint64>(whole) : std::nullopt;
    // The bound keeps the conversion inside qint64's range; any fraction of a second is dropped.
    if (value.get(fraction) == simdjson::SUCCESS && fraction > 0 && fraction < 9e18)
        return qint64(fraction);
    return std::nullopt;
}

IndexedDraft readEntry(const JsonDocument &index, simdjson::dom::element element, const JsonPlace &place)
{
    IndexedDraft listed;
    // One damaged entry is recorded in `problem` so the rest of the index is still listed.
    try {
        const simdjson::dom::object draft = index.object(element, place);
        listed.folder = utf8ToQString(index.stringAt(draft, place.member("draft_fold_path")));
        std::string_view name;
        if (draft.at_key("draft_name").get(name) == simdjson::SUCCESS)
            listed.name = utf8ToQString(name);
        listed.modified = modifiedTime(draft);
    } catch (const ExtractionError &error) {
        listed.problem = error.message();
    }
    // A missing or empty draft_name falls back to the folder's last part; if the entry failed
    // before its folder was read, both stay empty.
    if (listed.name.isEmpty())
        listed.name = folderName(listed.folder);
    return listed;
}

} // namespace

QString drafts_index_path(const QString &js_root_path)
{
    const QFileInfo root(js_root_path);
    // An empty path is refused with the same message as a missing one.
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
    // With root "drafts/" and index "index.json" this gives "drafts/index.json"; with "drafts" the
    // '/' is added.
    return endsWithSeparator(js_root_path) ? js_root_path + indexName : js_root_path + QLatin1Char('/') + indexName;
}

DraftsIndex read_drafts_index(const JsonText &text)
{
    const JsonDocument index(text, JsonKind{indexKind(), QString(), QString()});
    // Places start at the root member so each entry's errors name all_draft_store[i].
    const JsonPlace storePlace = JsonPlace().member("all_draft_store");
    const simdjson::dom::array drafts = index.arrayAt(index.object(index.root(), JsonPlace()), storePlace);

    DraftsIndex result;
    result.path = text.path();
    result.drafts.reserve(drafts.size());
    for (const simdjson::dom::element element : drafts)
        result.drafts.push_back(readEntry(index, element, storePlace.element(result.drafts.size())));
    return result;
}

DraftsIndex load_drafts_index(const QString &root)
{
    const QString path = drafts_index_path(root);
    DraftsIndex index = read_drafts_index(JsonText::read(path, indexKind()));
    // Any broken entry stops the whole load, not only the front one.
    for (const IndexedDraft &draft : index.drafts) {
        if (!draft.problem.isEmpty())
            throw ExtractionError(draft.problem);
    }
    return index;
}

QString first_draft_folder(const DraftsIndex &index)
{
    if (index.drafts.empty()) {
        throw ExtractionError(QStringLiteral("%1“%2”中的 all_draft_store 是空的，剪映中还没有草稿")
                                  .arg(indexKind(), shown(index.path)));
    }
    const IndexedDraft &first = index.drafts.front();
    // Only the front record is checked; broken later entries do not stop this.
    if (!first.problem.isEmpty())
        throw ExtractionError(first.problem);
    return first.folder;
}

QString draft_folder_from_index(const QString &js_root_path)
{
    const QString path = drafts_index_path(js_root_path);
    // The index is read and parsed again on each call.
    return first_draft_folder(read_drafts_index(JsonText::read(path, indexKind())));
}
