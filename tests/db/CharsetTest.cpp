/*
 * Checks how text passes between Firebird columns of different character sets and the client
 * dataset under a UTF-8 and a Latin-1 process locale. A fixture test sets its TLocale first and
 * calls Open after it, because the connection's character set is picked by the locale in force.
 * Edits go in through the client dataset, and Stored reads the result back over a separate
 * connection, mostly as lengths, so the answer is plain ASCII whatever the locale. The last test
 * needs no database and checks the mapping from locale codesets to Firebird names.
 */
#include "DbTestSupport.h"

#include "db/CharacterSets.h"
#include "rtl/Text.h"

using namespace dbtest;

namespace {

// The values serve as field indexes, so they must keep the column order of the CREATE TABLE in
// SetUp.
enum TextField { ID, ACAO, UNI, FIXO, CRU };

// Text in several declared character sets, a field name outside ASCII, and
// Latin-1 bytes in a column of character set NONE.
class CharsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = WorkDir() + "/charsets.fdb";
        // Row 2 gets its CRU value as raw bytes. E3 is a whole letter in Latin-1, but in UTF-8 it
        // opens a longer sequence that the following 6F cannot continue.
        RunIsql("SET NAMES UTF8;\nSET SQL DIALECT 3;\nCREATE DATABASE '" + database_ + "';\n"
                "CREATE TABLE TEXTOS (ID INTEGER NOT NULL PRIMARY KEY,\n"
                "  \"A\xC3\x87\xC3\x83O\" VARCHAR(10) CHARACTER SET ISO8859_1, UNI VARCHAR(10) CHARACTER SET UTF8,\n"
                "  FIXO CHAR(3) CHARACTER SET UTF8, CRU VARCHAR(10) CHARACTER SET NONE);\n"
                "INSERT INTO TEXTOS VALUES (1, 'a\xC3\xA7\xC3\xA3o', 'a\xC3\xA7\xC3\xA3o', '\xC3\xA7\xC3\xA3', 'abc');\n"
                "INSERT INTO TEXTOS VALUES (2, 'x', 'y', 'z', x'4A6FE36F');\n"
                "COMMIT;\n");
    }
    TChain Open()
    {
        TChain chain = MakeChain(owner_, database_, "TEXTOS", 3);
        chain.Client->Open();
        return chain;
    }
    TRows Stored(const std::string &sql) { return Select(database_, sql, 3); }

    std::string database_;
    TTestOwner owner_;
};

const QString Acao = QString::fromUtf8("a\xC3\xA7\xC3\xA3o");
const QString Pao = QString::fromUtf8("p\xC3\xA3o");

TEST_F(CharsetTest, UnderUtf8EveryCharacterSetShowsAndWritesItsCharactersAndSizesCountCharacters)
{
    TLocale locale("C.UTF-8");
    TChain chain = Open();
    ASSERT_EQ(chain.Table->FieldDefs().Count(), 5);
    EXPECT_EQ(rtl::AnsiToWide(chain.Table->FieldDefs().Items(ACAO).Name), QString::fromUtf8("A\xC3\x87\xC3\x83O"));
    // The leading 0 only fills the place of ID, as the loop starts at ACAO. FIXO may take up to 12
    // bytes in UTF-8, so a size of 3 shows that characters are counted.
    const int sizes[] = {0, 10, 10, 3, 10};
    for (int field = ACAO; field <= CRU; ++field)
        EXPECT_EQ(chain.Table->FieldDefs().Items(field).Size, sizes[field]) << field;
    EXPECT_EQ(Rows(*chain.Client)[0], (std::vector<QString>{"1", Acao, Acao, QString::fromUtf8("\xC3\xA7\xC3\xA3"), "abc"}));
    // Latin-1 bytes that UTF-8 cannot read are marked, not shown as empty.
    EXPECT_EQ(chain.Client->DisplayText(1, CRU), QString::fromUtf8("Jo\xEF\xBF\xBDo"));

    chain.Client->SetRecNo(1);
    // The text written back holds the replacement mark instead of byte E3. If it counted as a
    // change, applying it would destroy the stored byte; the 'kept' expected below depends on
    // this.
    chain.Client->SetFieldText(CRU, chain.Client->DisplayText(1, CRU));  // as an editor left untouched
    EXPECT_FALSE(chain.Client->HasPendingChanges());
    chain.Client->SetRecNo(0);
    chain.Client->SetFieldText(ACAO, Pao);
    chain.Client->Post();
    chain.Client->SetRecNo(1);
    chain.Client->SetFieldText(UNI, Pao);
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(1).toStdString();

    // The lengths tell the encodings apart: the three letters of Pao take 3 bytes in the Latin-1
    // column and 4 in the UTF8 one, while row 1's untouched UNI has 4 letters in 6 bytes.
    EXPECT_EQ(Stored("SELECT ID, OCTET_LENGTH(\"A\xC3\x87\xC3\x83O\"), OCTET_LENGTH(UNI), CHAR_LENGTH(UNI),"
                     " IIF(CRU = x'4A6FE36F', 'kept', 'other') FROM TEXTOS ORDER BY ID"),
              (TRows{{"1", "3", "6", "4", "other"}, {"2", "1", "4", "3", "kept"}}));
}

TEST_F(CharsetTest, UnderLatin1NamesAndTextArriveInTheLocaleAndAStoredCharSetIsUsedAsGiven)
{
    TLocale locale(Latin1Locale());
    TChain chain = Open();
    // Here each accented letter of the name is a single byte. AnsiToWide follows the same locale,
    // so the next line gets the same wide name as under UTF-8.
    EXPECT_EQ(chain.Table->FieldDefs().Items(ACAO).Name, "A\xC7\xC3O");
    EXPECT_EQ(rtl::AnsiToWide(chain.Table->FieldDefs().Items(ACAO).Name), QString::fromUtf8("A\xC3\x87\xC3\x83O"));
    EXPECT_EQ(chain.Table->FieldDefs().Items(UNI).Size, 10);
    EXPECT_EQ(chain.Client->DisplayText(1, CRU), QString::fromUtf8("Jo\xC3\xA3o"));

    // The literal is split before the e, which would otherwise be read as another hex digit of the
    // escape. The word has 3 characters and 4 bytes in UTF-8, so it fills CHAR(3) exactly.
    chain.Client->SetFieldText(FIXO, QString::fromUtf8("m\xC3\xA3""e"));
    chain.Client->Post();
    ASSERT_EQ(chain.Client->ApplyUpdates(-1), 0) << chain.Client->RowError(0).toStdString();
    EXPECT_EQ(Stored("SELECT OCTET_LENGTH(TRIM(FIXO)), CHAR_LENGTH(TRIM(FIXO)) FROM TEXTOS WHERE ID = 1"),
              (TRows{{"4", "3"}}));
    chain.Client->Close();
    chain.Connection->Close();

    // ToList gives a list that is edited apart and handed back with Assign, while the connection
    // is closed; the changed line takes effect when Open connects again. A missing ServerCharSet
    // line would not be added.
    QStringList params = chain.Connection->Params().ToList();
    for (QString &line : params)
        if (line.startsWith(QLatin1String("ServerCharSet=")))
            line = QStringLiteral("ServerCharSet=UTF8");
    chain.Connection->Params().Assign(params);
    chain.Client->Open();
    // UTF-8 bytes read as Latin-1: the stored set was asked for, not the locale's.
    EXPECT_EQ(chain.Client->DisplayText(0, UNI), QString::fromUtf8("a\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o"));
}

TEST(FirebirdCharacterSet, NamesTheLocalesSetWhereFirebirdHasOne)
{
    // The names cannot be had by dropping punctuation: CP1252 becomes WIN1252 and EUC-KR becomes
    // KSC_5601.
    const std::pair<const char *, const char *> cases[] = {
        {"UTF-8", "UTF8"},     {"ISO-8859-1", "ISO8859_1"}, {"ISO-8859-13", "ISO8859_13"},
        {"CP1252", "WIN1252"}, {"KOI8-R", "KOI8R"},         {"EUC-KR", "KSC_5601"},
        {"ISO-8859-15", ""},   {"ANSI_X3.4-1968", ""},      {"", ""},
    };
    for (const auto &[codeset, name] : cases)
        EXPECT_EQ(db::FirebirdCharacterSet(codeset), name) << codeset;
}

} // namespace
