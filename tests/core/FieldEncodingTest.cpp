/*
 * Checks how booleans, dates and colours are turned into stored column values and back. The plain
 * conversions are tested alone first, then on columns of a small SQLite table with mixed value
 * types, and finally on whole bookmark rows written and read through the statement texts of the
 * table layout. Readers take a default, so many cases are read with two different defaults to tell
 * a real value from a fallback.
 */
#include "TempProgramDirectory.h"

#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"

class FieldEncodingTest : public TempProgramDirectory
{
};

TEST(FieldEncodingValues, BooleanFromText)
{
    // The two results differ just where the text is no boolean at all and the default decides.
    struct Case
    {
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // Any number other than zero is true, even 1.5 or -1 with spaces around it. "nan" and "inf"
    // fall back to the default, and "Truest" shows that a matching start is not enough.
    const Case cases[] = {
        {"True", true, true},    {"TRUE", true, true},    {"tRuE", true, true}, {"False", false, false},
        {"false", false, false}, {"1", true, true},       {"-1", true, true},   {"2", true, true},
        {"0", false, false},     {"0.0", false, false},   {"1.5", true, true},  {" -1 ", true, true},
        {"", false, true},       {"   ", false, true},    {"yes", false, true}, {"nan", false, true},
        {"inf", false, true},    {"Truest", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToBoolean(QString::fromLatin1(c.text), false), c.whenDefaultFalse)
            << '"' << c.text << '"';
        EXPECT_EQ(TextToBoolean(QString::fromLatin1(c.text), true), c.whenDefaultTrue)
            << '"' << c.text << '"';
    }
    // True is written as -1, while the readers take any number other than zero as true.
    EXPECT_EQ(BooleanToField(true), -1);
    EXPECT_EQ(BooleanToField(false), 0);
}

TEST_F(FieldEncodingTest, BooleanAndDateColumnsByStoredType)
{
    SQLiteDatabase db(path("values.db"));
    // Column b has no declared type, so SQLite keeps each value as inserted: integer, real, text,
    // blob or NULL.
    db.ExecSQL(QStringLiteral("CREATE TABLE v (n INTEGER PRIMARY KEY, b, d INTEGER)"));
    db.ExecSQL(QStringLiteral("INSERT INTO v (b, d) VALUES (-1, 1486737425), (1, -1), ('True', NULL), "
                              "('false', -2209161600), (0, 0), (0.0, NULL), (2.5, NULL), ('-1', NULL), "
                              "(NULL, NULL), ('', NULL), ('abc', NULL), (x'31', NULL)"));
    // One pair for each inserted row: the result with default false, then with default true. NULL,
    // '' and 'abc' follow the default, while the blob x'31' holds the character 1 and reads as
    // true.
    const bool expected[][2] = {{true, true},   {true, true},   {true, true},  {false, false},
                                {false, false}, {false, false}, {true, true},  {true, true},
                                {false, true},  {false, true},  {false, true}, {true, true}};
    SQLiteStatement rows = db.Prepare(QStringLiteral("SELECT b, d FROM v ORDER BY n"));
    const int b = rows.ColumnIndex(QStringLiteral("b"));
    int i = 0;
    while (rows.Step()) {
        // Stops the test before an extra row could index past the table.
        ASSERT_LT(i, int(std::size(expected)));
        EXPECT_EQ(ReadBooleanField(rows, b, false), expected[i][0]) << "row " << i;
        EXPECT_EQ(ReadBooleanField(rows, QStringLiteral("b"), true), expected[i][1]) << "row " << i;
        ++i;
    }
    EXPECT_EQ(i, int(std::size(expected)));

    // The loop ran the statement to its end, so the next Step starts again at the first row.
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(ReadDateTimeField(rows, QStringLiteral("d"), -1.0), EncodeDateTime(2017, 2, 10, 14, 37, 5));
    ASSERT_TRUE(rows.Step());
    // -1 is a real time here, one second before 1970, and not a mark for a missing date.
    EXPECT_EQ(ReadDateTimeField(rows, QStringLiteral("d"), 0.0), EncodeDateTime(1969, 12, 31, 23, 59, 59));
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(ReadDateTimeField(rows, QStringLiteral("d"), -1.0), -1.0); // NULL keeps the default
    ASSERT_TRUE(rows.Step());
    // -2209161600 seconds is 25569 days before 1970, which is 30 December 1899, the day counted as
    // 0.0.
    EXPECT_EQ(ReadDateTimeField(rows, QStringLiteral("d"), -1.0), 0.0);
}

TEST(FieldEncodingValues, ColoursAsSigned32Bit)
{
    // With the top bit set the value wraps below zero: 4278190088 - 4294967296 = -16777208.
    EXPECT_EQ(ColorToField(0xFF000008u), -16777208);
    EXPECT_EQ(FieldToColor(-16777208), 0xFF000008u);
    EXPECT_EQ(ColorToField(0x00FFFFFFu), 16777215);
    // The lowest signed 32-bit value, where a wrong cast would show first.
    EXPECT_EQ(ColorToField(0x80000000u), -2147483648LL);
    EXPECT_EQ(FieldToColor(ColorToField(0x00123456u)), 0x00123456u);
}

// A bookmark row written and read the way the tree persistence does it: statement
// texts from the layout, values through the encodings, results read by name.
TEST_F(FieldEncodingTest, BookmarkRowRoundTrip)
{
    SQLiteDatabase base = OpenCollectionDatabase(path("c.pvdb"));
    const DateTime added = EncodeDateTime(2017, 2, 10, 14, 37, 5);
    // The bind numbers 1 to 9 below follow the order of this list, so the two must change
    // together.
    const QString insert =
        InsertDataRowSQL({DataColumn::name, DataColumn::folder, DataColumn::link, DataColumn::parent,
                          DataColumn::dateadded, DataColumn::datecheck, DataColumn::bold,
                          DataColumn::color, DataColumn::deleted});
    for (int i = 0; i < 3; ++i) {
        SQLiteCachedStatement row = base.Cached(insert);
        row->BindText(1, QStringLiteral("Caf\u00e9 %1").arg(i))
            .BindInt64(2, 0)
            .BindText(3, QStringLiteral("http://example.com/"))
            .BindInt64(4, 0)
            .BindInt64(5, DateTimeToField(added))
            .BindInt64(6, DateTimeToField(-1.0))
            .BindInt64(7, BooleanToField(i == 1))
            .BindInt64(8, ColorToField(0xFF000008u))
            .BindInt64(9, BooleanToField(false))
            .Execute();
    }
    // Identifies the third row, the one that gets a position; the other two must still read as
    // NULL below.
    const qint64 last = base.LastInsertRowID();
    SQLiteCachedStatement update = base.Cached(UpdateDataColumnSQL(DataColumn::position));
    update->BindInt64(1, 7).BindInt64(2, last).Execute();
    EXPECT_EQ(base.Changes(), 1);

    SQLiteStatement rows =
        base.Prepare(SelectDataTableSQL() + QStringLiteral(" WHERE parent = ?1 AND deleted = ?2"));
    // The 0 for deleted matches what BooleanToField(false) stored.
    rows.BindInt64(1, 0).BindInt64(2, 0);
    int count = 0;
    while (rows.Step()) {
        EXPECT_EQ(rows.AsText(DataColumnName(DataColumn::name)), QStringLiteral("Caf\u00e9 %1").arg(count));
        EXPECT_EQ(ReadDateTimeField(rows, DataColumnName(DataColumn::dateadded), 0.0), added);
        // The default is 0.0, so getting -1.0 back proves that the date was stored as a value and
        // not as NULL.
        EXPECT_EQ(ReadDateTimeField(rows, DataColumnName(DataColumn::datecheck), 0.0), -1.0);
        EXPECT_EQ(ReadBooleanField(rows, DataColumnName(DataColumn::bold), false), count == 1);
        EXPECT_EQ(FieldToColor(rows.AsInt64(DataColumnName(DataColumn::color))), 0xFF000008u);
        EXPECT_EQ(rows.IsNull(DataColumnName(DataColumn::position)), count != 2);
        ++count;
    }
    EXPECT_EQ(count, 3);
}
