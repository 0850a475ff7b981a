// The pieces every placeable object scene shares: its object menu under "Menu/Menu", the
// drag component "objectmover", the carried look (shadow, outline), the corner markers and
// its record in the current zone's list. Wetland objects and furniture use them alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Variant.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"

namespace miravel {

namespace parts {

inline constexpr const char* moverscene = "Objects/objectmover";
inline constexpr const char* menuscene = "Objects/objectmenu";
inline constexpr const char* infoscene = "Objects/objectinfo";

// The first node named `name` below `from`, depth first; nullptr when none.
mv::Node* find_descendant(const mv::Node* from, std::string_view name);
// True for `obj` itself and every node below it.
bool is_own(const mv::Node* obj, const mv::Node* node);

// The editor's menu scene as the child "Menu" of `holder`, when it is registered.
void fillmenu(mv::Node2D& holder);
// Adds the editor's drag component as the child "objectmover" (nothing when it is not
// registered yet); returns it or nullptr.
mv::Node* addmover(mv::Node* obj);
// The drag component follows the pointer only while it is on.
void switchmover(mv::Node* mover, bool on);

// The menu stands at the marker, never reads mirrored: x scale and x follow the object's flip.
void placemenu(mv::Node2D* holder, const mv::Node2D* marker, bool flipped, double size);
// The drop button's tint and the menu's own flag after a placement test.
void showplaceable(mv::Node* menu, bool placeable);
void setdelicon(mv::Node* menu, const std::string& picture);
void hidemovebutton(mv::Node* menu);

// A black copy of `sprite` named "shadow", first among `obj`'s children (drawn behind it).
mv::Sprite* makeshadow(mv::Node* obj, const mv::Sprite& sprite, mv::Vector2 offset, mv::Color color);
void dropshadow(mv::Node* obj);
// Markers "topleft" and "bottomright" at the corners of the sprite's rectangle.
void setcorners(mv::Node* obj, const mv::Sprite& sprite, mv::Ref<mv::Node2D>& topleft,
                mv::Ref<mv::Node2D>& bottomright);

// Values of a record or item definition, taken only when present with the right type.
void take(const mv::Dictionary& d, const char* key, std::string& out);
void take(const mv::Dictionary& d, const char* key, bool& out);
void take(const mv::Dictionary& d, const char* key, int64_t& out);

// The area's first shape becomes `outline` (a shape is made when it has none).
void setshape(mv::Area2D* area, std::vector<mv::Vector2> outline);

// The list of the zone on screen (home, billabong, mangrove); nullptr elsewhere.
mv::Array* zonelist();
// The record whose "ID" reads as `id`; nullptr when none or `id` is "".
mv::Variant* findrecord(mv::Array& list, const std::string& id);
// The record's objdata, made a dictionary when it is missing or of another kind.
mv::Dictionary& objdata_of(mv::Variant& record);
// The objdata of the current zone's record `id` after writing its "position"; nullptr (and
// nothing written) when there is no such record.
mv::Dictionary* writeposition(const std::string& id, mv::Vector2 position);

// Opens the info panel under Game/UI for `obj`; negative counters for objects that do not ripen.
void openinfo(mv::Node* obj, const std::string& type, double harvesttimer = -1, int64_t ripetime = -1);

void arrowcursor();
void movecursor();

}  // namespace parts

}  // namespace miravel
