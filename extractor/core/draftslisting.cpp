/*
 * Reads the drafts index that drafts_index_path picks in a drafts root. It walks the top object's
 * all_draft_store array in order and turns each element into one IndexedDraft. A structural fault
 * is raised with the JSON location where it was found.
 */
#include "draftslisting.h"

#include "draftsindex.h"
#include "jsonfile.h"

namespace {

// The last part of a folder path, whichever separators the editor wrote.
QString folderName(const QString &folder)
{
    QString path = folder;
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // With no separator both searches give -1, so mid(0) keeps the whole text; "C:\drafts\Trip\"
    // first loses its trailing backslash and then gives "Trip".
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
    // A value stored as an integer is kept only above zero. One stored as a fraction, like 1.7e15,
    // is truncated, and the 9e18 bound keeps the cast within qint64.
    if (value.get(whole) == simdjson::SUCCESS)
        return whole > 0 ? std::optional<qint64>(whole) : std::nullopt;
    if (value.get(fraction) == simdjson::SUCCESS && fraction > 0 && fraction < 9e18)
        return qint64(fraction);
    return std::nullopt;
}

} // namespace

DraftsIndex read_drafts_index(const QString &root)
{
    DraftsIndex index;
    index.path = drafts_index_path(root);
    const JsonFile file(index.path, QStringLiteral("草稿索引文件"));
    simdjson::dom::parser parser;
    const simdjson::dom::object top = file.object(file.load(parser), QStringLiteral("顶层"));
    const QString storeWhere = QStringLiteral("all_draft_store");
    const simdjson::dom::array drafts = file.array(file.member(top, "all_draft_store", storeWhere), storeWhere);

    index.drafts.reserve(drafts.size());
    for (const simdjson::dom::element element : drafts) {
        const size_t i = index.drafts.size();
        // The location is handed over as a callable rather than a finished string, e.g.
        // "all_draft_store[3].draft_fold_path" for the fourth element.
        const auto where = [i](const char *member) {
            return [i, member] { return QStringLiteral("all_draft_store[%1]%2").arg(i).arg(QLatin1String(member)); };
        };
        const simdjson::dom::object draft = file.object(element, where(""));
        IndexedDraft listed;
        listed.folder = utf8ToQString(
            file.string(file.member(draft, "draft_fold_path", where(".draft_fold_path")), where(".draft_fold_path")));
        simdjson::dom::element name;
        // A missing, null or empty draft_name leaves the name to the folder's last part.
        if (draft.at_key("draft_name").get(name) == simdjson::SUCCESS && !name.is_null())
            listed.name = utf8ToQString(file.string(name, where(".draft_name")));
        if (listed.name.isEmpty())
            listed.name = folderName(listed.folder);
        listed.modified = modifiedTime(draft);
        index.drafts.push_back(std::move(listed));
    }
    return index;
}
