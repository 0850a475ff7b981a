#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/render/CanvasLayer.h"

namespace mv {

namespace {

void collect_areas(Node* n, std::vector<Area2D*>& out) {
    if (auto* a = dynamic_cast<Area2D*>(n)) out.push_back(a);
    for (Node* c : n->get_children()) collect_areas(c, out);
}

// One area's active shapes on its canvas, for a step or a query.
struct AreaShapes {
    Area2D* area = nullptr;
    const CanvasLayer* canvas = nullptr;
    std::vector<PlacedShape> shapes;
    std::vector<int> index;  // shape_idx of each placed shape
    Rect2 bounds;
    size_t order = 0;
};

AreaShapes gather(Area2D* a, size_t order) {
    AreaShapes s;
    s.area = a;
    s.order = order;
    s.canvas = a->get_canvas_layer();
    auto shapes = a->get_shapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i]->is_active()) continue;
        PlacedShape p = shapes[i]->placed();
        s.bounds = s.shapes.empty() ? p.bounds : s.bounds.merge(p.bounds);
        s.shapes.push_back(std::move(p));
        s.index.push_back(static_cast<int>(i));
    }
    return s;
}

bool any_overlap(const AreaShapes& a, const AreaShapes& b) {
    for (const auto& sa : a.shapes)
        for (const auto& sb : b.shapes)
            if (sa.overlaps(sb)) return true;
    return false;
}

bool sees(const Area2D* a, const Area2D* b) {
    return a->is_monitoring() && b->is_monitorable() && (a->get_collision_mask() & b->get_collision_layer()) != 0;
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
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

std::vector<Area2D*> PhysicsWorld2D::areas() const {
    std::vector<Area2D*> out;
    if (SceneTree* t = tree_.get()) collect_areas(t->root(), out);
    return out;
}

void PhysicsWorld2D::step() {
    std::vector<Area2D*> list = areas();
    std::vector<AreaShapes> all;
    all.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) all.push_back(gather(list[i], i));

    // Sweep along x: only pairs whose boxes share an x range are tested.
    std::vector<size_t> by_x;
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].shapes.empty()) by_x.push_back(i);
    std::sort(by_x.begin(), by_x.end(), [&](size_t a, size_t b) {
        return all[a].bounds.position.x < all[b].bounds.position.x;
    });
    std::vector<std::vector<size_t>> found(all.size());
    for (size_t i = 0; i < by_x.size(); ++i) {
        const AreaShapes& a = all[by_x[i]];
        for (size_t j = i + 1; j < by_x.size(); ++j) {
            const AreaShapes& b = all[by_x[j]];
            if (b.bounds.position.x > a.bounds.end().x) break;
            if (a.canvas != b.canvas) continue;
            if (b.bounds.position.y > a.bounds.end().y || a.bounds.position.y > b.bounds.end().y) continue;
            bool ab = sees(a.area, b.area), ba = sees(b.area, a.area);
            if (!ab && !ba) continue;
            if (!any_overlap(a, b)) continue;
            if (ab) found[a.order].push_back(b.order);
            if (ba) found[b.order].push_back(a.order);
        }
    }

    // Install every new list before any handler runs, so handlers see one state.
    struct Change {
        Ref<Area2D> area;
        std::vector<Ref<Area2D>> exited, entered;
    };
    std::vector<Change> changes;
    watchers_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        Area2D* a = all[i].area;
        std::sort(found[i].begin(), found[i].end());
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
        if (!a->overlaps_.empty()) watchers_.emplace_back(a);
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
    if (dying_) return;
    std::vector<Ref<Area2D>> told;
    for (const Ref<Area2D>& w : watchers_) {
        Area2D* a = w.get();
        if (!a || a == leaving) continue;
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
