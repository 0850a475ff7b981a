// `gamestate`: every field of the game that outlives a scene, the signal bus,
// save and load, the item table and the rewarded-ad bookkeeping.
// Fields are public and read and written directly by the whole game. The saved ones take their
// fresh values from the save table (SaveSchema.cpp), which also names their keys in the file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/render/Image.h"
#include "game/core/BusTypes.h"
#include "game/core/FrogData.h"

namespace mv {
class AnimationPlayer;
}

namespace miravel {

using mv::Array;
using mv::Dictionary;
using mv::Signal;
using mv::Variant;
using mv::Vector2;

class GameState : public mv::Node {
public:
    GameState();
    ~GameState() override;

    // ---------------------------------------------------------------- editions
    bool satchelversion = true;
    bool zumoversion = false;
    bool brainvaleversion = false;
    bool skip_ad = false;
    bool debug_version = false;
    bool mobilephone = false;
    int timeaccelerator = 1;

    // ------------------------------------------------------- settings and input
    Dictionary settings;
    int default_volume = 70;
    std::string lang;
    Dictionary customcontrols;
    bool joypadon = false;
    std::string OKbutton = "Icons/Switch/padA.png";
    std::string NObutton = "Icons/Switch/padB.png";
    int panspeed = 1;

    // ----------------------------------------------------------- mode of play
    std::string gamestatus = "game";
    std::string location = "home";
    bool editoron = false;
    bool camdragon = true;
    bool objselected = false;
    mv::Ref<mv::Node> selectedobject;
    std::vector<mv::Ref<mv::Node>> clickedobjects;
    Array currentevents;
    std::vector<mv::Ref<mv::Node>> wetlandgrids;

    // ------------------------------------------------------ time and progress
    int dayingame{};
    int hour{};
    int minutes{};
    int timeingame{};
    Dictionary lastconnected;
    uint64_t lastsave = 0;
    std::string savefailure;  // why the last save failed, so it is said once
    // A new game has begun over an old one whose save waits as the backup: the first save of
    // the new game removes it. Not saved.
    bool oldgamebackup = false;
    int64_t money{};
    int64_t totalmoney{};
    int64_t reputation{};
    int64_t totalreputation{};
    int64_t level{};

    // ------------------------------------------------------------ possessions
    Dictionary storage;
    Dictionary products;
    Array inventory;
    // Insect jars out of the inventory and on no frog seat yet (invitems). Not saved as such:
    // the save counts them as inventory, and a zone change or quitting puts them back.
    Array jarsout;
    int inventorymax = 30;
    Array helpers;
    Array tech;
    Array palette;
    Dictionary playerhut;
    Array ownedinhut;
    Array openedzones;
    Array usedfurniture;

    // ----------------------------------------------------------- zone objects
    Array homeobj;
    Array billabongobj;
    Array mangroveobj;
    Array wetlandobj;
    Array weeds;
    Array flowers;

    // ---------------------------------------------------------------- ecology
    int COproduction = 700;
    int COcapture = 0, bongcapture = 0, grovecapture = 0;
    int biodiv = 0, bongbiodiv = 0, grovebiodiv = 0;
    int bioscore{}, bongscore{}, grovescore{};
    Dictionary frogmix, bongfrogmix, grovefrogmix;
    Dictionary insectmix, bonginsectmix, groveinsectmix;

    // ------------------------------------------------------ story and tutorial
    Array events;
    Array objectives;
    Dictionary achievement;
    Array steamachievements;
    Array tutorial;
    bool tutorialON{};
    int tutosteps{};
    Array albumcontent;
    Dictionary pixrates;
    Dictionary photoquest;
    Dictionary wetlandquest;

    // ------------------------------------------------------------------ frogs
    // The registry: every registered record once in `knownfrogs` (registration order, saved) and
    // the same record in its species' list of `vurezado` (rebuilt at load, not saved).
    FrogList knownfrogs;
    FrogList frogsonscreen;
    FrogsBySpecies vurezado;
    Array frogshapes;
    Dictionary frogcolors;
    Dictionary recipes;
    Dictionary frogtypes;
    Dictionary frog_shape_chinese_name;
    Dictionary frog_color_chinese_name;
    Dictionary jarnames;    // jar item id -> the insect in it
    Dictionary insectjars;  // insect -> its jar item id

    // ------------------------------------------------------ folders and limits
    std::string savepath = "SAVES/";
    std::string savefile = "savedgame.save";
    std::string albumpath = "ALBUM/";
    std::string vurezadopath = "VUREZADO/";
    int maxpic = 18;

    // ------------------------------------------------------------ rewarded ads
    Dictionary ad_reward_times;
    Dictionary ad_reward_usage;
    int total_accelerate_production_time = 300;
    int total_auto_collect_time = 900;

    // --------------------------------------------------- nodes and randomness
    mv::Ref<mv::Node> UInode;
    mv::Ref<mv::Node> playernode;
    mv::Ref<mv::Node> cameranode;
    mv::Rng randnb;

    // The save password is a build setting (never printed).
    std::string save_password;
    // Top-level keys of the loaded save that this build does not know (a later build's), saved
    // again as they came.
    Dictionary unknownsavekeys;
    // Saves that could not be read, moved aside by the loads of this run under the names given
    // (relative to the user folder), oldest first: the title screen tells the player of them.
    std::vector<std::string> unreadablesaves;

    // ------------------------------------------------------------- signal bus
    // Typed payloads: a sender with the wrong values does not compile.
    Signal<> openactionpanel;
    Signal<bool> closeactionpanel;  // a full-screen panel opens: the menu's toggle hides too
    Signal<> openwetlandpanel;
    Signal<> closewetlandpanel;
    Signal<> openharvestmenu;
    Signal<> closeharvestmenu;
    Signal<> editorON;
    Signal<> editorOFF;
    Signal<> toggleUI;
    Signal<> toggleEditor;
    Signal<> dialogover;
    Signal<> adjustcam;
    Signal<std::string, std::string, SignPicture> popupsign;  // title, second line ("" hides it), picture
    Signal<int64_t, std::string, std::string> moneyup;    // amount, reason, location
    Signal<int64_t, std::string, std::string> moneydown;  // amount, reason, location
    Signal<std::string> simplepopup;  // message or translation key
    Signal<std::string, int64_t> popupcollect;  // picture, amount
    Signal<> padcursorON;
    Signal<> padcursorOFF;
    Signal<> openjournal;
    Signal<bool> loadingscreen;  // shown
    Signal<std::string, Variant> UIpopup;  // kind ("dialog", "event", "tutorial", "minitutorial"), payload
    Signal<> closeachievement;
    Signal<Vector2> walktoobject;  // world point
    Signal<std::string> animate;    // "sitting" or "idle"
    Signal<std::string> playerdir;  // "left" or "right"
    Signal<int, std::string> erasepic;  // vurezado slot and file name; slot -1: an album photo
    Signal<> selectpic;
    Signal<std::string, std::string, int, Dictionary> selectobj;  // scene path, type, index, objdata
    Signal<std::string, Dictionary> recycleobj;  // type, objdata
    Signal<> gohomezone;
    Signal<> gowetlands;
    Signal<> gobillabong;
    Signal<> gomangrove;
    Signal<std::string, Vector2> harvestready;   // item, screen position
    Signal<std::string, Vector2> insectcollect;  // insect, screen position
    Signal<> tutofinished;
    Signal<TipRequest> tutopopup;
    Signal<> tutounpop;
    Signal<Vector2, std::string> tutoarrow;  // screen point, side
    Signal<> tutoarrowstop;
    Signal<> tutoover;
    Signal<CameraMove> cameramove;
    Signal<bool> cameradrag;  // dragging allowed
    Signal<> camstable;
    Signal<std::string> openzone;  // "zone1" or "zone3"
    Signal<> wetlandflowers;
    Signal<> calcfinished;
    Signal<std::string> event;  // event name
    Signal<> sleep;
    Signal<> checkobjectives;
    Signal<> hedgehog;
    Signal<> firefly;
    Signal<> openhelpers;
    Signal<> check_accelerate_production;
    Signal<> check_auto_collect;
    Signal<> auto_harvest;
    Signal<> reset_storage_limit_signal;

    // ------------------------------------------------------------ operations
    int diceroll(int maxnum);
    Vector2 getstretchvec() const;
    Vector2 getstretchvec(double w, double h) const;
    void applysettings();
    void applycustomcontrols();
    void displaypadAB();
    void joypadchanged(int id, bool connected);
    // A picture of its own copied from a picture file of the resource folder (empty if unreadable).
    mv::Image loadtoimg(const std::string& path);
    // Rebuilds `vurezado` from `knownfrogs`: one empty list per species of `recipes`, then each
    // record under its species. A second record of one triple (a damaged save) is folded into
    // the first: meals and a name are kept, the double goes.
    void fillvurezado();
    // The registered record of the triple, or null. Looked up in the species' list.
    FrogRef findfrog(const std::string& shapes, const std::string& col1, const std::string& col2) const;
    // Puts a new record into both views; a triple already registered is not added twice and
    // its registered record is returned instead. Null for a null record.
    FrogRef addknownfrog(FrogRef frog);
    // "芒橙跳跳蛙": the characters of the two colours, then the species' display name.
    std::string frogdisplayname(const std::string& shapes, const std::string& col1, const std::string& col2) const;
    void debugtext(const std::string& text);

    // save file
    void savegame(bool saveicon = true, bool forcesave = false);
    void savegamedelayed();
    bool loadgame();
    std::string gensaveID();
    void checkdoubles(Array& arr);
    void tutorialsequence();
    Dictionary build_savedata() const;
    std::string save_file_path() const;

    // item table
    Dictionary getItemData(const std::string& item);
    void reload_item_table();

    // rewarded ads, storage limit, level and money reports
    int64_t get_ad_reward_data(const std::string& key) const;
    void update_ad_reward_data(const std::string& key, int64_t data);
    // Checks the date first: a game left running past midnight offers the new day's uses.
    int64_t get_ad_reward_left_times(const std::string& key);
    void check_and_reset_ad_reward_daily();
    int get_storage_limit() const;
    void reset_storage_limit();
    bool check_and_report_level_change(const std::string& action_type = "");
    void sync_level();
    void report_money_change(const std::string& change_type, int64_t amount, const std::string& reason,
                             const std::string& location = "");
    void switchboost(bool onoroff);
    void switchsetup();

    // spawning, click arbitration and UI gating (Spawning.cpp, Dialogs.cpp)
    // Writes "state": "placed" into `objdata` at once; the object appears 0.2 s later.
    void spawn(const std::string& type, Vector2 pos, const std::string& objID, Dictionary& objdata);
    void spawn(const std::string& type, Vector2 pos, const std::string& objID);
    // The record list of a zone ("home", "billabong", "mangrove"); nullptr for another name.
    Array* zonerecords(const std::string& zone);
    // The record of `zone` whose "ID" is `id` (compared as text); nullptr when none.
    Dictionary* findrecord(const std::string& zone, const std::string& id);
    // Puts `record` into `list` in the place of the entry whose "ID" is `replaces`, or at the end.
    static void putrecord(Array& list, const Dictionary& record, const std::string& replaces = "");
    void objectselection(mv::Node* myobject, Vector2 offset = {});
    void solveobjconflict();
    bool inventoryfull() const;
    void disableUI(bool darken = true);
    void enableUI();
    bool panelopen() const;
    bool optionpanelopen() const;
    void dialog(const std::string& dialogname, mv::Node* originnode, Vector2 pos = {}, const std::string& data = "",
                bool visioconf = false, bool hideUI = true);
    void dodialog(const std::string& dialogname, mv::Node* originnode, Vector2 pos = {},
                  const std::string& data = "", bool visioconf = false, bool hideUI = true);
    // The payload of a "dialog" request as `dialog` queues it (the origin as its node path).
    void dodialog(const Array& request);

    // The plain fields by name, read-only: what dialogue conditions ("gamestate.money") may read.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

    // Shared defaults, also used by a new game.
    static Dictionary default_settings();
    static Dictionary default_customcontrols();
    static Dictionary default_storage();
    static Dictionary default_products();

private:
    mv::Task savegamedelayed_task();
    void play_saving_indicator();
    // Says why the save at `rel` cannot be used and moves a file there aside.
    void set_aside(const std::string& rel, const std::string& why);
    mv::Ref<mv::AnimationPlayer> saving_animator_;
    bool item_table_loaded_ = false;
    std::vector<Dictionary> item_table_;
    std::unordered_map<std::string, size_t> item_index_;
};

// The program-wide singletons, made once before any scene.
GameState& gamestate();
bool has_gamestate();

}  // namespace miravel
