/*
 * Makes the help book's records from a fixed list of keys and cuts a page's translated text into
 * its parts. build_helpcontent() walks the keys, picks page count and needed tech for each, and
 * lets topic() produce the matching text and picture names. Techs already owned can add pages or
 * swap a picture.
 */
#include "game/story/HelpTopics.h"

namespace miravel {

namespace {

bool has_tech(const mv::Array& tech, const char* name) { return mv::array_has(tech, mv::Variant(name)); }

// Texts and pictures are numbered together from `first`: stem "colorshop" with 2 pages from 2
// gives perma-colorshop2 and perma-colorshop3, each picture with ".png" added.
mv::Dictionary topic(const std::string& name, const std::string& stem, int pages, const std::string& tech = "",
                     int first = 1) {
    mv::Array text, images;
    for (int p = first; p < first + pages; ++p) {
        const std::string key = "perma-" + stem + std::to_string(p);
        text.push_back(key);
        images.push_back(key + ".png");
    }
    return {{"name", name}, {"slides", pages}, {"text", text}, {"images", images}, {"tech", tech}};
}

}  // namespace

const std::vector<std::string>& tutoelements() {
    static const std::vector<std::string> keys = {
        "refuge",   "wetlands", "frogs",   "bioscore",  "reputation", "technology",  "photos",    "shop",      "kitchen",
        "breeder",  "colorshop", "papermill", "megaponds", "nettles",  "honey",       "insecthotel", "frogarium", "fireflies"};
    return keys;
}

mv::Array build_helpcontent(const mv::Array& tech) {
    mv::Array content;
    for (const std::string& key : tutoelements()) {
        mv::Dictionary t;
        if (key == "reputation") {
            t = topic(key, key, 2);
            // Index 1 is the second page. Only its picture changes; its text key stays
            // perma-reputation2.
            t["images"].arr()[1] = "perma-refuge3.png";  // the refuge's level picture tells it best
        } else if (key == "breeder") {
            t = topic(key, key, has_tech(tech, "breeding+") ? 4 : 3);
        } else if (key == "colorshop") {
            t = topic(key, key, 2, "Djena", 2);
        } else if (key == "papermill") {
            t = topic(key, key, 2, "papermill");
        } else if (key == "megaponds") {
            const bool bong = has_tech(tech, "billabong");
            t = topic(key, key, bong ? 5 : 4, "megaponds");
            // Index 4 is the fifth page, which exists only with "billabong", so that test must
            // come first.
            if (bong && has_tech(tech, "mangrove")) t["images"].arr()[4] = "perma-megaponds6.png";
        } else if (key == "nettles") {
            t = topic(key, "nettle", 3);
        } else if (key == "insecthotel") {
            // The one topic whose name differs from its key; the pages still use the key.
            t = topic("insect hotel", key, 2);
        } else if (key == "frogarium" || key == "fireflies") {
            t = topic(key, key, 2, key);
        } else {
            static const std::pair<const char*, int> pages[] = {
                {"refuge", 3},     {"wetlands", 2}, {"frogs", 3}, {"bioscore", 4}, {"technology", 2},
                {"photos", 2},     {"shop", 3},     {"kitchen", 4}, {"honey", 3}};
            // A key missing from the table below gets a single page.
            int n = 1;
            for (const auto& [k, p] : pages)
                if (key == k) n = p;
            t = topic(key, key, n);
        }
        content.push_back(t);
    }
    return content;
}

namespace {
// The part after the `n`th "//", up to the next one (the last part takes the rest).
std::string part(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = text.find("//", at);
        if (at == std::string::npos) return "";
        at += 2;
    }
    if (n == 2) return text.substr(at);
    const size_t end = text.find("//", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
}  // namespace

std::string help_title(const std::string& text) { return part(text, 1); }
std::string help_body(const std::string& text) { return part(text, 2); }

}  // namespace miravel
