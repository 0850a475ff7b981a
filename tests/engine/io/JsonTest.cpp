/*
 * Checks how JSON text becomes Variants and back, against real files. The tests run on a fixture
 * that points the resource and user folders at temporary ones, lay down raw files there and then
 * call get_json, load_json_any or write_json_user. The two readers part ways on failure: get_json
 * hands back an empty array and load_json_any hands back nil, and either prints one line for each
 * file that fails.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;
using mv::test::write_raw;

class JsonFolders : public mv::test::IoFolders {};

TEST_F(JsonFolders, GetJsonReadsAnArray) {
    write_raw(res / "Objects/objectdata.json",
              "[{\"objscene\": \"pond3\", \"price\": 12, \"size\": 1.5}, {\"objscene\": \"hut\"}]");
    Variant v = get_json("Objects/objectdata.json");
    ASSERT_TRUE(v.is_array());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]["objscene"].as_string(), "pond3");
    EXPECT_TRUE(v[0]["price"].is_int());
    EXPECT_TRUE(v[0]["size"].is_float());
    EXPECT_EQ(v[0].as_dict().keys(), (std::vector<std::string>{"objscene", "price", "size"}));
}

TEST_F(JsonFolders, GetJsonFailuresGiveAnEmptyArrayAndOneLineNamingTheFile) {
    write_raw(res / "bad.json", "[1, 2");
    write_raw(res / "object.json", "{\"a\": 1}");
    write_raw(res / "empty.json", "");
    std::filesystem::create_directories(res / "folder.json");
    // object.json parses, but its top level is a dictionary, so get_json counts it as a failure
    // too. folder.json exists without being a file, and ../x.json climbs out of the resource
    // folder.
    const char* files[] = {"missing.json", "bad.json", "object.json", "empty.json", "folder.json", "../x.json"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        // A new capture for each file keeps the count of one line from adding up over the loop.
        ConsoleCapture cap;
        Variant v = get_json(f);
        EXPECT_TRUE(v.is_array());
        EXPECT_EQ(v.size(), 0u);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find(f), std::string::npos) << cap.lines()[0];
    }
}

TEST_F(JsonFolders, LoadJsonAnyGivesNilOnFailure) {
    write_raw(res / "Audio/audio_db.json", "{\"click\": {\"file\": \"click.ogg\"}}");
    write_raw(res / "bad.json", "{");
    EXPECT_EQ(load_json_any("Audio/audio_db.json")["click"]["file"].as_string(), "click.ogg");
    ConsoleCapture cap;
    EXPECT_TRUE(load_json_any("bad.json").is_nil());
    EXPECT_TRUE(load_json_any("nope.json").is_nil());
    EXPECT_EQ(cap.lines().size(), 2u);
}

TEST_F(JsonFolders, WriteJsonUserIsTabIndentedAndKeepsOrder) {
    // "zeta" goes in before "alpha" so that output sorted by key would fail the order check.
    Variant v = Dictionary{{"zeta", 1}, {"alpha", Array{Vector2(1, 2)}}};
    ASSERT_TRUE(write_json_user("settings/options.json", v));
    std::string text = mv::test::read_raw(user / "settings/options.json");
    // The first 10 characters are the brace, the line break, one tab, the quoted key (6) and the
    // colon.
    EXPECT_EQ(text.substr(0, 10), "{\n\t\"zeta\":");
    EXPECT_LT(text.find("zeta"), text.find("alpha"));
    bool ok = false;
    Variant back = Variant::parse_json(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back, v);
    EXPECT_EQ(back["alpha"][0].as_vector2(), Vector2(1, 2));
}
