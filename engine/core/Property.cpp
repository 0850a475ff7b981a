/*
 * Turns the outcome of a property write into a phrase without a subject, so a caller can put the
 * class name in front, as PropertyTable::warn does.
 */
#include "engine/core/Property.h"

namespace mv {

std::string describe_property_result(PropertyResult r, std::string_view name, Variant::Type wanted,
                                     const Variant& value) {
    const std::string n = "'" + std::string(name) + "'";
    switch (r) {
        case PropertyResult::Ok: return "set " + n;
        case PropertyResult::Unknown: return "has no property " + n;
        case PropertyResult::ReadOnly: return "property " + n + " is read-only";
        case PropertyResult::WrongType:
            return "property " + n + " wants " + Variant::type_name(wanted) + ", not " +
                   Variant::type_name(value.type()) + " " + value.to_string();
        case PropertyResult::Refused: return "property " + n + " refused " + value.to_string();
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "property " + n;
}

}  // namespace mv
