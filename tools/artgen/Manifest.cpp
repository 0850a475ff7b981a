/*
 * Turns JSON manifests into Jobs that hold finished SVG text, one per frame; nothing is drawn
 * here. load_manifest() multiplies outputs that have "each", lays each one over the shared fields
 * and calls build() for the picture, its siblings, its mask and its icon. build() layers the
 * parameters, reads the template and runs an Expander for every frame. Errors are collected rather
 * than ending the run: a failed sibling, mask or icon drops only itself, while a failed main
 * picture drops its whole output. load_palette() reads the colour names that the Expanders look
 * up.
 */
#include "tools/artgen/Manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace mv::artgen {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

bool read_text(const fs::path& p, std::string* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

// Parameters are text, so JSON values are converted. Numbers keep three decimals (0.12345 becomes
// "0.123"), and true becomes "1" so that it works as a condition in expressions. Lists, objects
// and null become their JSON text.
std::string scalar(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return fmt_num(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return v.dump();
}

// Later merges win over earlier ones, so the order of calls sets the precedence. Anything but an
// object is ignored, which lets callers pass optional fields unchecked.
void merge(Params* into, const json& obj) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) (*into)[it.key()] = scalar(it.value());
}

// Nested keys are joined with dots: {"water": {"deep": "#102030"}} gives "water.deep". Values that
// are neither objects nor strings are left out without an error.
void flatten(const json& obj, const std::string& prefix, Params* out) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // Skips the whole subtree under such a key, not just a single note.
        if (!it.key().empty() && it.key()[0] == '_') continue;  // notes
        const std::string name = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it.value().is_object()) flatten(it.value(), name, out);
        else if (it.value().is_string()) (*out)[name] = it.value().get<std::string>();
    }
}

// The document after the prolog, so it can be nested inside another document.
std::string body_of(const std::string& svg) {
    // An XML declaration is allowed only at the start of a document, so it must go before nesting.
    // Text without an "<svg" is kept whole.
    const size_t at = svg.find("<svg");
    return at == std::string::npos ? svg : svg.substr(at);
}

// Evaluates a list of numbers given as numbers or expressions.
bool numbers(const json& v, const Expander& ex, std::vector<double>* out, std::string* error) {
    out->clear();
    // A missing field counts as an empty list, so optional ones like "anchor" need no check;
    // "size" is caught by its count instead.
    if (v.is_null()) return true;
    if (!v.is_array()) {
        *error = "expected a list of numbers";
        return false;
    }
    for (const auto& e : v) {
        double d = 0;
        std::string text;
        // Plain numbers keep their full precision. Everything else becomes text, has its
        // placeholders filled and is then calculated, so "{{w}}/2" and "w/2" both work.
        if (e.is_number()) d = e.get<double>();
        else if (!ex.expand(scalar(e), &text, error) || !ex.eval(text, &d, error)) return false;
        out->push_back(d);
    }
    return true;
}

// Holds references to the arguments of load_manifest(), so it is valid only during that call.
// "manifest" is the short path used in messages.
struct Ctx {
    const std::string& art_dir;
    const Params& palette;
    std::string manifest;
};

// Expands one output (world picture or icon) into a job.
bool build(const Ctx& c, const json& spec, const Params& base, const std::vector<json>& frames,
           const std::string& embed_template, const std::vector<double>& embed_size, Job* job,
           std::string* error) {
    // Precedence from low to high: base, the output's "params", the frame's own values, then the
    // names set in the loop below.
    Params params = base;
    merge(&params, spec.value("params", json::object()));
    const std::string tpl_rel = spec.value("template", std::string());
    // The path is expanded before any frame is merged, so it cannot depend on a frame's
    // parameters.
    if (!Expander(c.palette, params).expand(spec.value("out", std::string()), &job->out, error)) {
        *error = "out: " + *error;
        return false;
    }
    job->source = c.manifest + " (" + job->out + ")";
    if (job->out.empty() || tpl_rel.empty()) {
        *error = "an output needs \"out\" and \"template\"";
        return false;
    }
    std::string tpl;
    if (!read_text(fs::path(c.art_dir) / tpl_rel, &tpl)) {
        *error = "cannot read template " + tpl_rel;
        return false;
    }
    std::string embed_src;
    if (!embed_template.empty() && !read_text(fs::path(c.art_dir) / embed_template, &embed_src)) {
        *error = "cannot read template " + embed_template;
        return false;
    }
    std::vector<double> size;
    {
        Expander ex(c.palette, params);
        // The size is also worked out before the frames, so all frames of a job share it, and W
        // and H are not yet set here. A fractional size is rounded to whole pixels below.
        if (!numbers(spec.value("size", json()), ex, &size, error) || size.size() != 2 || size[0] < 1 || size[1] < 1) {
            if (error->empty()) *error = "\"size\" must be [width, height]";
            *error = "size: " + *error;
            return false;
        }
    }
    job->frame_w = int(std::lround(size[0]));
    job->frame_h = int(std::lround(size[1]));
    job->note = spec.value("note", std::string());
    job->columns = spec.value("columns", 0);
    for (size_t f = 0; f < frames.size(); ++f) {
        // Each frame starts from a fresh copy, so a value set by one frame does not leak into the
        // next.
        Params p = params;
        merge(&p, frames[f]);
        // Set after the merge, so a frame cannot override its index, which counts from 0.
        p["frame"] = std::to_string(f);
        p["frames"] = std::to_string(frames.size());
        // Two-stage drawing for icons: the inner template is expanded first, and the result
        // becomes the parameter "embed" of the outer one. embed_size must hold two values whenever
        // an inner template is given.
        if (!embed_src.empty()) {
            // The embedded picture sees its own size as W and H.
            Params inner = p;
            inner["W"] = fmt_num(embed_size[0]);
            inner["H"] = fmt_num(embed_size[1]);
            std::string text;
            Expander iex(c.palette, inner);
            iex.set_include_dir(c.art_dir);
            if (!iex.expand(embed_src, &text, error)) {
                *error = embed_template + ": " + *error;
                return false;
            }
            // The outer template gets the inner size as SW and SH, so it can scale the embedded
            // picture to fit.
            p["SW"] = inner["W"];
            p["SH"] = inner["H"];
            p["embed"] = body_of(text);
        }
        // Set only after the inner copy was taken, so here W and H mean the size of this job's own
        // frame.
        p["W"] = std::to_string(job->frame_w);
        p["H"] = std::to_string(job->frame_h);
        std::string svg;
        Expander ex(c.palette, p);
        ex.set_include_dir(c.art_dir);
        if (!ex.expand(tpl, &svg, error)) {
            *error = tpl_rel + " frame " + std::to_string(f) + ": " + *error;
            return false;
        }
        job->svgs.push_back(std::move(svg));
        // These fields are evaluated once, with the first frame's parameters, and hold for the
        // whole job. W and H are known by now: an anchor of "W/2" in a frame 64 wide gives 32.
        if (f == 0) {
            std::vector<double> blank;
            // Wrapped in a list so that numbers() can evaluate it; a JSON true goes through
            // scalar() as "1".
            if (!numbers(json::array({spec.value("blank_ok", json(0))}), ex, &blank, error)) {
                *error = "blank_ok: " + *error;
                return false;
            }
            job->blank_ok = blank[0] != 0;
            if (!numbers(spec.value("anchor", json()), ex, &job->anchor, error) ||
                !numbers(spec.value("footprint", json()), ex, &job->footprint, error)) {
                *error = "anchor/footprint: " + *error;
                return false;
            }
        }
    }
    return true;
}

// "each": {"a": [1, 2], "b": [{"x": 1, "y": 2}, ...]}: one copy of the output per combination,
// first list slowest; a plain value sets its key in "params", an object merges into "params".
void expand_each(const json& given, std::vector<json>* out) {
    // nlohmann::json keeps object keys sorted, so the first list is the first by name, not the
    // first written in the manifest.
    std::vector<std::pair<std::string, json>> lists;
    for (const auto& [k, v] : given["each"].items())
        if (v.is_array() && !v.empty()) lists.emplace_back(k, v);
        else if (!v.is_array()) lists.emplace_back(k, json::array({v}));
        else return;  // an empty list: no combinations
    std::vector<size_t> at(lists.size(), 0);
    for (;;) {
        // Each combination starts from the full output. "each" is removed because it has been used
        // up.
        json one = given;
        one.erase("each");
        if (!one.contains("params") || !one["params"].is_object()) one["params"] = json::object();
        for (size_t i = 0; i < lists.size(); ++i) {
            const json& v = lists[i].second[at[i]];
            // An object adds its own keys and the name of its list is not set. If two lists set
            // the same key, the later list wins.
            if (v.is_object())
                for (const auto& [k2, v2] : v.items()) one["params"][k2] = v2;
            else
                one["params"][lists[i].first] = v;
        }
        out->push_back(std::move(one));
        // Counts up like an odometer with the last list as the fastest wheel. Sizes 2 and 3 give
        // 0,0 0,1 0,2 1,0 1,1 1,2; then both wheels wrap, i reaches 0 and the function ends after
        // six copies.
        size_t i = lists.size();
        while (i > 0 && ++at[i - 1] == lists[i - 1].second.size()) at[--i] = 0;
        if (i == 0) return;
    }
}

}  // namespace

bool load_palette(const std::string& path, Params* out, std::string* error) {
    std::string text;
    if (!read_text(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = path + " is not a JSON object";
        return false;
    }
    flatten(j, "", out);
    // Each entry must be a colour itself; one that names another entry is refused. On failure the
    // entries read so far stay in *out.
    for (const auto& [name, value] : *out) {
        Rgb c;
        if (!parse_hex(value, &c)) {
            *error = path + ": \"" + name + "\" is not a #RRGGBB colour";
            return false;
        }
    }
    return true;
}

std::vector<Job> load_manifest(const std::string& art_dir, const std::string& manifest_path,
                               const Params& palette, std::vector<std::string>* errors) {
    std::vector<Job> jobs;
    // Messages name the manifest relative to the folder that holds the art folder.
    const std::string rel = fs::relative(manifest_path, fs::path(art_dir).parent_path()).string();
    std::string text;
    if (!read_text(manifest_path, &text)) {
        errors->push_back(rel + ": cannot read");
        return jobs;
    }
    json m = json::parse(text, nullptr, false);
    if (m.is_discarded() || !m.is_object() || !m.contains("outputs") || !m["outputs"].is_array()) {
        errors->push_back(rel + ": not JSON with an \"outputs\" list");
        return jobs;
    }
    Params defaults;
    merge(&defaults, m.value("defaults", json::object()));
    const json framesets = m.value("framesets", json::object());
    Ctx ctx{art_dir, palette, rel};
    const json shared = m.value("output_defaults", json::object());
    // An output with "each" stands for one output per combination of its lists.
    std::vector<json> outputs;
    for (const auto& given : m["outputs"]) {
        // Tested on the output itself, before the shared fields are added, so an "each" in
        // "output_defaults" has no effect.
        if (given.is_object() && given.contains("each")) expand_each(given, &outputs);
        else outputs.push_back(given);
    }
    for (const auto& given : outputs) {
        std::string error;
        if (!given.is_object()) {
            errors->push_back(rel + ": an output is not an object");
            continue;
        }
        // Shared fields first; "params", "icon" and "mask" merge key by key.
        json spec = shared;
        // Any other field replaces the shared one whole. An "icon" or "mask" that is not an object
        // does so too, so "icon": false switches off a shared icon for one output.
        for (const auto& [k, v] : given.items()) {
            if ((k == "params" || k == "icon" || k == "mask") && v.is_object() && spec.contains(k) && spec[k].is_object())
                for (const auto& [k2, v2] : v.items()) spec[k][k2] = v2;
            else
                spec[k] = v;
        }
        // A label for error messages only; placeholders in it are not expanded.
        const std::string out = spec.value("params", json::object()).value("name", spec.value("out", std::string("?")));
        std::vector<json> frames;
        const json fr = spec.value("frames", json());
        if (fr.is_string()) {
            const json set = framesets.value(fr.get<std::string>(), json());
            if (!set.is_array()) {
                errors->push_back(rel + " (" + out + "): no frame set \"" + fr.get<std::string>() + "\"");
                continue;
            }
            frames.assign(set.begin(), set.end());
        } else if (fr.is_array()) {
            frames.assign(fr.begin(), fr.end());
        }
        // With no frames given, or an empty list, the output is a single picture with no extra
        // parameters.
        if (frames.empty()) frames.push_back(json::object());
        Job job;
        // Built first because the icon needs its frame size; if it fails, the siblings, mask and
        // icon are skipped as well.
        if (!build(ctx, spec, defaults, frames, "", {}, &job, &error)) {
            errors->push_back(rel + " (" + out + "): " + error);
            continue;
        }
        // Sibling pictures from the same parameters with their own frames ("_ripe" looks).
        for (const auto& extra : spec.value("also", json::array())) {
            if (!extra.is_object()) continue;
            // Starts from the merged output, and each field of the entry replaces the old one
            // whole: a "params" here does not merge with the picture's. An entry without its own
            // "out" would keep the picture's path.
            json aspec = spec;
            for (const char* k : {"icon", "mask", "also"}) aspec.erase(k);
            for (const auto& [k, v] : extra.items()) aspec[k] = v;
            std::vector<json> aframes;
            // The set is taken by reference with [] below, because value() returns a copy, and
            // begin and end from two copies would not belong together.
            const json af = aspec.value("frames", json());
            if (af.is_array()) aframes.assign(af.begin(), af.end());
            else if (af.is_string() && framesets.value(af.get<std::string>(), json()).is_array())
                aframes.assign(framesets[af.get<std::string>()].begin(), framesets[af.get<std::string>()].end());
            if (aframes.empty()) aframes.push_back(json::object());
            Job also;
            if (!build(ctx, aspec, defaults, aframes, "", {}, &also, &error)) {
                errors->push_back(rel + " (" + out + " also): " + error);
            } else {
                // A sibling may be a tint layer of its own (one colour mask of several).
                if (extra.value("tint", false)) also.post = "mask";
                jobs.push_back(std::move(also));
            }
        }
        // A mask is the same picture made white, its shading kept in alpha, for tinting.
        if (spec.contains("mask") && spec["mask"].is_object()) {
            // Only the path differs from the picture. With the same frames and size, the mask
            // lines up with it frame by frame.
            json mspec = spec;
            mspec["out"] = spec["mask"].value("out", std::string());
            Job mask;
            if (!build(ctx, mspec, defaults, frames, "", {}, &mask, &error)) {
                errors->push_back(rel + " (" + out + " mask): " + error);
            } else {
                mask.post = "mask";
                jobs.push_back(std::move(mask));
            }
        }
        // The icon draws the world picture (one of its frames) inside the icon template.
        if (spec.contains("icon") && spec["icon"].is_object()) {
            const json& ic = spec["icon"];
            // "frame" is a frame of the world picture, or its own parameters (a look not in the strip).
            const json fsel = ic.value("frame", json(0));
            // -1 stands for no frame of the strip; like an index past the end, it leads to a frame
            // without parameters of its own.
            const int f = fsel.is_number_integer() ? fsel.get<int>() : -1;
            Job icon;
            json ispec = ic;
            json iparams = spec.value("params", json::object());
            const json own = ic.value("params", json::object());
            for (const auto& [k, v] : own.items()) iparams[k] = v;
            ispec["params"] = iparams;
            // For icons the order from low to high is "defaults", "icon_defaults", the picture's
            // "params", the icon's "params", then the chosen frame. A picture's parameter thus
            // beats one from "icon_defaults".
            Params base = defaults;
            merge(&base, m.value("icon_defaults", json::object()));
            // The list has one entry, so inside the icon "frame" is 0 and "frames" is 1 whichever
            // frame was picked; only the parameters of that frame carry over.
            const std::vector<json> one = {fsel.is_object()                         ? fsel
                                           : f >= 0 && size_t(f) < frames.size() ? frames[f]
                                                                                  : json::object()};
            const std::vector<double> src = {double(job.frame_w), double(job.frame_h)};
            if (!ispec.contains("size")) ispec["size"] = m.value("icon_size", json::array({96, 96}));
            if (!ispec.contains("template")) ispec["template"] = m.value("icon_template", std::string());
            // The icon's template is the outer one and the picture's template is embedded, drawn
            // at the picture's own frame size.
            if (!build(ctx, ispec, base, one, spec.value("template", std::string()), src, &icon, &error)) {
                errors->push_back(rel + " (" + ic.value("out", std::string("?")) + "): " + error);
            } else {
                jobs.push_back(std::move(icon));
            }
        }
        // The picture goes in after its companions, since the move empties the job and the icon
        // still needed its size.
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace mv::artgen
