/*
 * Checks on a logged-in server that notes are saved and read back by form and key, and that the
 * company list comes typed and sorted. LeerNota and GuardarNota share one argument layout of form,
 * key and note: reading fills the third slot, saving takes its text from there.
 */
#include "platform/rtl/Exceptions.h"
#include "tests/server/ServerFixture.h"

namespace servertest {
namespace {

QVariantList noteArgs(const QString& form, const QString& key, const QVariant& note = {})
{
    return {form, key, note};
}

TEST_P(ServerTest, NotesAreKeptPerFormAndKeyAndReplacedOnSave)
{
    auto server = login();
    QVariantList read = noteArgs(QStringLiteral("FrmNmSAPRE"), QStringLiteral("1001"));
    server->invoke(QStringLiteral("LeerNota"), read);
    EXPECT_EQ(read[2].toString(), QString()) << "no note yet";

    // The quote and dashes would end a string and open a comment if the text were pasted into the
    // SQL, so they must be stored as plain data.
    QVariantList save = noteArgs(QStringLiteral("FrmNmSAPRE"), QStringLiteral("1001"), QStringLiteral("primera'; --"));
    server->invoke(QStringLiteral("GuardarNota"), save);
    save[2] = QStringLiteral("segunda");
    server->invoke(QStringLiteral("guardarnota"), save);

    server->invoke(QStringLiteral("LeerNota"), read);
    EXPECT_EQ(read[2].toString(), QStringLiteral("segunda"));
    QVariantList otherKey = noteArgs(QStringLiteral("FrmNmSAPRE"), QStringLiteral("1002"));
    server->invoke(QStringLiteral("LeerNota"), otherKey);
    EXPECT_EQ(otherKey[2].toString(), QString());
}

TEST_P(ServerTest, NoteMethodsRefuseMissingArguments)
{
    auto server = login();
    QVariantList tooFew{QStringLiteral("F")};
    EXPECT_THROW(server->invoke(QStringLiteral("LeerNota"), tooFew), Exception);
    // An empty form name counts as a missing argument.
    QVariantList noForm = noteArgs(QString(), QStringLiteral("1"), QStringLiteral("x"));
    EXPECT_THROW(server->invoke(QStringLiteral("GuardarNota"), noForm), Exception);
}

TEST_P(ServerTest, CompaniesComeInCodeOrder)
{
    auto server = login();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPGnEmpresas"), {});
    ASSERT_EQ(rows.columns.size(), 2);
    EXPECT_EQ(rows.columns[0].name, QStringLiteral("COD_EMPR"));
    EXPECT_EQ(rows.columns[0].type, zdb::FieldType::SmallInt);
    EXPECT_EQ(rows.columns[1].name, QStringLiteral("NOM_EMPR"));
    EXPECT_EQ(rows.columns[1].size, 80);
    ASSERT_GE(rows.rows.size(), 1);
    // Strictly ascending, so a repeated code fails too; compared as numbers, 10 comes after 9.
    for (qsizetype i = 1; i < rows.rows.size(); ++i)
        EXPECT_LT(rows.rows[i - 1][0].toInt(), rows.rows[i][0].toInt());
    ExpectValuesTyped(rows);
}

} // namespace
} // namespace servertest
