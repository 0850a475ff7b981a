// `gamestate`: every field of the game that outlives a scene, the signal bus,
// save and load, the item table and the rewarded-ad bookkeeping.
// Fields are public and read and written directly by the whole game.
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
    std::string lang = "en";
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
    int dayingame = 1;
    int hour = 9;
    int minutes = 0;
    int timeingame = 0;
    Dictionary lastconnected;
    uint64_t lastsave = 0;
    std::string savefailure;  // why the last save failed, so it is said once
    int64_t money = 100;
    int64_t totalmoney = 0;
    int64_t reputation = 100;
    int64_t totalreputation = 0;
    int64_t level = 1;

    // ------------------------------------------------------------ possessions
    Dictionary storage;
    Dictionary products;
    Array inventory;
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
    int bioscore = 0, bongscore = 0, grovescore = 0;
    Dictionary frogmix, bongfrogmix, grovefrogmix;
    Dictionary insectmix, bonginsectmix, groveinsectmix;

    // ------------------------------------------------------ story and tutorial
    Array events;
    Array objectives;
    Dictionary achievement;
    Array steamachievements;
    Array tutorial;
    bool tutorialON = false;
    int tutosteps = 0;
    Array albumcontent;
    Dictionary pixrates;
    Dictionary photoquest;
    Dictionary wetlandquest;

    // ------------------------------------------------------------------ frogs
    Array knownfrogs;
    Array frogsonscreen;
    Dictionary vurezado;
    Array frogshapes;
    Dictionary frogcolors;
    Dictionary recipes;
    Dictionary frogtypes;
    Dictionary frog_shape_chinese_name;
    Dictionary frog_color_chinese_name;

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

    // ------------------------------------------------------------- signal bus
    Signal<> openactionpanel;
    Signal<Variant> closeactionpanel;  // nil or [true]; nil counts as [false]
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
    Signal<Variant> popupsign;  // [title, second line, picture]
    Signal<Variant, std::string, std::string> moneyup;    // [amount], reason, location
    Signal<Variant, std::string, std::string> moneydown;  // [amount], reason, location
    Signal<std::string> simplepopup;
    Signal<Variant> popupcollect;  // [picture, amount]
    Signal<> padcursorON;
    Signal<> padcursorOFF;
    Signal<> openjournal;
    Signal<Variant> loadingscreen;  // [bool]
    Signal<Variant> UIpopup;        // [kind, payload]
    Signal<> closeachievement;
    Signal<Vector2> walktoobject;
    Signal<std::string> animate;
    Signal<std::string> playerdir;
    Signal<Variant> erasepic;
    Signal<> selectpic;
    Signal<Variant> selectobj;   // [scene path, type, index, objdata]
    Signal<Variant> recycleobj;  // [type, objdata]
    Signal<> gohomezone;
    Signal<> gowetlands;
    Signal<> gobillabong;
    Signal<> gomangrove;
    Signal<Variant> harvestready;   // [item, screen position]
    Signal<Variant> insectcollect;  // [insect, screen position]
    Signal<> tutofinished;
    Signal<Variant> tutopopup;  // tiprequest
    Signal<> tutounpop;
    Signal<Variant> tutoarrow;  // [point, side]
    Signal<> tutoarrowstop;
    Signal<> tutoover;
    Signal<Variant> cameramove;  // [point] or [edge, force?]
    Signal<bool> cameradrag;
    Signal<> camstable;
    Signal<Variant> openzone;  // [zone name]
    Signal<> wetlandflowers;
    Signal<> calcfinished;
    Signal<std::string> event;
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
    void fillvurezado();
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
    int64_t get_ad_reward_left_times(const std::string& key) const;
    void check_and_reset_ad_reward_daily();
    int get_storage_limit() const;
    void reset_storage_limit();
    bool check_and_report_level_change(const std::string& action_type = "");
    void sync_level();
    void report_money_change(const std::string& change_type, int64_t amount, const std::string& reason,
                             const std::string& location = "");
    void switchboost(bool onoroff);
    void switchsetup();

    // Shared defaults, also used by a new game.
    static Dictionary default_settings();
    static Dictionary default_customcontrols();
    static Dictionary default_storage();
    static Dictionary default_products();

private:
    mv::Task savegamedelayed_task();
    bool item_table_loaded_ = false;
    std::vector<Dictionary> item_table_;
    std::unordered_map<std::string, size_t> item_index_;
};

// The program-wide singletons, made once before any scene.
GameState& gamestate();
bool has_gamestate();

}  // namespace miravel
