// Template expansion for SVG sources: `{{...}}` placeholders filled from parameters, the palette,
// arithmetic and a few shape generators. Placeholders expand innermost first, so a parameter may
// be used inside another placeholder: `{{dark:{{leaf}}}}`, `{{=w*0.5}}`.
#pragma once

#include <map>
#include <string>

namespace mv::artgen {

using Params = std::map<std::string, std::string>;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Parses "#RRGGBB"; false for anything else.
bool parse_hex(const std::string& s, Rgb* out);
std::string to_hex(const Rgb& c);

class Expander {
public:
    // `palette` maps names ("water.deep") to "#RRGGBB"; `params` are looked up first.
    Expander(const Params& palette, const Params& params) : palette_(palette), params_(params) {}
    // Folder that `{{include:path}}` reads from; without it includes are refused.
    void set_include_dir(const std::string& dir) { include_dir_ = dir; }

    // Expands every placeholder. On failure returns false and sets `error` to one line.
    bool expand(const std::string& text, std::string* out, std::string* error) const;

    // Value of a numeric expression ("w*0.5+3", "min(a,b)"); names are parameters.
    bool eval(const std::string& expr, double* out, std::string* error) const;

private:
    bool resolve(const std::string& inner, std::string* out, std::string* error) const;
    bool colour_of(const std::string& word, Rgb* out, std::string* error) const;
    bool lookup(const std::string& name, std::string* out) const;

    const Params& palette_;
    const Params& params_;
    std::string include_dir_;
};

// Shortest decimal form with at most three places ("12", "0.5", "-3.125").
std::string fmt_num(double v);

}  // namespace mv::artgen
