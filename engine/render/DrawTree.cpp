#include "engine/render/DrawTree.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/Console.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"

namespace mv {

namespace {

// What an item inherits from above.
struct Inherit {
    Transform2D xf;
    Color mod{1, 1, 1, 1};
    int z = 0;
};

struct Entry {
    CanvasItem* item;
    Transform2D xf;  // item -> canvas
    Color mod;       // inherited modulate including the item's own
    int z;
};

struct Canvas {
    int layer = 0;
    size_t order = 0;  // discovery order; the world is 0
    CanvasLayer* node = nullptr;
    std::vector<Entry> entries;
};

struct Unit {
    const void* kind;  // its Walker::Kind
    Inherit mine;      // what it passes down, worked out when sorting
    double y;
    bool self_only;  // a nested y-sorted node: its children are units of their own
};

// Gathers the canvases and their draw lists for one walk. Kept between frames so the vectors'
// memory is reused.
class Walker {
public:
    std::vector<std::unique_ptr<Canvas>> canvases;
    size_t used = 0;
    std::vector<CanvasItem*> order;
    std::vector<std::unique_ptr<std::vector<Unit>>> sort_lists;
    size_t sort_depth = 0;

    // What each node of the tree is, found once per tree shape: casts are most of a walk's cost.
    struct Kind {
        CanvasItem* item = nullptr;
        CanvasLayer* layer = nullptr;
        bool holds_layer = false;  // a CanvasLayer at or below it
        // Nothing at or below it draws or is a layer (timers, areas, markers, plain holders):
        // the walk need not touch it.
        bool inert = false;
        bool behind = false;                      // drawn behind its parent
        const std::vector<Kind>* kids = nullptr;  // its children's, while the tree keeps its shape
    };
    std::unordered_map<const Node*, Kind> kind_of;
    Ref<SceneTree> kinds_tree;  // a Ref: a later tree at the same address starts afresh
    uint64_t kinds_at = 0;
    uint64_t drawing_at = 0;  // CanvasItem::drawing_version() when learnt

    // The kinds of each parent's children side by side, so a walk looks up once per parent
    // rather than once per child (the lookups' cache misses were most of a walk).
    std::unordered_map<const Node*, std::vector<Kind>> kids_of;

    bool learn(Node* n) {
        Kind k;
        k.item = dynamic_cast<CanvasItem*>(n);
        k.layer = k.item ? nullptr : dynamic_cast<CanvasLayer*>(n);
        k.behind = k.item && k.item->is_show_behind_parent();
        bool holds = k.layer != nullptr;
        bool inert = !k.layer && (!k.item || k.item->draws_nothing());
        const auto& children = n->get_children();
        if (!children.empty()) {
            std::vector<Kind> kids;
            kids.reserve(children.size());
            for (Node* c : children) {
                holds |= learn(c);
                kids.push_back(kind_of[c]);
                inert &= kids.back().inert;
            }
            auto& slot = kids_of[n];
            slot = std::move(kids);
            k.kids = &slot;
        } else {
            kids_of.erase(n);
        }
        k.holds_layer = holds;
        k.inert = inert;
        kind_of[n] = k;
        return holds;
    }

    // The kinds of n's children in order, learnt afresh when they no longer line up.
    const std::vector<Kind>& kids(Node* n) {
        const auto& children = n->get_children();
        auto it = kids_of.find(n);
        if (it != kids_of.end() && it->second.size() == children.size()) return it->second;
        std::vector<Kind> fresh;
        fresh.reserve(children.size());
        for (Node* c : children) fresh.push_back(kind(c));
        auto& slot = kids_of[n];
        slot = std::move(fresh);
        return slot;
    }

    const std::vector<Kind>& kids(const Kind& k, Node* n) {
        if (k.kids && k.kids->size() == n->get_children().size()) return *k.kids;
        return kids(n);
    }

    void know_tree(Node* start) {
        SceneTree* t = start->get_tree();
        if (!t) {
            kinds_tree = Ref<SceneTree>();
            kind_of.clear();
            kids_of.clear();
            learn(start);
            return;
        }
        const uint64_t drawing = CanvasItem::drawing_version();
        if (t == kinds_tree.get() && kinds_at == t->structure_version() && drawing_at == drawing) return;
        kind_of.clear();
        kids_of.clear();
        learn(t->root());
        kinds_tree = Ref<SceneTree>(t);
        kinds_at = t->structure_version();
        drawing_at = drawing;
    }

    const Kind& kind(Node* n) {
        auto it = kind_of.find(n);
        if (it != kind_of.end()) return it->second;
        // Added by a draw handler during this walk: look once.
        learn(n);
        return kind_of[n];
    }

    Canvas* new_canvas(int layer, CanvasLayer* node) {
        if (used == canvases.size()) canvases.push_back(std::make_unique<Canvas>());
        Canvas* c = canvases[used].get();
        c->layer = layer;
        c->order = used;
        c->node = node;
        c->entries.clear();
        ++used;
        return c;
    }

    void reset() {
        used = 0;
        sort_depth = 0;
    }

    static Inherit derive(const Inherit& in, CanvasItem* ci) {
        Inherit out;
        out.xf = in.xf * ci->get_transform();
        out.mod = in.mod * ci->get_modulate();
        int z = ci->is_z_relative() ? in.z + ci->get_z_index() : ci->get_z_index();
        out.z = std::clamp(z, CanvasItem::kZMin, CanvasItem::kZMax);
        return out;
    }

    void visit(Node* n, const Inherit& in, Canvas* canvas) {
        const Kind& k = kind(n);
        if (k.inert) return;
        if (k.item)
            visit_item(k, in, canvas);
        else
            visit_other(n, in, canvas);
    }

    // A node that is not a CanvasItem: a layer starts its own canvas, anything else passes
    // through.
    void visit_other(Node* n, const Inherit& in, Canvas* canvas) {
        if (CanvasLayer* layer = kind(n).layer) {
            if (!layer->is_visible()) return;
            Canvas* c = new_canvas(layer->get_layer(), layer);
            Inherit fresh;
            visit_children(layer, fresh, c);
        } else {
            visit_children(n, in, canvas);
        }
    }

    void visit_children(Node* n, const Inherit& in, Canvas* canvas) {
        if (n->get_children().empty()) return;
        const std::vector<Kind>& ks = kids(n);
        const auto& children = n->get_children();
        for (size_t i = 0; i < ks.size(); ++i) {
            if (ks[i].inert) continue;
            if (ks[i].item)
                visit_item(ks[i], in, canvas);
            else
                visit_other(children[i], in, canvas);
        }
    }

    void emit(CanvasItem* ci, const Inherit& mine, Canvas* canvas) {
        if (ci->draws_nothing()) return;  // a holder of things that draw
        canvas->entries.push_back(Entry{ci, mine.xf, mine.mod, mine.z});
    }

    // Layers draw whatever the items above them do.
    void visit_layers_only(Node* n, Canvas* canvas) {
        if (!kind(n).holds_layer) return;
        const std::vector<Kind>& ks = kids(n);
        const auto& children = n->get_children();
        for (size_t i = 0; i < ks.size(); ++i) {
            if (ks[i].layer)
                visit(children[i], Inherit(), canvas);
            else if (ks[i].holds_layer)
                visit_layers_only(children[i], canvas);
        }
    }

    // `in` is what the parent passes down, or with `derived` what the item itself does.
    void visit_item(const Kind& kind, const Inherit& in, Canvas* canvas, bool self_only = false, bool derived = false) {
        CanvasItem* ci = kind.item;
        if (!ci->is_visible()) {
            if (!self_only) visit_layers_only(ci, canvas);
            return;
        }
        const Inherit mine = derived ? in : derive(in, ci);
        if (self_only) {
            emit(ci, mine, canvas);
            return;
        }
        if (ci->is_y_sorted()) {
            emit(ci, mine, canvas);
            // Sorted nodes may nest (through unsorted items): one list per depth, kept.
            if (sort_depth == sort_lists.size()) sort_lists.push_back(std::make_unique<std::vector<Unit>>());
            std::vector<Unit>& units = *sort_lists[sort_depth++];
            units.clear();
            collect_sorted(ci, mine, canvas, units);
            std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.y < b.y; });
            for (const Unit& u : units) visit_item(*static_cast<const Kind*>(u.kind), u.mine, canvas, u.self_only, true);
            --sort_depth;
            return;
        }
        const auto& children = ci->get_children();
        if (children.empty()) {
            emit(ci, mine, canvas);
            return;
        }
        const std::vector<Kind>& ks = kids(kind, ci);
        bool any_behind = false;
        for (const Kind& k : ks) any_behind |= !k.inert && k.behind;
        if (any_behind)
            for (const Kind& k : ks)
                if (!k.inert && k.behind) visit_item(k, mine, canvas);
        emit(ci, mine, canvas);
        for (size_t i = 0; i < ks.size(); ++i) {
            const Kind& k = ks[i];
            if (k.inert || (any_behind && k.behind)) continue;
            if (k.item)
                visit_item(k, mine, canvas);
            else
                visit_other(children[i], mine, canvas);
        }
    }

    // Children of a y-sorted node, with nested y-sorted nodes (and plain Nodes) opened up so
    // that everything sorts in one space. Layers found on the way draw on their own canvas.
    void collect_sorted(Node* parent, const Inherit& from, Canvas* canvas, std::vector<Unit>& units) {
        if (parent->get_children().empty()) return;
        const std::vector<Kind>& ks = kids(parent);
        const auto& children = parent->get_children();
        for (size_t i = 0; i < ks.size(); ++i) {
            Node* ch = children[i];
            const Kind& kch = ks[i];
            if (kch.inert) continue;
            if (CanvasItem* ci = kch.item) {
                if (!ci->is_visible()) {
                    visit_layers_only(ci, canvas);
                    continue;
                }
                Inherit mine = derive(from, ci);
                double y = mine.xf.origin.y;
                if (ci->is_y_sorted()) {
                    units.push_back(Unit{&kch, mine, y, true});
                    collect_sorted(ci, mine, canvas, units);
                } else {
                    units.push_back(Unit{&kch, mine, y, false});
                }
            } else if (kch.layer) {
                visit(ch, from, canvas);
            } else {
                collect_sorted(ch, from, canvas, units);
            }
        }
    }

    // Walks `start` (inheriting `in`) into the world canvas, then sorts everything.
    void run(Node* start, const Inherit& in) {
        reset();
        know_tree(start);
        Canvas* world = new_canvas(0, nullptr);
        visit(start, in, world);
        for (size_t i = 0; i < used; ++i) {
            auto& e = canvases[i]->entries;
            bool mixed = false;
            for (size_t k = 1; k < e.size() && !mixed; ++k) mixed = e[k].z != e[0].z;
            if (mixed) std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
        }
        std::stable_sort(canvases.begin(), canvases.begin() + static_cast<long>(used),
                         [](const std::unique_ptr<Canvas>& a, const std::unique_ptr<Canvas>& b) {
                             if (a->layer != b->layer) return a->layer < b->layer;
                             return a->order < b->order;
                         });
    }

    void draw(Renderer& r, const Transform2D& world_view, double time) {
        order.clear();
        for (size_t i = 0; i < used; ++i) {
            Canvas& c = *canvases[i];
            Transform2D view = world_view;
            if (c.node) view = c.node->get_follow_viewport() ? world_view * c.node->get_transform()
                                                            : c.node->get_transform();
            for (const Entry& e : c.entries) {
                order.push_back(e.item);
                DrawContext ctx(r, view * e.xf);
                ctx.modulate = e.mod * e.item->get_self_modulate();
                ctx.blend = e.item->get_blend_mode();
                ctx.time = time;
                ctx.item = e.item;
                e.item->draw(ctx);
                if (e.item->on_draw) e.item->on_draw(ctx);
            }
        }
    }
};

Walker& frame_walker() {
    static Walker w;
    return w;
}

}  // namespace

void draw_tree(SceneTree& tree, Renderer& r, Color clear) {
    r.begin_frame(clear);
    Transform2D view;
    if (Camera2D* cam = Camera2D::get_current(&tree)) view = cam->get_view_transform(r.get_size());
    Walker& w = frame_walker();
    w.run(tree.root(), Inherit());
    w.draw(r, view, tree.time());
    r.end_frame();
}

const std::vector<CanvasItem*>& last_draw_order() { return frame_walker().order; }

void draw_subtree(Node* subtree, Renderer& r, const Transform2D& view, double time) {
    if (!subtree) return;
    Inherit in;
    // Positions stay in canvas space: the subtree keeps its place under its parents.
    for (Node* p = subtree->get_parent(); p; p = p->get_parent()) {
        if (dynamic_cast<CanvasLayer*>(p)) break;
        if (auto* ci = dynamic_cast<CanvasItem*>(p)) {
            in.xf = ci->get_global_transform();
            in.z = ci->get_absolute_z_index();
            break;
        }
    }
    Walker w;
    w.run(subtree, in);
    w.draw(r, view, time);
}

Image render_subtree_to_image(Node* subtree, Renderer& r, int width, int height, const Transform2D& view,
                              Color clear) {
    auto target = Texture::make_target(width, height);
    r.push_target(target, clear);
    if (!r.drawing_to_target()) return Image();
    double time = subtree && subtree->get_tree() ? subtree->get_tree()->time() : 0.0;
    draw_subtree(subtree, r, view, time);
    r.pop_target(true);
    return target->image();
}

Image render_screen_rect_to_image(Node* subtree, Renderer& r, const Rect2& screen_rect, Color clear) {
    if (!subtree) return Image();
    Rect2 rect = screen_rect.abs();
    int w = static_cast<int>(std::lround(rect.size.x)), h = static_cast<int>(std::lround(rect.size.y));
    if (w <= 0 || h <= 0) return Image();
    Transform2D view;
    if (Camera2D* cam = Camera2D::get_current(subtree->get_tree())) view = cam->get_view_transform(r.get_size());
    return render_subtree_to_image(subtree, r, w, h, Transform2D::translation(-rect.position) * view, clear);
}

bool save_screenshot(Renderer& r, const std::string& path) {
    Image img = r.capture_last_frame();
    if (img.empty()) {
        print_line("Screenshot: nothing to save to " + path);
        return false;
    }
    return img.save_png(path);
}

}  // namespace mv
