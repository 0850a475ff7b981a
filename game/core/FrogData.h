// One frog: its species and its two colours name it; the meals of its recipe and the name the
// player gave it are what changes. A registered frog is one record shared by every list that
// shows it (the registration order, the vurezado's species lists, a frog in the world), so a meal
// or a name given through one is seen through all of them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

struct FrogData {
    std::string shapes;  // species id; "" or "nofrog" in an arrival draw: no frog comes
    std::string col1;    // body colour id
    std::string col2;    // pattern colour id (may equal col1)
    std::array<bool, 4> food{};  // slot i: the i-th insect of the species' recipe was eaten
    std::string name;    // "" = unnamed

    bool tamed() const { return food[0] && food[1] && food[2] && food[3]; }
    bool named() const { return !name.empty(); }
    int meals() const;
    bool same(const std::string& species, const std::string& body, const std::string& pattern) const {
        return shapes == species && col1 == body && col2 == pattern;
    }
    bool same(const FrogData& o) const { return same(o.shapes, o.col1, o.col2); }

    // {"shapes", "col1", "col2", "food", "name"}, in that order: the save's form.
    mv::Dictionary to_dict() const;
    // Lenient: missing texts are ""; a food that is not a list gives four uneaten slots, a short
    // one leaves the slots it lacks uneaten.
    static FrogData from_dict(const mv::Dictionary& d);
};

using FrogRef = std::shared_ptr<FrogData>;
using FrogList = std::vector<FrogRef>;

FrogRef make_frog(std::string shapes, std::string col1, std::string col2, std::array<bool, 4> food = {},
                  std::string name = "");
// A record of its own with the same values (a copy that a panel may change without touching the registry).
FrogRef copy_frog(const FrogData& frog);

mv::Array frogs_to_array(const FrogList& frogs);
// Entries that are not dictionaries are dropped.
FrogList frogs_from_array(const mv::Array& records);

// The six-letter key naming a frog's photo folder: the first two letters of the species, of the
// body colour and of the pattern colour (victulus, banana, peach: "vibape").
std::string frogkey(const std::string& shapes, const std::string& col1, const std::string& col2);
inline std::string frogkey(const FrogData& frog) { return frogkey(frog.shapes, frog.col1, frog.col2); }

// The registered frogs by species, the species in the order they were added (the recipe table's).
class FrogsBySpecies {
public:
    using Entry = std::pair<std::string, FrogList>;

    // The species' list; an unknown species gets an empty list of its own.
    FrogList& operator[](const std::string& species);
    // The species' list, or an empty one when the species is unknown.
    const FrogList& operator[](const std::string& species) const;
    bool has(const std::string& species) const { return find(species) != nullptr; }
    const FrogList* find(const std::string& species) const;
    FrogList* find(const std::string& species);
    size_t size() const { return lists_.size(); }
    bool empty() const { return lists_.empty(); }
    void clear() { lists_.clear(); }
    auto begin() const { return lists_.begin(); }
    auto end() const { return lists_.end(); }
    auto begin() { return lists_.begin(); }
    auto end() { return lists_.end(); }
    // {species: [record, ...]} in species order, for data files that read the catalogue.
    mv::Dictionary to_dict() const;

private:
    std::vector<Entry> lists_;
};

}  // namespace miravel
