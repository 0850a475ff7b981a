/*
 * Turns frog records into plain dictionaries and back, and keeps them grouped by species. The
 * lists hold shared pointers: frogs_to_array writes out the values, and frogs_from_array builds
 * new records that share nothing with the ones written. FrogsBySpecies searches a vector of pairs
 * from the front, which keeps the species in the order they were added.
 */
#include "game/core/FrogData.h"

namespace miravel {

using mv::Array;
using mv::Dictionary;
using mv::Variant;

int FrogData::meals() const {
    int n = 0;
    for (bool eaten : food) n += eaten ? 1 : 0;
    return n;
}

Dictionary FrogData::to_dict() const {
    return Dictionary{{"shapes", shapes},
                      {"col1", col1},
                      {"col2", col2},
                      {"food", Array{food[0], food[1], food[2], food[3]}},
                      {"name", name}};
}

FrogData FrogData::from_dict(const Dictionary& d) {
    FrogData f;
    f.shapes = d["shapes"].as_string();
    f.col1 = d["col1"].as_string();
    f.col2 = d["col2"].as_string();
    f.name = d["name"].as_string();
    const Variant& food = d["food"];
    if (food.is_array())
        for (size_t i = 0; i < 4 && i < food.size(); ++i) f.food[i] = food[i].as_bool();
    return f;
}

FrogRef make_frog(std::string shapes, std::string col1, std::string col2, std::array<bool, 4> food,
                  std::string name) {
    auto f = std::make_shared<FrogData>();
    f->shapes = std::move(shapes);
    f->col1 = std::move(col1);
    f->col2 = std::move(col2);
    f->food = food;
    f->name = std::move(name);
    return f;
}

FrogRef copy_frog(const FrogData& frog) { return std::make_shared<FrogData>(frog); }

Array frogs_to_array(const FrogList& frogs) {
    Array out;
    out.reserve(frogs.size());
    // Null entries are passed over, so the result may be shorter than the list.
    for (const FrogRef& f : frogs)
        if (f) out.push_back(f->to_dict());
    return out;
}

FrogList frogs_from_array(const Array& records) {
    FrogList out;
    out.reserve(records.size());
    for (const Variant& r : records)
        if (r.is_dict()) out.push_back(std::make_shared<FrogData>(FrogData::from_dict(r.as_dict())));
    return out;
}

std::string frogkey(const std::string& shapes, const std::string& col1, const std::string& col2) {
    // substr takes what there is: a one-letter id adds one letter and an empty one adds nothing,
    // so the key may be shorter than six.
    return shapes.substr(0, 2) + col1.substr(0, 2) + col2.substr(0, 2);
}

FrogList& FrogsBySpecies::operator[](const std::string& species) {
    if (FrogList* list = find(species)) return *list;
    // Growing the vector may move its entries: a list reference taken earlier must not be used
    // after a new species is added here.
    return lists_.emplace_back(species, FrogList{}).second;
}

const FrogList& FrogsBySpecies::operator[](const std::string& species) const {
    // Static, so the reference handed out outlives the call.
    static const FrogList none;
    const FrogList* list = find(species);
    return list ? *list : none;
}

const FrogList* FrogsBySpecies::find(const std::string& species) const {
    for (const Entry& e : lists_)
        if (e.first == species) return &e.second;
    return nullptr;
}

FrogList* FrogsBySpecies::find(const std::string& species) {
    for (Entry& e : lists_)
        if (e.first == species) return &e.second;
    return nullptr;
}

Dictionary FrogsBySpecies::to_dict() const {
    Dictionary d;
    for (const Entry& e : lists_) d[e.first] = frogs_to_array(e.second);
    return d;
}

}  // namespace miravel
