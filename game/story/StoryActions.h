// Small actions that the story director and the dialogue instructions share: the HUD's hint
// label, a mini-tutorial page waited for, an objective given, the journal.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace mv {
class Node;
}

namespace miravel::story {

// The HUD's hint label Game/UI/%Tutotext shows the translation of `key`; one console line
// when the HUD has no such label.
void hint(const mv::Node* from, const std::string& key);
void hidehint(const mv::Node* from);
// Queues the mini-tutorial page and waits until a page says it is done.
mv::Task page(std::string name);
// Appends {"name", "status": "todo"} with "offset" when given.
void objective(const std::string& name, std::optional<int64_t> offset = std::nullopt);
// Opens the album at its journal.
void journal();

}  // namespace miravel::story
