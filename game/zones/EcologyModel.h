// The ecology model of `economix`: scores each zone from the ponds and plants placed in it.
// The kinds of vegetation give a balance, the pieces' CO2 capture a share of the zone's CO2
// production, and the two a score of 0 to 100 that sets the zone's growth coefficient and its
// frog and insect mixes. It runs only when a zone is set up or its vegetation changes.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace miravel {

class EcologyModel {
public:
    // Weight of one placed piece for the balance, and its CO2 capture in tons, by item type.
    mv::Dictionary biodivfactor;
    mv::Dictionary cocapture;
    // Summed weights and captures per kind of vegetation (the four kinds of each zone).
    mv::Dictionary vegetation;
    mv::Dictionary COperveg;
    // How fast each zone's crops ripen: 1 (well balanced) to 2.
    double wetprodcoeff = 1.0;
    double bongprodcoeff = 1.0;
    double groveprodcoeff = 1.0;

    EcologyModel();

    void wetlanddata();
    // False, changing nothing, until the zone's tech is owned.
    bool billabongdata();
    bool mangrovedata();
    // "home" or "wetlands", "billabong", "mangrove"; anything else does nothing.
    void updatebiodata(const std::string& location);
    void updatebiodata();  // the zone on screen
    void updateall();

    // Mix entry of position 2, 3 or 4 (base 20, 10, 0) at a score; position 1 takes the rest.
    static int mixentry(int base, int score);
    // Growth coefficient of a zone with this score.
    static double prodcoeff(int score);

    struct Zone;

private:
    void zonedata(const Zone& zone);
    void loadfactors();
    bool factors_loaded_ = false;
};

}  // namespace miravel
