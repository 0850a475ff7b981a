// The frog of a host (scene "Frogs/frog", the child "Frog" of a pond or a frog seat): empty
// most of the time; the ticker's frog step lets a frog of the zone arrive, it stays 25 s,
// is petted by a held click (hearts) or opens its frog panel on a short one, eats a jar lying
// on its host by its recipe's order (the world meal registers it, known then tamed) and fades
// out. Its picture is baked once per arrival from the pose's mask frames and plays looping.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/core/HostContracts.h"
#include "game/core/Selectable.h"
#include "game/core/FrogData.h"

namespace miravel {

// The frog panel that a click on a world frog opens (the vurezado in single-frog mode).
class IFrogPanel {
public:
    virtual ~IFrogPanel() = default;
    virtual void singlefrogpanel(const FrogRef& frog, bool fromgrid) = 0;
    virtual void modulateON() = 0;
    mv::Ref<mv::Node> sendingfrog;  // the world frog that opened it
};

// The pad cursor's petting hand.
class IPetCursor {
public:
    virtual ~IPetCursor() = default;
    virtual void petanimal(bool on) = 0;
};

class WorldFrog : public mv::Node2D, public IFrog {
public:
    static constexpr double frogtime = 25.0;   // the stay after an arrival
    static constexpr double mealstay = 10.0;   // the stay after a meal or a closed panel
    static constexpr double freezestep = 2.0;  // a held frog looks again this often
    static constexpr double arrivewait = 0.2;
    static constexpr double fadein = 0.6;
    static constexpr double fadeout = 1.0;
    static constexpr double leavecooldown = 2.0;
    static constexpr double pethold = 0.5;     // a press held this long pets
    static constexpr double petcooldown = 0.5;
    static constexpr double worldscale = 0.45;  // the 200 px masks over a one-cell pond, which still shows
    static constexpr const char* kScene = "Frogs/frog";
    static constexpr const char* kPanelScene = "Frogs/vurezado";

    explicit WorldFrog(std::string name = "Frog");
    static void register_scene();

    // ---- state (names as the rest of the game reads them)
    FrogRef frogdata = make_frog("", "", "");  // the present frog: the registered record once known
    bool frogknown = false;
    bool frogtamed = false;
    bool frogfreeze = false;
    bool frogispetted = false;
    std::string insectjar;  // during an arrival: the insect of the host's jar
    std::string frogtype = "sittingfrog";
    mv::Rng rng;            // the frog's own dice: re-use, known pick, colours

    // ---- IFrog
    bool frogspawn() override;
    void Frogtimer_timeout() override;
    void flipfrog(bool flipped) override;

    FrogRef randomfrog();
    void checkfrogstatus();
    void checkinsectjar() override;
    void openfrogpanel();
    // The frog panel closed: the frog stays 10 s more and shows what the panel changed.
    void frogpanelclosed();
    void petthefrog();
    void unpetthefrog();
    void freezetween();
    // The world meal's registration, after a slot was marked on `frogdata`.
    void vurezadoimpact(const std::string& shapes, const std::string& col1, const std::string& col2,
                        const std::array<bool, 4>& food);

    // ---- the edit-mode sign
    void on_frogsign_clicked(const mv::InputEvent& ev);
    void hovereffect(mv::Area2D* area);
    void unhovereffect(mv::Area2D* area);

    // ---- what the scene and tests look at
    bool present() const;             // a frog shows on the host
    const std::string& pose() const { return pose_; }
    mv::Timer* frogtimer() const { return frogtimer_.get(); }
    mv::Timer* cooldown() const { return cooldown_.get(); }
    mv::Timer* pettimer() const { return pettimer_.get(); }
    mv::Sprite* picture() const { return picture_.get(); }
    const mv::AnimatedTextureRef& frames() const { return frames_; }
    mv::Area2D* frogarea() const { return frogarea_.get(); }
    bool highlighted() const;

    void ready() override;
    void unhandled_input(const mv::InputEvent& ev) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Node* host() const { return get_parent(); }
    IFrogHost* hostframe() const { return dynamic_cast<IFrogHost*>(get_parent()); }
    bool hostplaced() const;
    void areainput(const mv::InputEvent& ev);
    void setclickable(bool on);
    void placemarks();
    void showhearts(bool on);
    void knownmarks();
    void tamedmarks();
    void mealshow();
    void leaveregistry();
    mv::Task arriving();
    mv::Task leaving();
    mv::Task openingpanel();
    mv::Task cooling();
    mv::Task mealing(mv::Vector2 target);

    mv::Ref<mv::Sprite> picture_;
    mv::Ref<mv::Sprite> glow_, mark_, signimg_;
    mv::Ref<mv::AnimatedSprite> tongue_, burst_;
    mv::Ref<mv::Particles> hearts_;
    mv::Ref<mv::Area2D> frogarea_, signarea_;
    mv::Ref<mv::Node2D> editorsign_, frogpos_;
    mv::Ref<mv::Timer> frogtimer_, cooldown_, pettimer_;
    mv::Ref<mv::Tween> fade_;
    mv::AnimatedTextureRef frames_, glowframes_;
    std::string pose_;
    bool padover_ = false;   // the pad cursor's area is over the frog
    bool padpetting_ = false;
};

// The edit-mode sign over a present frog: the click arbitration hands it its win.
class FrogSign : public mv::Node2D, public ISelectable {
public:
    explicit FrogSign(std::string name = "Editorfrog") : mv::Node2D(std::move(name)) {}
    void objectselected() override;
};

}  // namespace miravel
