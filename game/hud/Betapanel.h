// The beta question, component "UI/betapanel": asks the player to tell us about the game.
// Yes opens our feedback form in the browser (its address is read from UI/links.json of the
// resource folder); No goes back to the game. It stays away during the early tutorial.
#pragma once

#include <string>

#include "engine/ui/Button.h"

namespace miravel {

class Betapanel : public mv::Control {
public:
    static constexpr int kTutorialUntil = 35;
    static constexpr const char* kScene = "UI/betapanel";
    static constexpr const char* kLinks = "UI/links.json";

    explicit Betapanel(std::string name = "betapanel");
    static void register_scene();

    // The feedback form's address from the links file; "" when it has none.
    static std::string feedback_address();

    void _on_Buttonyes_pressed();
    void _on_Buttonno_pressed();

    void ready() override;

private:
    void close();
    mv::Ref<mv::Button> no_;
    bool closed_ = false;
};

}  // namespace miravel
