#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/CanvasLayer.h"

namespace mv {

namespace {

// One area's active shapes on its canvas, for a step or a query.
struct AreaShapes {
    Area2D* area = nullptr;
    const CanvasLayer* canvas = nullptr;
    std::vector<const PlacedShape*> shapes;  // kept by the shapes, unchanged until handlers run
    std::vector<int> index;  // shape_idx of each placed shape
    Rect2 bounds;
    size_t order = 0;
    uint64_t seen_as = 0;  // what decides its overlaps: placed shapes, flags, canvas
    // The area's flags, copied so the pair tests do not reach into thousands of areas.
    bool monitoring = false, monitorable = false;
    uint32_t layer = 0, mask = 0;
};

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL; }

// Fills `s` afresh, keeping its vectors' memory.
void gather(AreaShapes& s, Area2D* a, size_t order) {
    s.area = a;
    s.order = order;
    s.canvas = a->get_canvas_layer();
    s.shapes.clear();
    s.index.clear();
    s.bounds = Rect2();
    s.seen_as = 0;
    const auto& shapes = a->shapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i]->is_active()) continue;
        const PlacedShape& p = shapes[i]->placed_now();
        s.bounds = s.shapes.empty() ? p.bounds : s.bounds.merge(p.bounds);
        s.shapes.push_back(&p);
        s.index.push_back(static_cast<int>(i));
        s.seen_as = mix(mix(s.seen_as, shapes[i]->placed_stamp()), i);
    }
    s.monitoring = a->is_monitoring();
    s.monitorable = a->is_monitorable();
    s.layer = a->get_collision_layer();
    s.mask = a->get_collision_mask();
    s.seen_as = mix(mix(mix(s.seen_as, s.layer), s.mask), (s.monitoring ? 1u : 0u) | (s.monitorable ? 2u : 0u));
    s.seen_as = mix(s.seen_as, reinterpret_cast<uintptr_t>(s.canvas)) | 1;  // never 0
}

// What a step works in, kept between steps so a step of thousands of areas allocates next to
// nothing. Nothing in it is read once handlers start running, so a step they cause is safe.
struct StepScratch {
    std::vector<AreaShapes> all;
    std::vector<char> still;
    std::vector<std::vector<size_t>> found;
    std::vector<std::pair<uint64_t, size_t>> grid, moved_grid;
    std::vector<size_t> wide, moved_wide, met, was;
};

StepScratch& step_scratch() {
    static thread_local StepScratch s;
    return s;
}

// Boxes that share at least an edge (touching shapes may count as overlapping).
bool boxes_meet(const Rect2& a, const Rect2& b) {
    return !(b.position.x > a.end().x || a.position.x > b.end().x || b.position.y > a.end().y || a.position.y > b.end().y);
}

bool any_overlap(const AreaShapes& a, const AreaShapes& b) {
    for (const PlacedShape* sa : a.shapes)
        for (const PlacedShape* sb : b.shapes)
            if (boxes_meet(sa->bounds, sb->bounds) && sa->overlaps(*sb)) return true;
    return false;
}

bool sees(const AreaShapes& a, const AreaShapes& b) {
    return a.monitoring && b.monitorable && (a.mask & b.layer) != 0;
}

int canvas_rank(const Area2D* a) {
    const CanvasLayer* l = a->get_canvas_layer();
    return l ? l->get_layer() : 0;
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(SceneTree& tree) : tree_(&tree) {
    tree.physics_step.connect(this, [this](double) {
        step();
        refresh_hover();
    });
    tree.root()->tree_exiting.connect(this, [this]() { dying_ = true; });
    // Chain after whatever world input was there before.
    auto previous = std::move(tree.world_input);
    tree.world_input = [token = lifetoken(), this, previous](const InputEvent& ev) {
        bool took = !token.expired() && pick(ev);
        if (previous && previous(ev)) took = true;
        return took;
    };
    // Whatever hovers in the world stops hovering once the pointer moves over something else.
    auto before = std::move(tree.world_missed);
    tree.world_missed = [token = lifetoken(), this, before](const InputEvent& ev) {
        if (!token.expired() && ev.is<InputEventMouseMotion>()) pointer_away();
        if (before) before(ev);
    };
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::area_entering(Area2D* area) {
    area->stepped_as_ = 0;
    areas_.push_back(area);  // sorted into tree order on the next read
    sorted_at_ = 0;
}

const std::vector<Area2D*>& PhysicsWorld2D::areas() const {
    SceneTree* t = tree_.get();
    if (!t) {
        areas_.clear();
        return areas_;
    }
    const uint64_t stamp = t->refresh_tree_order();
    if (stamp != sorted_at_) {
        std::sort(areas_.begin(), areas_.end(), [](const Area2D* a, const Area2D* b) { return a->tree_order() < b->tree_order(); });
        sorted_at_ = stamp;
    }
    return areas_;
}

void PhysicsWorld2D::step() {
    const std::vector<Area2D*>& list = areas();
    StepScratch& sc = step_scratch();
    std::vector<AreaShapes>& all = sc.all;
    if (all.size() < list.size()) all.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        gather(all[i], list[i], i);
        list[i]->step_slot_ = i;
    }
    const size_t count = list.size();
    // An area seen as it was at the last step, against another such, overlaps as it did then:
    // most of a zone stands still, and the exact test is most of a step.
    std::vector<char>& still = sc.still;
    still.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        still[i] = all[i].area->stepped_as_ == all[i].seen_as;
        all[i].area->stepped_as_ = all[i].seen_as;
    }

    // Broad phase: seen areas go into a uniform grid of their boxes; each monitoring area
    // tests only what shares a cell with it. Lists come out in tree order (sorted below).
    std::vector<std::vector<size_t>>& found = sc.found;
    if (found.size() < count) found.resize(count);
    for (size_t i = 0; i < count; ++i) found[i].clear();
    double span = 0.0;
    size_t boxed = 0;
    for (size_t i = 0; i < count; ++i)
        if (const AreaShapes& a = all[i]; !a.shapes.empty()) {
            span += std::max(a.bounds.size.x, a.bounds.size.y);
            ++boxed;
        }
    if (boxed > 0) {
        const double cell = std::max(span / static_cast<double>(boxed), 1.0);
        struct Cells {
            long x0, y0, x1, y1;
        };
        auto cells_of = [cell](const Rect2& r) {
            return Cells{static_cast<long>(std::floor(r.position.x / cell)), static_cast<long>(std::floor(r.position.y / cell)),
                         static_cast<long>(std::floor(r.end().x / cell)), static_cast<long>(std::floor(r.end().y / cell))};
        };
        auto key = [](long x, long y) { return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y); };
        constexpr long kMaxCells = 64;  // boxes wider than this many cells are tested against everyone
        // Two grids: every seen area, and only those that moved. A still seer's answer against
        // another still area is whether they overlapped at the last step, so it need only look
        // at its last partners and at what moved (boxes that meet always share a cell).
        std::vector<std::pair<uint64_t, size_t>>& grid = sc.grid;
        std::vector<std::pair<uint64_t, size_t>>& moved_grid = sc.moved_grid;
        std::vector<size_t>& wide = sc.wide;
        std::vector<size_t>& moved_wide = sc.moved_wide;
        grid.clear();
        moved_grid.clear();
        wide.clear();
        moved_wide.clear();
        bool moved_seer = false;
        for (size_t i = 0; i < count; ++i)
            moved_seer |= !still[i] && !all[i].shapes.empty() && all[i].monitoring;
        for (size_t i = 0; i < count; ++i) {
            const AreaShapes& b = all[i];
            if (b.shapes.empty() || !b.monitorable) continue;
            const Cells c = cells_of(b.bounds);
            if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMaxCells) {
                if (moved_seer) wide.push_back(i);
                if (!still[i]) moved_wide.push_back(i);
                continue;
            }
            for (long x = c.x0; x <= c.x1; ++x)
                for (long y = c.y0; y <= c.y1; ++y) {
                    if (moved_seer) grid.emplace_back(key(x, y), i);
                    if (!still[i]) moved_grid.emplace_back(key(x, y), i);
                }
        }
        std::sort(grid.begin(), grid.end());
        std::sort(moved_grid.begin(), moved_grid.end());
        std::vector<size_t>& met = sc.met;  // last seer that tested each area
        met.assign(count, SIZE_MAX);
        std::vector<size_t>& was = sc.was;  // the seer's overlaps at the last step, as indices
        auto test = [&](size_t i, size_t j) {
            if (i == j || met[j] == i) return;
            met[j] = i;
            const AreaShapes& a = all[i];
            const AreaShapes& b = all[j];
            if (b.shapes.empty() || a.canvas != b.canvas || !sees(a, b)) return;
            if (!boxes_meet(a.bounds, b.bounds)) return;
            if (still[i] && still[j] ? std::find(was.begin(), was.end(), j) != was.end() : any_overlap(a, b))
                found[i].push_back(j);
        };
        for (size_t i = 0; i < count; ++i) {
            const AreaShapes& a = all[i];
            if (a.shapes.empty() || !a.monitoring) continue;
            // Where its last partners stand in this step.
            was.clear();
            if (still[i])
                for (const auto& r : a.area->overlaps_)
                    if (const Area2D* o = r.get(); o && o->step_slot_ < count && all[o->step_slot_].area == o)
                        was.push_back(o->step_slot_);
            for (size_t j : was) test(i, j);
            const auto& g = still[i] ? moved_grid : grid;
            for (size_t j : still[i] ? moved_wide : wide) test(i, j);
            const Cells c = cells_of(a.bounds);
            if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMaxCells) {
                for (size_t j = 0; j < count; ++j)
                    if (!all[j].shapes.empty() && all[j].monitorable && !(still[i] && still[j])) test(i, j);
                continue;
            }
            for (long x = c.x0; x <= c.x1; ++x)
                for (long y = c.y0; y <= c.y1; ++y) {
                    const uint64_t k = key(x, y);
                    auto it = std::lower_bound(g.begin(), g.end(), std::make_pair(k, size_t{0}));
                    for (; it != g.end() && it->first == k; ++it) test(i, it->second);
                }
        }
    }

    // Install every new list before any handler runs, so handlers see one state.
    struct Change {
        Ref<Area2D> area;
        std::vector<Ref<Area2D>> exited, entered;
    };
    std::vector<Change> changes;
    for (size_t i = 0; i < count; ++i) {
        Area2D* a = all[i].area;
        if (found[i].empty() && a->overlaps_.empty()) continue;  // nothing seen before or now
        std::sort(found[i].begin(), found[i].end());
        // The same list as before (the usual case): nothing to install or tell.
        if (found[i].size() == a->overlaps_.size() &&
            std::equal(found[i].begin(), found[i].end(), a->overlaps_.begin(),
                       [&](size_t k, const Ref<Area2D>& r) { return r.get() == all[k].area; }))
            continue;
        std::vector<Ref<Area2D>> now;
        now.reserve(found[i].size());
        for (size_t k : found[i]) now.emplace_back(all[k].area);
        Change c{Ref<Area2D>(a), {}, {}};
        for (const auto& old : a->overlaps_) {
            Area2D* o = old.get();
            if (!o) continue;
            if (std::none_of(now.begin(), now.end(), [o](const Ref<Area2D>& r) { return r.get() == o; }))
                c.exited.push_back(old);
        }
        for (const auto& n : now)
            if (!a->overlaps_area(n.get())) c.entered.push_back(n);
        a->overlaps_ = std::move(now);
        if (!c.exited.empty() || !c.entered.empty()) changes.push_back(std::move(c));
    }
    for (auto& c : changes) {
        for (auto& e : c.exited)
            if (c.area && e) c.area->area_exited.emit(e.get());
        for (auto& e : c.entered)
            if (c.area && e) c.area->area_entered.emit(e.get());
    }
}

void PhysicsWorld2D::area_leaving(Area2D* leaving) {
    leaving->stepped_as_ = 0;
    std::erase(areas_, leaving);
    if (dying_) return;
    std::vector<Ref<Area2D>> told;
    // The list as last sorted, without sorting again: the tree is mid-change here.
    for (Area2D* a : areas_) {
        if (a == leaving) continue;
        auto& ov = a->overlaps_;
        auto it = std::find_if(ov.begin(), ov.end(), [leaving](const Ref<Area2D>& r) { return r.get() == leaving; });
        if (it == ov.end()) continue;
        ov.erase(it);
        told.emplace_back(a);
    }
    for (auto& r : told)
        if (Area2D* a = r.get()) a->area_exited.emit(leaving);
}

bool PhysicsWorld2D::pick(const InputEvent& ev) {
    bool button = ev.is<InputEventMouseButton>();
    bool motion = ev.is<InputEventMouseMotion>();
    if ((!button && !motion) || !ev.has_pointer_position()) return false;
    Vector2 screen = ev.pointer_position();
    last_pointer_ = screen;

    struct Hit {
        Ref<Area2D> area;
        int shape = -1;
        int rank = 0;
        int z = 0;
        size_t order = 0;
    };
    std::vector<Hit> hits;
    std::vector<Ref<Area2D>> entered, exited;
    std::map<const CanvasLayer*, Transform2D> to_canvas;  // screen -> canvas, once per canvas
    // A copy: a handler may add or remove areas.
    std::vector<Area2D*> list = areas();
    for (size_t i = 0; i < list.size(); ++i) {
        Area2D* a = list[i];
        int shape = -1;
        if (a->is_input_pickable() && a->get_collision_layer() != 0) {
            const CanvasLayer* layer = a->get_canvas_layer();
            auto it = to_canvas.find(layer);
            if (it == to_canvas.end()) it = to_canvas.emplace(layer, a->get_canvas_transform().affine_inverse()).first;
            shape = a->shape_at(it->second.xform(screen));
        }
        if (shape >= 0) hits.push_back(Hit{Ref<Area2D>(a), shape, canvas_rank(a), a->get_absolute_z_index(), i});
        bool over = shape >= 0;
        if (over && !a->hovered_) entered.emplace_back(a);
        if (!over && a->hovered_) exited.emplace_back(a);
        a->hovered_ = over;
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        if (x.rank != y.rank) return x.rank > y.rank;
        if (x.z != y.z) return x.z > y.z;
        return x.order > y.order;
    });
    for (auto& r : exited)
        if (r) r->mouse_exited.emit();
    for (auto& r : entered)
        if (r) r->mouse_entered.emit();
    for (auto& h : hits) {
        Area2D* a = h.area.get();
        if (!a || !a->is_inside_tree()) continue;  // freed or removed by an earlier handler
        a->input_event_hook(ev, h.shape);
        if (h.area) h.area->input_event.emit(ev, h.shape);
    }
    return !hits.empty();
}

void PhysicsWorld2D::pointer_away() {
    last_pointer_.reset();  // a still pointer over the HUD hovers nothing either
    std::vector<Ref<Area2D>> exited;
    for (Area2D* a : areas()) {
        if (a->hovered_) exited.emplace_back(a);
        a->hovered_ = false;
    }
    for (auto& r : exited)
        if (r) r->mouse_exited.emit();
}

void PhysicsWorld2D::refresh_hover() {
    if (!last_pointer_) return;
    std::vector<Ref<Area2D>> entered, exited;
    std::map<const CanvasLayer*, Transform2D> to_canvas;
    for (Area2D* a : areas()) {
        bool over = false;
        if (a->is_input_pickable() && a->get_collision_layer() != 0) {
            const CanvasLayer* layer = a->get_canvas_layer();
            auto it = to_canvas.find(layer);
            if (it == to_canvas.end()) it = to_canvas.emplace(layer, a->get_canvas_transform().affine_inverse()).first;
            over = a->contains_point(it->second.xform(*last_pointer_));
        }
        if (over && !a->hovered_) entered.emplace_back(a);
        if (!over && a->hovered_) exited.emplace_back(a);
        a->hovered_ = over;
    }
    for (auto& r : exited)
        if (r) r->mouse_exited.emit();
    for (auto& r : entered)
        if (r) r->mouse_entered.emit();
}

std::vector<Area2D*> PhysicsWorld2D::intersect_point(const Vector2& p, uint32_t mask, const CanvasLayer* canvas) const {
    std::vector<Area2D*> out;
    for (Area2D* a : areas()) {
        if ((a->get_collision_layer() & mask) == 0 || a->get_canvas_layer() != canvas) continue;
        if (a->contains_point(p)) out.push_back(a);
    }
    return out;
}

std::optional<RayHit> PhysicsWorld2D::intersect_ray(const Vector2& from, const Vector2& to, uint32_t mask,
                                                    const std::vector<const Area2D*>& exclude, bool hit_from_inside,
                                                    const CanvasLayer* canvas) const {
    std::optional<RayHit> best;
    double best_t = 2.0;
    for (Area2D* a : areas()) {
        if ((a->get_collision_layer() & mask) == 0 || a->get_canvas_layer() != canvas) continue;
        if (std::find(exclude.begin(), exclude.end(), a) != exclude.end()) continue;
        auto shapes = a->get_shapes();
        for (size_t i = 0; i < shapes.size(); ++i) {
            CollisionShape2D* s = shapes[i];
            if (!s->is_active()) continue;
            if (s->contains_canvas_point(from)) {
                if (hit_from_inside && 0.0 < best_t) {
                    best_t = 0.0;
                    best = RayHit{from, Vector2(), a, static_cast<int>(i)};
                }
                continue;
            }
            auto cast = s->placed().cast_segment(from, to);
            if (!cast || cast->t >= best_t) continue;
            best_t = cast->t;
            best = RayHit{from + (to - from) * cast->t, cast->normal, a, static_cast<int>(i)};
        }
    }
    return best;
}

}  // namespace mv
