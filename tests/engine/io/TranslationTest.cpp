/*
 * Checks how strings are looked up in CSV tables, where the header row names the locales and the
 * first column holds the keys. Tables are loaded from text or from a folder into one Translation,
 * set_locale picks the column, and tr reads it, falling back to English and then to the key
 * itself. Loading adds to what is already there, so the order of loads decides which text wins.
 * The last test runs on the project's own resource folder instead of a temporary one.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;

namespace {

// In a quoted cell a doubled quote stands for one quote, and commas and line breaks belong to the
// text, so the "quoted" row runs over two lines. The table ends in a blank line, which must not
// make the load fail.
const char* kTable =
    "keys,en,fr,ja,de,es,zh,pt\n"
    "greet,Hello,Bonjour,こんにちは,Hallo,Hola,你好,Olá\n"
    "only-en,English only,,,,,,\n"
    "quoted,\"Hello, \"\"friend\"\"\",\"Salut,\nami\",,,,,\n"
    "short-row,Short\n"
    "\n";

}  // namespace

TEST(Translation, FallsBackToEnglishThenTheKey) {
    Translation t;
    ASSERT_TRUE(t.load_csv_text(kTable));
    struct Case {
        const char* locale;
        const char* key;
        const char* want;
    };
    const Case cases[] = {
        {"en", "greet", "Hello"},
        {"fr", "greet", "Bonjour"},
        {"ja", "greet", "こんにちは"},
        {"zh", "greet", "你好"},
        {"pt", "greet", "Olá"},
        {"fr", "only-en", "English only"},   // empty cell = missing
        {"de", "short-row", "Short"},        // cell absent altogether
        {"fr", "quoted", "Salut,\nami"},
        {"en", "quoted", "Hello, \"friend\""},
        {"fr", "no-such-key", "no-such-key"},
        {"pt_BR", "greet", "Olá"},           // region falls back to the language
        {"xx", "greet", "Hello"},            // unknown locale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.key);
        t.set_locale(c.locale);
        // locale() gives back the name as it was set, even for pt_BR and xx; falling back changes
        // only what tr finds.
        EXPECT_EQ(t.locale(), c.locale);
        EXPECT_EQ(t.tr(c.key), c.want);
    }
    // The list is sorted by name, not in header order, and setting pt_BR or xx has not added them
    // to it.
    EXPECT_EQ(t.locales(), (std::vector<std::string>{"de", "en", "es", "fr", "ja", "pt", "zh"}));
}

TEST(Translation, LaterTablesOverrideAndBadOnesAreReported) {
    Translation t;
    ASSERT_TRUE(t.load_csv_text("keys,en,fr\na,one,un\nb,two,deux\n"));
    // The columns are swapped here, so cells have to be matched by header name and not by
    // position. Key "a" also comes twice and the later row wins: its French text goes from "un" to
    // "UN" to "UN2".
    ASSERT_TRUE(t.load_csv_text("keys,fr,en\na,UN,ONE\na,UN2,ONE2\n", "second.csv"));
    t.set_locale("fr");
    EXPECT_EQ(t.tr("a"), "UN2");
    EXPECT_EQ(t.tr("b"), "deux");
    ConsoleCapture cap;
    EXPECT_FALSE(t.load_csv_text("", "empty.csv"));
    // A header with keys but no locale column counts as a bad table, just like empty text.
    EXPECT_FALSE(t.load_csv_text("keys\n", "no-locales.csv"));
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_NE(cap.lines()[0].find("empty.csv"), std::string::npos);
    t.clear();
    EXPECT_EQ(t.tr("a"), "a");
}

class TranslationFolders : public mv::test::IoFolders {};

TEST_F(TranslationFolders, LoadsEveryCsvFileOfTheFolder) {
    mv::test::write_raw(res / "UI/translations/a.csv", "keys,en,fr\nx,X,Xfr\n");
    mv::test::write_raw(res / "UI/translations/b.csv", "keys,en\ny,Y\n");
    mv::test::write_raw(res / "UI/translations/notes.txt", "keys,en\nz,Z\n");
    Translation t;
    // The result counts the tables loaded: two, as notes.txt is passed over for its extension
    // although its content would parse. That is why "z" comes back as its own key below.
    EXPECT_EQ(t.load_res_folder(), 2);
    t.set_locale("fr");
    EXPECT_EQ(t.tr("x"), "Xfr");
    EXPECT_EQ(t.tr("y"), "Y");
    EXPECT_EQ(t.tr("z"), "z");
}

TEST(Translation, ShippedTitleTableCoversEveryLanguage) {
    Files::set_res_dir(MIRAVEL_SOURCE_DIR "/res");
    Translation t;
    EXPECT_EQ(t.load_res_folder(), 1);
    // This test has no fixture to restore the folder, so it is reset by hand, right after loading;
    // the lookups below need only the loaded table.
    Files::set_res_dir("");
    const char* keys[] = {"title-continue", "title-newgame", "title-settings", "title-quit", "saving"};
    const char* locales[] = {"en", "fr", "ja", "de", "es", "zh", "pt"};
    for (const char* k : keys) {
        t.set_locale("en");
        const std::string en = t.tr(k);
        // tr returns the key when it finds nothing, so a differing text proves that the English
        // entry exists.
        EXPECT_NE(en, k);
        for (const char* loc : locales) {
            if (std::string(loc) == "en") continue;
            SCOPED_TRACE(std::string(loc) + " " + k);
            t.set_locale(loc);
            EXPECT_NE(t.tr(k), en);  // a real translation, not the English fallback
        }
    }
}
