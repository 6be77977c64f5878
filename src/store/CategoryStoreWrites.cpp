// Live writes of the tree: new rows, edits of one property, moves, copies, the Trash and the
// order of siblings. Loading and whole-tree saves are in CategoryStore.cpp.
#include "store/CategoryStore.h"

#include "common/Globals.h"
#include "common/LinkText.h"
#include "common/UserPrompt.h"
#include "common/ClearName.h"
#include "model/BookmarkList.h"
#include "settings/LanguageFile.h"
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/ExportIndex.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/CollectionConnection.h"
#include "store/Password.h"
#include "store/PasswordBase.h"
#include "store/CollectionLoader.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The longest text a live edit stores in a text column.
constexpr int MaxTextLength = 260;

using FieldValue = CategoryStore::FieldValue;

// The parameters are numbered in the order of the fields and the row id takes the next number: two
// fields give ?1 and ?2 in the SET part and ?3 in the WHERE part. updateRow binds by the same
// count, so the two must change together. An empty list would give an UPDATE without assignments,
// which SQLite refuses.
QString updateSQL(const std::vector<FieldValue>& fields)
{
    QStringList assignments;
    int parameter = 0;
    for (const FieldValue& field : fields)
        assignments << DataColumnName(field.Column) + QStringLiteral(" = ?") + QString::number(++parameter);
    return QStringLiteral("UPDATE ") + DataTableName() + QStringLiteral(" SET ") +
           assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
           DataColumnName(DataColumn::id) + QStringLiteral(" = ?") + QString::number(parameter + 1);
}

// One UPDATE of the row `id`: one statement, so the columns change together or not at all.
void updateRow(SQLiteDatabase& base, qint64 id, const std::vector<FieldValue>& fields)
{
    // The text depends on the columns and their order but not on the values, so edits of the same
    // property ask the cache for the same statement.
    SQLiteCachedStatement q = base.Cached(updateSQL(fields));
    int parameter = 0;
    for (const FieldValue& field : fields) {
        ++parameter;
        // A field holds either a number or a text; the variant decides the bind call, so the
        // caller must already have turned Booleans, colours and dates into their stored number.
        if (const auto* number = std::get_if<qint64>(&field.Value))
            q->BindInt64(parameter, *number);
        else
            q->BindText(parameter, std::get<QString>(field.Value));
    }
    // After the loop parameter equals the number of fields, so the id goes into the one
    // placeholder left, that of the WHERE clause.
    q->BindInt64(parameter + 1, id);
    q->Execute();
}

// The order of this list is a contract with InsertRow, which binds by number from 1 (name) to 21
// (password). A column added or moved here needs the same change there, or values land in the
// wrong columns. The position column is left out, which is why callers set the stored position of
// a new record to -1.
const QString& insertNodeSQL()
{
    static const QString sql = InsertDataRowSQL({DataColumn::name,
                                                 DataColumn::folder,
                                                 DataColumn::link,
                                                 DataColumn::parent,
                                                 DataColumn::comment,
                                                 DataColumn::tag,
                                                 DataColumn::dateadded,
                                                 DataColumn::datemodified,
                                                 DataColumn::imageindex,
                                                 DataColumn::hits,
                                                 DataColumn::checkcode,
                                                 DataColumn::datecheck,
                                                 DataColumn::lastvisit,
                                                 DataColumn::bold,
                                                 DataColumn::color,
                                                 DataColumn::favorite,
                                                 DataColumn::portablebrowser,
                                                 DataColumn::folderpass,
                                                 DataColumn::deleted,
                                                 DataColumn::login,
                                                 DataColumn::password});
    return sql;
}

// The row id of the row just inserted, as a record keeps it.
qint32 insertedId(SQLiteDatabase& base)
{
    // SQLite row ids have 64 bits, but a record keeps 32. An id of 2147483648 would turn into
    // another number when narrowed and later edits would go to the wrong row, so it is refused
    // with an exception, which makes a surrounding transaction roll the insert back.
    const qint64 id = base.LastInsertRowID();
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw SQLiteException(QStringLiteral("The row id %1 cannot be kept by a record").arg(id),
                               SQLITE_FULL);
    return qint32(id);
}

// Every node below `node` in tree order.
template <typename F> void forEachDescendant(CategoryTree* tree, TreeNode* node, F f)
{
    // The walk is in preorder and ends at the first node after the subtree, or at null when the
    // subtree is the last one in the tree. That end is fetched before the loop, so f may change
    // records but must not move or free nodes.
    TreeNode* end = tree->GetNextNoChild(node);
    for (TreeNode* n = tree->GetNext(node); n && n != end; n = tree->GetNext(n))
        f(n);
}

} // namespace

// ---- Inserting new nodes ----

qint64 CategoryStore::InsertRow(SQLiteDatabase& base, const BookmarkRecord& record, qint64 parent,
                                 bool deleted, const QString& key, const SealKeys& seal)
{
    // A folder keeps this string empty, so whatever link its record holds does not reach the file.
    // A bookmark's link is enciphered when there is a key and stored as it is when the key is
    // empty.
    QString link;
    if (!record.Folder())
        link = key.isEmpty() ? record.Link() : Encrypt(record.Link(), key);
    // The numbers follow the column list of insertNodeSQL. The deleted flag comes from the
    // parameter and not from the record, because InsertDataToBase stores the flag of the new place
    // before the record has taken it.
    SQLiteCachedStatement q = base.Cached(insertNodeSQL());
    q->BindText(1, ClearName(record.Name(), QLatin1Char('_')))
        .BindInt64(2, record.Folder() ? 1 : 0)
        .BindText(3, link)
        .BindInt64(4, parent)
        .BindText(5, ClearName(record.Comment(), QLatin1Char('_')))
        .BindText(6, ClearName(record.Tag(), QLatin1Char('_')))
        .BindInt64(7, DateTimeToField(record.DateAdded()))
        .BindInt64(8, DateTimeToField(record.DateModified()))
        .BindInt64(9, record.ImageIndex())
        .BindInt64(10, record.Hits())
        .BindInt64(11, record.CheckCode())
        .BindInt64(12, DateTimeToField(record.DateCheck()))
        .BindInt64(13, DateTimeToField(record.LastVisit()))
        .BindInt64(14, BooleanToField(record.Bold()))
        .BindInt64(15, ColorToField(record.Color()))
        .BindInt64(16, BooleanToField(record.Favorite()))
        .BindInt64(17, BooleanToField(record.PortableBrowser()))
        .BindInt64(18, BooleanToField(record.FolderPass()))
        .BindInt64(19, BooleanToField(deleted))
        // Already enciphered with their field keys; a copy must not lose them.
        .BindText(20, SealField(SecretField::Login, record.Login(), seal))
        .BindText(21, SealField(SecretField::Password, record.Password(), seal))
        .Execute();
    // The id must be read before another insert on this connection replaces it; callers use it as
    // the parent of the rows below.
    return insertedId(base);
}

// Writes everything below the node but not the node itself, whose row must already exist with the
// id parentId. An explicit stack replaces recursion, so deep trees do not use up the call stack.
// It opens no transaction and handles no errors: the caller supplies both, and an open file as
// well.
void CategoryStore::InsertToTable(CategoryTree*, TreeNode* node, qint64 parentId, const QString& key,
                                   const SealKeys& seal)
{
    SQLiteDatabase& base = *Base();
    std::vector<std::pair<TreeNode*, qint64>> stack;
    // The stack hands out the last entry first, so children go in reversed: A, B, C are pushed as
    // C, B, A and get their rows in the order A, B, C.
    PushChildrenReversed(stack, node, parentId);
    while (!stack.empty()) {
        const auto [child, parent] = stack.back();
        stack.pop_back();
        BookmarkRecord* record = NodeRecord(child);
        if (!record)
            continue; // never written, nor anything below it
        // The row comes before the children are pushed, since its new id is their parent value.
        // Each descendant is stored with its own deleted flag, unlike the top node in
        // InsertDataToBase.
        const qint64 id = InsertRow(base, *record, parent, record->Deleted(), key, seal);
        record->SetIDIndex(qint32(id));
        record->SetStoredPosition(-1); // a new row has no position
        PushChildrenReversed(stack, child, id);
    }
}

// Answers true without writing when no file is open, the node or its parent has no record, or the
// parent is not a place the file stores. Otherwise the node's row and those of its subtree are
// written in one transaction.
bool CategoryStore::InsertDataToBase(CategoryTree* tree, TreeNode* node)
{
    SQLiteDatabase* base = Base();
    BookmarkRecord* record = NodeRecord(node);
    TreeNode* parent = node ? node->Parent : nullptr;
    if (!base || !record || !NodeRecord(parent) || !IsStoredPlace(parent))
        return true;
    // The node takes the Trash state of its new place, as a moved node does; below the
    // top, flags stay as they are.
    const bool deleted = NodeRecord(parent)->Deleted();
    // InsertToTable overwrites the row ids while it runs. The old ones are kept for the whole
    // subtree so that a failure halfway does not leave records pointing at rows that were rolled
    // back.
    std::vector<std::pair<BookmarkRecord*, qint32>> oldIds{{record, record->IDIndex()}};
    forEachDescendant(tree, node, [&](TreeNode* n) {
        if (BookmarkRecord* r = NodeRecord(n))
            oldIds.emplace_back(r, r->IDIndex());
    });
    try {
        const QString key = fPassword.Password();
        const SealKeys& seal = fPassword.FieldSeal();
        // Declared inside the try block, so an exception destroys it, and thereby rolls back the
        // rows, before the handler restores the ids and shows the error.
        SQLiteTransaction unit(*base, SQLiteTransaction::tpRollbackOnFailure);
        const qint64 id = InsertRow(*base, *record, RowParent(parent), deleted, key, seal);
        record->SetIDIndex(qint32(id));
        record->SetStoredPosition(-1); // a new row has no position
        InsertToTable(tree, node, id, key, seal);
        unit.Commit();
    } catch (const std::exception& e) {
        // Records that had not been reached yet simply get the id they still have.
        for (const auto& [r, id] : oldIds)
            r->SetIDIndex(id);
        ReportWriteError(e);
        return false;
    }
    // The record takes the flag after the commit, so a failed insert leaves it as it was.
    record->SetDeleted(deleted);
    return true;
}

// ---- Editing one property ----

namespace {

using EditValue = CategoryStore::EditValue;
using StoredValue = decltype(FieldValue::Value);

// The alternatives of EditValue, in its order: which Edit...OfBookmark a property takes.
enum EditKind : std::size_t
{
    // These values are compared with value.index() of an EditValue: QString is 0, bool 1, qint64 2
    // and DateTime 3. Reordering the variant or this list alone would still compile, but edits
    // would be refused or matched with the wrong kind.
    ekText,
    ekBoolean,
    ekInteger,
    ekDateTime
};

StoredValue textField(const EditValue& value, const PasswordState&)
{
    return std::get<QString>(value);
}

// Only the row gets the enciphered link; the table pairs this function with SetLink, which gives
// the record the plain one. Without a key both hold the same text.
StoredValue linkField(const EditValue& value, const PasswordState& password)
{
    const QString& link = std::get<QString>(value);
    const QString key = password.Password();
    return key.isEmpty() ? link : Encrypt(link, key);
}

// The text arriving here has already gone through EncodeLogin or EncodePasswordField in
// EditStringOfBookmark. The file's seal is applied on top for the row, while the record keeps the
// text without that seal.
template <SecretField Field> StoredValue secretField(const EditValue& value, const PasswordState& password)
{
    return SealField(Field, std::get<QString>(value), password.FieldSeal());
}

StoredValue booleanField(const EditValue& value, const PasswordState&)
{
    return BooleanToField(std::get<bool>(value));
}

// The cast to quint32 is the one setNumber applies for the record, so row and record agree on the
// colour before it is turned into its stored form.
StoredValue colorField(const EditValue& value, const PasswordState&)
{
    return ColorToField(quint32(std::get<qint64>(value)));
}

// A visit count beyond the record's range is kept as the largest (or smallest) it holds.
qint32 visitCount(const EditValue& value)
{
    // 3000000000 becomes 2147483647 here, where a plain cast would wrap to a negative count.
    // hitsField and setHits both go through this function, so the file and the record get the same
    // number.
    return qint32(std::clamp<qint64>(std::get<qint64>(value), std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

StoredValue hitsField(const EditValue& value, const PasswordState&)
{
    return visitCount(value);
}

void setHits(BookmarkRecord& record, const EditValue& value)
{
    record.SetHits(visitCount(value));
}

// Narrows to the record's type before widening again for the row, so the row holds what the record
// will hold: with qint16, 70000 becomes 4464 in both. The type given here must match the one given
// to setNumber in the same table entry.
template <typename T> StoredValue numberField(const EditValue& value, const PasswordState&)
{
    return qint64(T(std::get<qint64>(value)));
}

StoredValue dateField(const EditValue& value, const PasswordState&)
{
    return DateTimeToField(std::get<DateTime>(value));
}

// The setter is a template argument, so each use is an ordinary function whose address fits the
// Set pointer of the constant table. std::get throws if the value has another type, which the kind
// check in propertyColumn prevents.
template <typename T, auto Setter> void setAs(BookmarkRecord& record, const EditValue& value)
{
    (record.*Setter)(std::get<T>(value));
}

template <typename T, auto Setter> void setNumber(BookmarkRecord& record, const EditValue& value)
{
    (record.*Setter)(T(std::get<qint64>(value)));
}

// How an editable property is kept: its column, how the value is stored there and taken
// by the record, and the date property an edit of it stamps with its time (bpNil: none).
struct PropertyColumn
{
    BookProperties Property;
    // Must name the alternative that Stored and Set read from the value; propertyColumn relies on
    // it to turn away values of another type.
    EditKind Kind;
    DataColumn Column;
    // Must be a property that has a date entry of its own in the table, since the stamp is looked
    // up and written through that entry.
    BookProperties Stamp;
    // Gets the password state because links, logins and passwords depend on the file's keys; the
    // other converters ignore it.
    StoredValue (*Stored)(const EditValue&, const PasswordState&);
    void (*Set)(BookmarkRecord&, const EditValue&);
};

using BP = BookProperties;
using DC = DataColumn;
using R = BookmarkRecord;

// The lookup stops at the first match, so a property belongs here once. One without an entry
// cannot be edited through EditProperty. Most edits stamp the modification date, but a hit stamps
// the last visit and a check code the check date. The date properties stamp nothing, so setting a
// date does not change another one.
constexpr PropertyColumn PropertyColumns[] = {
    {BP::bpName, ekText, DC::name, BP::bpDateModified, textField, setAs<QString, &R::SetName>},
    {BP::bpComment, ekText, DC::comment, BP::bpDateModified, textField, setAs<QString, &R::SetComment>},
    {BP::bpTag, ekText, DC::tag, BP::bpDateModified, textField, setAs<QString, &R::SetTag>},
    {BP::bpLink, ekText, DC::link, BP::bpDateModified, linkField, setAs<QString, &R::SetLink>},
    {BP::bpLogin, ekText, DC::login, BP::bpDateModified, secretField<SecretField::Login>,
     setAs<QString, &R::SetLogin>},
    {BP::bpPassword, ekText, DC::password, BP::bpDateModified, secretField<SecretField::Password>,
     setAs<QString, &R::SetPassword>},
    {BP::bpBold, ekBoolean, DC::bold, BP::bpDateModified, booleanField, setAs<bool, &R::SetBold>},
    {BP::bpFavorite, ekBoolean, DC::favorite, BP::bpDateModified, booleanField, setAs<bool, &R::SetFavorite>},
    {BP::bpPortableBrowser, ekBoolean, DC::portablebrowser, BP::bpDateModified, booleanField,
     setAs<bool, &R::SetPortableBrowser>},
    {BP::bpFolderPass, ekBoolean, DC::folderpass, BP::bpDateModified, booleanField,
     setAs<bool, &R::SetFolderPass>},
    {BP::bpColor, ekInteger, DC::color, BP::bpDateModified, colorField, setNumber<quint32, &R::SetColor>},
    {BP::bpImageIndex, ekInteger, DC::imageindex, BP::bpDateModified, numberField<qint16>,
     setNumber<qint16, &R::SetImageIndex>},
    {BP::bpHits, ekInteger, DC::hits, BP::bpLastVisit, hitsField, setHits},
    {BP::bpCheckCode, ekInteger, DC::checkcode, BP::bpDateCheck, numberField<qint16>,
     setNumber<qint16, &R::SetCheckCode>},
    {BP::bpLastVisit, ekDateTime, DC::lastvisit, BP::bpNil, dateField, setAs<DateTime, &R::SetLastVisit>},
    {BP::bpDateModified, ekDateTime, DC::datemodified, BP::bpNil, dateField,
     setAs<DateTime, &R::SetDateModified>},
    {BP::bpDateAdded, ekDateTime, DC::dateadded, BP::bpNil, dateField, setAs<DateTime, &R::SetDateAdded>},
    {BP::bpDateCheck, ekDateTime, DC::datecheck, BP::bpNil, dateField, setAs<DateTime, &R::SetDateCheck>},
};

// The entry of `property` when it takes values of `kind`.
const PropertyColumn* propertyColumn(BookProperties property, std::size_t kind)
{
    // The first entry with the property decides: a value of the wrong kind gives null at once.
    // bpNil has no entry and also gives null, which is how EditProperty learns that there is no
    // date to stamp.
    for (const PropertyColumn& entry : PropertyColumns)
        if (entry.Property == property)
            return entry.Kind == kind ? &entry : nullptr;
    return nullptr;
}

} // namespace

// Both the row and the record are served from one table entry, so they cannot end up with
// different columns or conversions. The row is written first, and the record changes once that has
// succeeded.
bool CategoryStore::EditProperty(BookmarkRecord& record, BookProperties property, const EditValue& value,
                                  std::vector<FieldValue> fields)
{
    const PropertyColumn* target = propertyColumn(property, value.index());
    if (!target)
        return false;
    const PropertyColumn* stamp = propertyColumn(target->Stamp, ekDateTime);
    // Read once, so that the row and the record carry exactly the same time.
    const DateTime now = Now();
    // The edited column goes first, the caller's extra fields follow and the stamp comes last. A
    // new link thus writes link, checkcode, datecheck and datemodified in a single UPDATE.
    fields.insert(fields.begin(), FieldValue{target->Column, target->Stored(value, fPassword)});
    if (stamp)
        fields.push_back(FieldValue{stamp->Column, stamp->Stored(now, fPassword)});
    // Records of browser sections have no rows; an edit changes them in memory only.
    const bool collection = record.BrowserID() == 0;
    // A collection record without a row, or with no file open, passes this step as a success and
    // is changed in memory alone.
    if (collection && !WriteRecordRow(record, fields))
        return false;
    target->Set(record, value);
    // A browser section's record takes the new value but no date stamp.
    if (stamp && collection)
        stamp->Set(record, now);
    return true;
}

bool CategoryStore::EditStringOfBookmark(const QString& text, CategoryTree*, BookProperties property,
                                          TreeNode* node)
{
    BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return false;
    // Browser section records also pass through here, unlike in the other Edit methods, which
    // return early for them. Their text is not cut, and they get no check reset or tag event.
    const bool collection = record->BrowserID() == 0;
    QString value = property == BookProperties::bpLink ? TrimmedLink(text) : text;
    // Quotes are dropped from all texts, links included, but the length limit spares links, as a
    // shortened address would lead elsewhere. Both steps apply to a collection record while a file
    // is open.
    if (collection && Base()) {
        value.remove(QLatin1Char('"'));
        if (property != BookProperties::bpLink)
            value.truncate(MaxTextLength);
    }
    // The comparison uses the trimmed text without quotes, so retyping the same address counts as
    // unchanged. The check code and check date stay valid and are kept.
    if (property == BookProperties::bpLink && value == record->Link())
        // The stored link keeps its bytes; only the time of the edit is written.
        return !collection || EditProperty(*record, BookProperties::bpDateModified, Now());
    // Encoding comes after the truncation, so the limit counts the characters the user typed;
    // cutting the encoded text instead could make it unreadable.
    if (property == BookProperties::bpLogin)
        value = EncodeLogin(value);
    else if (property == BookProperties::bpPassword)
        value = EncodePasswordField(value);
    // Passed along so that the reset shares the UPDATE of the link: the row cannot hold a new
    // address next to the check result of the old one.
    std::vector<FieldValue> fields;
    if (property == BookProperties::bpLink)
        // A new link has not been checked yet.
        fields = {{DataColumn::checkcode, -1}, {DataColumn::datecheck, DateTimeToField(-1.0)}};
    if (!EditProperty(*record, property, value, std::move(fields)))
        return false;
    // EditProperty writes the extra fields to the row alone, so the record is brought into line
    // here, after the write has succeeded.
    if (collection && property == BookProperties::bpLink) {
        record->SetCheckCode(-1);
        record->SetDateCheck(-1.0);
    }
    if (collection && property == BookProperties::bpTag && OnTagsChanged)
        OnTagsChanged();
    return true;
}

bool CategoryStore::WriteRecordRow(const BookmarkRecord& record, const std::vector<FieldValue>& fields)
{
    SQLiteDatabase* base = Base();
    // Nothing to write counts as success, so that EditProperty goes on and changes the record. An
    // id of 0 marks a record without a row.
    if (!base || record.IDIndex() <= 0)
        return true;
    try {
        updateRow(*base, record.IDIndex(), fields);
    } catch (const std::exception& e) {
        ReportWriteError(e);
        return false;
    }
    return true;
}

bool CategoryStore::EditBooleanOfBookmark(bool value, CategoryTree*, BookProperties property,
                                           TreeNode* node)
{
    BookmarkRecord* record = NodeRecord(node);
    // A missing record or one of a browser section is left untouched and still answers true, as
    // there is nothing that could disagree with the file.
    if (!record || record->BrowserID() != 0)
        return true;
    return EditProperty(*record, property, value);
}

bool CategoryStore::EditIntegerOfBookmark(qint64 value, CategoryTree*, BookProperties property,
                                           TreeNode* node)
{
    BookmarkRecord* record = NodeRecord(node);
    if (!record || record->BrowserID() != 0)
        return true;
    if (!EditProperty(*record, property, value))
        return false;
    // Uses the count the record holds after clamping, not the raw argument. The shared maximum can
    // only rise here, and the part is one hundredth of it: a new maximum of 500 gives 5.
    if (property == BookProperties::bpHits && record->Hits() > maxvisitcount) {
        maxvisitcount = record->Hits();
        partvisitcount = maxvisitcount * 0.01;
    }
    return true;
}

bool CategoryStore::EditDateTimeOfBookmark(BookmarkRecord* record, BookProperties property, DateTime value)
{
    if (!record || record->BrowserID() != 0)
        return true;
    return EditProperty(*record, property, value);
}

// ---- Moves and copies ----

bool CategoryStore::vPVCategoryNodeMoving(CategoryTree*, TreeNode* node, TreeNode*,
                                           AttachMode)
{
    // Noted while the node still has its old parent and neighbour, which are lost once the move is
    // done. UndoMove raises the same event for its own move, and the flag keeps that from
    // overwriting the origin. Returning true lets the move go ahead.
    if (!fUndoing)
        fMoveOrigin = {node, node->Parent, node->NextSibling()};
    return true;
}

bool CategoryStore::UndoMove(CategoryTree* tree, TreeNode* node)
{
    const MoveOrigin origin = fMoveOrigin;
    // The origin holds the latest move only, so a request for another node is refused instead of
    // putting it in a wrong place.
    if (origin.Node != node || !origin.Parent)
        return false;
    // While this is set, the moving and moved events return without recording anything. The rows
    // still describe the old place, so the way back must not be written to the file.
    fUndoing = true;
    bool back = false;
    // The neighbour serves as an anchor only while it is still a child of the old parent. A node
    // that was the last child has no neighbour, and appending it restores its place.
    if (origin.NextSibling && origin.NextSibling != node && origin.NextSibling->Parent == origin.Parent)
        back = tree->MoveTo(node, origin.NextSibling, AttachMode::amInsertBefore);
    else
        back = tree->MoveTo(node, origin.Parent, AttachMode::amAddChildLast);
    fUndoing = false;
    return back;
}

void CategoryStore::vPVCategoryNodeMoved(CategoryTree* tree, TreeNode* node)
{
    if (fUndoing)
        return;
    BookmarkRecord* record = NodeRecord(node);
    const BookmarkRecord* parent = NodeRecord(node->Parent);
    if (!record || !parent)
        return;
    // The record still carries the row id and membership from before the move, and both are handed
    // on because they decide between updating a row and inserting new ones. On failure the node
    // goes back and its membership stays as it was.
    if (parent->BrowserID() == 0 && !MovedPinvaultNode(tree, node, record->IDIndex(), record->BrowserID())) {
        UndoMove(tree, node);
        return;
    }
    // Set after the write, because MovedPinvaultNode must see the old membership. UpdateChildsID
    // leaves out the node itself, hence the separate call for it.
    record->SetBrowserID(parent->BrowserID());
    UpdateChildsID(tree, node, parent->BrowserID());
}

bool CategoryStore::MovedPinvaultNode(CategoryTree* tree, TreeNode* node, qint32 IDIndex, qint16 iID)
{
    SQLiteDatabase* base = Base();
    BookmarkRecord* record = NodeRecord(node);
    if (!base || !record || !IsStoredPlace(node->Parent))
        return true;
    // A node from a browser section has no rows in the file, so the move amounts to adding it with
    // its whole subtree.
    if (iID != 0)
        return InsertDataToBase(tree, node);
    // Directly under the Trash folder the node keeps its own flag, which MoveToTrash has set
    // beforehand. Anywhere else it takes the flag of the new parent, so moving a folder out of the
    // Trash into an ordinary one clears it. Descendants are not touched here.
    const bool deleted =
        node->Parent == TrashNode() ? record->Deleted() : NodeRecord(node->Parent)->Deleted();
    if (IDIndex > 0) {
        try {
            // Parent and flag share one statement, so the row cannot show the new place with the
            // old Trash state. The rows below need no change of parent, as they refer to this
            // row's id, which stays.
            updateRow(*base, IDIndex,
                      {{DataColumn::parent, RowParent(node->Parent)},
                       {DataColumn::deleted, BooleanToField(deleted)}});
        } catch (const std::exception& e) {
            ReportWriteError(e);
            return false;
        }
    }
    record->SetDeleted(deleted);
    return true;
}

void CategoryStore::vPVCategoryNodeCopied(CategoryTree* tree, TreeNode* node)
{
    BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return;
    // Bookmark nodes are kept hidden in the tree; a copied one must be hidden again.
    tree->SetVisible(node, record->Folder());
    const BookmarkRecord* parent = NodeRecord(node->Parent);
    if (!parent)
        return;
    // The stream carried the original's row ids; the copy has no rows, and gets them only
    // where the collection stores it. It belongs wholly to its new place: in the Trash or
    // out of it down to the last bookmark (the file keeps the flag per row, and a reload
    // files rows by it), and editable wherever the collection keeps it, as a reload makes it.
    const bool deleted = parent->Deleted();
    const bool intoCollection = parent->BrowserID() == 0;
    const auto settle = [deleted, intoCollection](BookmarkRecord* r) {
        // With the original's id left in place, an edit of the copy would be written into the
        // original's row.
        r->SetIDIndex(0);
        r->SetDeleted(deleted);
        if (intoCollection)
            r->SetEditable(true);
    };
    // Must run before InsertDataToBase, which stores the descendants with the flags their records
    // hold at that time.
    settle(record);
    forEachDescendant(tree, node, [&settle](TreeNode* n) {
        if (BookmarkRecord* r = NodeRecord(n))
            settle(r);
    });
    if (parent->BrowserID() == 0) {
        // A copy that could not be stored is removed again, since it would otherwise show in the
        // tree and be gone after the next load.
        if (!InsertDataToBase(tree, node)) {
            tree->DeleteNode(node);
            return;
        }
    }
    record->SetBrowserID(parent->BrowserID());
    UpdateChildsID(tree, node, parent->BrowserID());
}

// Changes memory only and skips the node itself; callers set its membership on their own.
void CategoryStore::UpdateChildsID(CategoryTree* tree, TreeNode* node, qint16 id)
{
    forEachDescendant(tree, node, [id](TreeNode* n) {
        if (BookmarkRecord* r = NodeRecord(n))
            r->SetBrowserID(id);
    });
}

void CategoryStore::FreeNode(CategoryTree* tree, TreeNode* node)
{
    // The tree destroys the record itself once this returns.
    if (!tree->IsDestroying() && OnForgetNode)
        OnForgetNode(node);
}

// ---- The Trash ----

bool CategoryStore::UpdateChildsToDelete(CategoryTree* tree, TreeNode* node, bool deleted)
{
    // Collected once, so that the rows and the records are changed for the same set. The node
    // itself is not in it: its flag is up to the caller.
    std::vector<BookmarkRecord*> records;
    forEachDescendant(tree, node, [&](TreeNode* n) {
        if (BookmarkRecord* r = NodeRecord(n))
            records.push_back(r);
    });
    if (SQLiteDatabase* base = Base()) {
        try {
            SQLiteTransaction unit(*base, SQLiteTransaction::tpRollbackOnFailure);
            // Records without a row, or belonging to a browser section, are left out of the write
            // but still get the flag in memory below.
            for (const BookmarkRecord* r : records)
                if (r->BrowserID() == 0 && r->IDIndex() > 0)
                    updateRow(*base, r->IDIndex(), {{DataColumn::deleted, BooleanToField(deleted)}});
            unit.Commit();
        } catch (const std::exception& e) {
            ReportWriteError(e);
            return false;
        }
    }
    // Reached after the commit, or straight away when no file is open, so a failed write leaves
    // the flags as they were.
    for (BookmarkRecord* r : records)
        r->SetDeleted(deleted);
    return true;
}

bool CategoryStore::MoveToTrash(CategoryTree* tree, TreeNode* node)
{
    BookmarkRecord* record = NodeRecord(node);
    TreeNode* trash = TrashNode();
    // Answers false without a message for the root, nodes outside the collection and records that
    // are not editable.
    if (!record || !trash || node == RootNode() || !InCollection(node) || !record->Editable())
        return false;
    // Each record's flag is kept separately, because a subtree may hold both values and resetting
    // all of them to false would lose that.
    std::vector<std::pair<BookmarkRecord*, bool>> flags{{record, record->Deleted()}};
    forEachDescendant(tree, node, [&](TreeNode* n) {
        if (BookmarkRecord* r = NodeRecord(n))
            flags.emplace_back(r, r->Deleted());
    });
    auto restoreFlags = [&flags] {
        for (const auto& [r, flag] : flags)
            r->SetDeleted(flag);
    };
    SQLiteDatabase* base = Base();
    // Optional because without an open file the same steps run in memory alone. With one, it spans
    // the flags of the subtree and the row written by the move event, so that they are kept or
    // dropped together.
    std::optional<SQLiteTransaction> unit;
    try {
        if (base)
            unit.emplace(*base, SQLiteTransaction::tpRollbackOnFailure);
    } catch (const std::exception& e) {
        ReportWriteError(e);
        return false;
    }
    // The node's own flag must be set before the move, as MovedPinvaultNode writes the record's
    // flag for a node placed directly under the Trash. UpdateChildsToDelete covers the descendants
    // only.
    if (!record->Deleted()) {
        record->SetDeleted(true);
        if (!UpdateChildsToDelete(tree, node, true)) {
            restoreFlags();
            return false;
        }
    }
    // The move raises the tree events, and through them MovedPinvaultNode updates the node's row
    // inside the open transaction.
    if (!tree->MoveTo(node, trash, AttachMode::amAddChildFirst)) {
        // The flags of the subtree may already be in the file's transaction, so they are taken
        // back there before the records get their old values.
        if (unit)
            unit->Rollback();
        restoreFlags();
        return false;
    }
    try {
        if (unit)
            unit->Commit();
    } catch (const std::exception& e) {
        // The refused commit took back the rows; the node goes back to where they say it is.
        UndoMove(tree, node);
        // Comes after UndoMove, which leaves the flags alone because the events are silent during
        // it.
        restoreFlags();
        ReportWriteError(e);
        return false;
    }
    return true;
}

bool CategoryStore::DeleteNowNode(CategoryTree* tree, TreeNode* node)
{
    return DeleteNowNodes(tree, {node});
}

bool CategoryStore::DeleteNowNodes(CategoryTree* tree, const QList<TreeNode*>& nodes)
{
    SQLiteDatabase* base = Base();
    if (!base)
        return true;
    QList<TreeNode*> doomed;
    // Nodes that are not marked deleted, or that belong to a browser section, are passed over
    // silently, which keeps a wrong call from erasing live rows. If none are left, the answer is
    // still true.
    for (TreeNode* node : nodes)
        if (const BookmarkRecord* r = NodeRecord(node); r && r->Deleted() && r->BrowserID() == 0)
            doomed << node;
    if (doomed.isEmpty())
        return true;
    try {
        // Covers both DELETE passes, so a failure between them cannot leave a folder's row without
        // its contents.
        SQLiteTransaction unit(*base, SQLiteTransaction::tpRollbackOnFailure);
        DeleteFromPinvaultBase(doomed, tree);
        unit.Commit();
    } catch (const std::exception& e) {
        ReportWriteError(e);
        return false;
    }
    return true;
}

// Removes the rows of the nodes and of everything below them: the rows whose parent is
// one of them or one of their descendants, and their own rows. The ids go into a
// temporary table first, so that one pass over DataTable finds every child row; a pass
// per folder would read the table once per folder, as `parent` has no index.
void CategoryStore::DeleteFromPinvaultBase(const QList<TreeNode*>& nodes, CategoryTree* tree)
{
    SQLiteDatabase& base = *Base();
    // A temporary table lasts as long as its connection, so a later call finds it already there;
    // hence IF NOT EXISTS, and the emptying before use.
    base.ExecSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS pv_doomed (id INTEGER PRIMARY KEY)"));
    base.ExecSQL(QStringLiteral("DELETE FROM temp.pv_doomed"));
    {
        // OR IGNORE is needed because the list may name both a folder and a node inside it, whose
        // id is then noted twice. The block ends the use of this statement before the table is
        // read below.
        SQLiteCachedStatement add =
            base.Cached(QStringLiteral("INSERT OR IGNORE INTO temp.pv_doomed (id) VALUES (?1)"));
        auto note = [&add](const TreeNode* n) {
            // A record without a row has id 0, and "parent = 0" is the whole top level.
            if (const BookmarkRecord* r = NodeRecord(n); r && r->IDIndex() > 0)
                add->BindInt64(1, r->IDIndex()).Execute();
        };
        // Bookmarks are noted as well as folders, so the second DELETE finds each row by its own
        // id.
        for (TreeNode* node : nodes) {
            note(node);
            forEachDescendant(tree, node, note);
        }
    }
    const QString table = DataTableName();
    // For a folder 5 holding 6 and 7, the table has 5, 6 and 7: this pass removes 6 and 7 by their
    // parent, and the next removes 5 by its id. Going by parent also catches rows that have no
    // node in the tree.
    base.ExecSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                 DataColumnName(DataColumn::parent) + QStringLiteral(" IN (SELECT id FROM temp.pv_doomed)"));
    base.ExecSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                 DataColumnName(DataColumn::id) + QStringLiteral(" IN (SELECT id FROM temp.pv_doomed)"));
    // Leaves no ids behind for the rest of the connection.
    base.ExecSQL(QStringLiteral("DELETE FROM temp.pv_doomed"));
}

// ---- Sibling order ----

bool CategoryStore::WritePositions(const std::vector<std::pair<BookmarkRecord*, qint64>>& positions)
{
    // Returns before a transaction is opened when nothing changed. Past this point an open file is
    // required, which both callers check first.
    if (positions.empty())
        return true;
    SQLiteDatabase* base = Base();
    try {
        SQLiteTransaction unit(*base, SQLiteTransaction::tpRollbackOnFailure);
        // Each row is addressed by its record's id, so callers must leave out records whose id is
        // 0 or less.
        for (const auto& [record, position] : positions)
            updateRow(*base, record->IDIndex(), {{DataColumn::position, position}});
        unit.Commit();
    } catch (const std::exception& e) {
        ReportWriteError(e);
        return false;
    }
    // The records learn their positions once the file has them.
    for (const auto& [record, position] : positions)
        record->SetStoredPosition(position);
    return true;
}

bool CategoryStore::UpdateBookmarksPosition(const BookmarkList& list)
{
    // The list is taken to show the contents of the focused folder; the new order is applied to
    // that folder's children at the end.
    TreeNode* folder = fTree ? fTree->FocusedNode() : nullptr;
    if (!Base() || !InCollection(folder))
        return true;
    // The new order is built once; only the rows whose position changed are written.
    std::vector<TreeNode*> order;
    order.reserve(size_t(list.Count()));
    std::vector<std::pair<BookmarkRecord*, qint64>> changed;
    for (int i = 0; i < list.Count(); ++i) {
        TreeNode* node = list.Node(i); // by id: an item whose node is gone is skipped
        BookmarkRecord* master = NodeRecord(node);
        if (!master)
            continue;
        order.push_back(node);
        // The position is the index in the list, not a count of the nodes found: if the second of
        // three items is gone, the others get 0 and 2. The gap does no harm to the order. A new
        // row has the stored position -1 and is therefore written.
        if (master->BrowserID() == 0 && master->IDIndex() > 0 && master->StoredPosition() != i)
            changed.emplace_back(master, i);
    }
    // Stops before the tree is reordered, so the nodes keep the order that the file still has.
    if (!WritePositions(changed))
        return false;
    // The hidden bookmark nodes follow the list; folders of the same parent end up behind them.
    fTree->SetChildOrder(folder, order);
    return true;
}

bool CategoryStore::UpdateFoldersPosition(CategoryTree* tree)
{
    TreeNode* root = RootNode();
    if (!Base() || !root || !InCollection(tree->FocusedNode()))
        return true;
    std::vector<std::pair<BookmarkRecord*, qint64>> changed;
    // The walk runs from the root to the end of the tree rather than to the end of the root's
    // subtree, so it can meet nodes outside the collection; the test below drops them.
    for (TreeNode* n = tree->GetNext(root); n; n = tree->GetNext(n)) {
        // Browser sections and special folders have no rows of the collection.
        BookmarkRecord* r = NodeRecord(n);
        // Index() counts among siblings, so numbering starts again under each parent. Comparing it
        // with the stored position limits the write to folders that shifted; bookmarks are
        // numbered by UpdateBookmarksPosition.
        if (r && r->Folder() && r->BrowserID() == 0 && r->IDIndex() > 0 && r->StoredPosition() != n->Index())
            changed.emplace_back(r, n->Index());
    }
    return WritePositions(changed);
}
