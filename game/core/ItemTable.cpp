// The item table is parsed once; each lookup hands out a copy the caller may change.
#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "game/core/GameState.h"

namespace miravel {

void GameState::reload_item_table() {
    item_table_.clear();
    item_index_.clear();
    Variant table = mv::get_json("Objects/objectdata.json");
    for (const Variant& rec : table.as_array()) {
        if (!rec.is_dict()) continue;
        // A later record of the same name wins, as a full walk of the file would give.
        const std::string name = rec["name"].as_string();
        auto it = item_index_.find(name);
        if (it != item_index_.end()) {
            item_table_[it->second] = rec.as_dict();
        } else {
            item_index_[name] = item_table_.size();
            item_table_.push_back(rec.as_dict());
        }
    }
    item_table_loaded_ = true;
}

Dictionary GameState::getItemData(const std::string& item) {
    if (!item_table_loaded_) reload_item_table();
    auto it = item_index_.find(item);
    if (it == item_index_.end()) return Dictionary{};
    return item_table_[it->second];
}

}  // namespace miravel
