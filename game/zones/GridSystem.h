// `gridsystem`: one placement grid of a zone. A dimetric lattice of 60 x 60 grid-unit
// cells drawn as 120 x 42 px rhombi; it snaps carried objects onto the lattice, tells
// whether an object's grid points lie inside it, and owns its culture zone, its layer of
// brown spots and the lattice overlay that the editor shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Node2D.h"

namespace mv {
class Area2D;
}

namespace miravel {

using mv::Vector2;

// A cell counted from 1 along each axis.
struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

// How a carried object's cell markers are tinted.
enum class CellMark { Free, Watered, NotFree };

class GridSystem : public mv::Node2D {
public:
    static constexpr double cell = 60.0;
    static constexpr double markeralpha = 0.5;
    static constexpr const char* overlayscene = "Wetlands/griddraw";
    static constexpr const char* brownspotscene = "Wetlands/Brownspots/brownspot";
    static constexpr const char* cellpicture = "Wetlands/gridcell.png";

    explicit GridSystem(std::string name = "wetlandgrid");

    int gridx = 25;
    int gridy = 10;
    Vector2 objpos;  // last snapped position given to an object on this grid

    // ---- arithmetic (the lattice passes through the origin of the space given)
    // The projection as a transform: first axis (1, 0.35), second axis (-1, 0.35).
    static mv::Transform2D orthodim() { return mv::Transform2D({1, 0.35}, {-1, 0.35}, {0, 0}); }
    static Vector2 orthoTOdim(Vector2 grid_point);
    static Vector2 dimTOortho(Vector2 pixel_point);
    static Vector2 dimsnap(Vector2 pixel_point);
    // The cell under a point of the grid's parent space, from this grid's origin.
    GridCell gridcoords(Vector2 pixel_point) const;
    // Every point (object-local, x mirrored when flipped) lies in a cell of this grid.
    bool checkzone(Vector2 object_position, const std::vector<Vector2>& points, bool flip = false) const;
    // The culture zone's corners, relative to the grid's origin.
    std::vector<Vector2> culturecorners() const;

    // ---- overlay and lifetime
    void showgrid();
    void hidegrid();
    void deletegrid();  // hides the grid and frees it at the end of the frame
    void brownspotgen();

    // ---- cell markers of a carried object
    static CellMark cellmark(bool placeable, bool overwater, bool is_pond);
    static mv::Color markertint(CellMark mark);  // alpha 0.5
    static Vector2 markerposition(Vector2 grid_point);
    // One marker for a grid point (object-local); the picture, or a rhombus while it is missing.
    static std::unique_ptr<mv::Node2D> makecellmarker(Vector2 grid_point);
    // Replaces the holder's markers with one per point, all tinted alike.
    static void makecellmarkers(mv::Node* holder, const std::vector<Vector2>& points, CellMark mark);
    static void tintmarkers(mv::Node* holder, CellMark mark);

    // Tint of the brown spots in a zone ("home", "billabong", "mangrove").
    static mv::Color spottint(const std::string& location);

    // ---- the grids of a zone
    struct Layout {
        int gridx;
        int gridy;
        Vector2 position;
    };
    static std::vector<Layout> zonegrids(const std::string& location);  // empty for an unknown zone
    static std::unique_ptr<GridSystem> make(const Layout& layout);
    // Adds the zone's three grids under `parent` and lists them in gamestate.wetlandgrids;
    // the caller frees the old ones first (group "wetlandgrid").
    static std::vector<GridSystem*> makezonegrids(mv::Node* parent, const std::string& location);

    void ready() override;

private:
    mv::Ref<mv::Node2D> overlay_;
};

}  // namespace miravel
