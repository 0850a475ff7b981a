// Money changes asked of the HUD on the bus. Every change lands on gamestate.money at once, so
// a purchase checked in the same frame sees what is really held; only the top bar's figure
// counts towards it over half a second.
#include <algorithm>
#include <cmath>

#include "engine/ui/Label.h"
#include "game/hud/HUD.h"

namespace miravel {

void HUD::moneyup(int64_t amount, const std::string& reason, const std::string& location) {
    GameState& gs = gamestate();
    amount = std::max<int64_t>(0, amount);  // a gain never takes money away
    gs.report_money_change("increase", amount, reason, location);
    gs.money += amount;
    gs.totalmoney += amount;
}

void HUD::moneydown(int64_t amount, const std::string& reason, const std::string& location) {
    GameState& gs = gamestate();
    const int64_t spent = std::clamp<int64_t>(amount, 0, std::max<int64_t>(0, gs.money));
    gs.report_money_change("decrease", spent, reason, location);
    gs.money -= spent;
}

void HUD::showmoneynow() {
    count_.from = count_.to = static_cast<double>(gamestate().money);
    count_.shown = count_.to;
    count_.elapsed = kMoneyCount;
    if (auto* l = part<mv::Label>("%money")) l->set_text(std::to_string(shownmoney()));
}

int64_t HUD::shownmoney() const { return static_cast<int64_t>(std::llround(count_.shown)); }

void HUD::countmoney(double dt) {
    const auto target = static_cast<double>(gamestate().money);
    if (target != count_.to) {
        // A change during a count starts a fresh one from the figure on show, so the figure
        // never jumps and always ends on what is held.
        count_.from = count_.shown;
        count_.to = target;
        count_.elapsed = 0.0;
    }
    count_.elapsed += dt;
    const double t = std::clamp(count_.elapsed / kMoneyCount, 0.0, 1.0);
    count_.shown = count_.from + (count_.to - count_.from) * t;
    if (auto* l = part<mv::Label>("%money")) l->set_text(std::to_string(shownmoney()));
}

}  // namespace miravel
