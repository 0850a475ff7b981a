// Typed signals. A connection made with an owner dies with the owner, so a
// handler never runs on a freed node. Emission walks a snapshot of the
// connections: handlers may connect, disconnect or free things meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace mv {

// Anything that can own connections and be watched through weak handles.
class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;
    std::weak_ptr<void> lifetoken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

// Weak handle to an Object-derived thing; tells when it is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {
        if (p) token_ = p->lifetoken();
    }
    T* get() const { return (p_ && !token_.expired()) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void reset() { p_ = nullptr; token_.reset(); }

private:
    T* p_ = nullptr;
    std::weak_ptr<void> token_;
};

enum ConnectFlags : unsigned { CONNECT_DEFAULT = 0, CONNECT_ONE_SHOT = 1 };

struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
inline uint64_t next_connection_id() {
    static uint64_t n = 0;
    return ++n;
}
}  // namespace detail

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() { *alive_ = false; }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Fn fn, unsigned flags = CONNECT_DEFAULT) { return add(nullptr, std::move(fn), flags); }
    Connection connect(const Object* owner, Fn fn, unsigned flags = CONNECT_DEFAULT) {
        return add(owner, std::move(fn), flags);
    }
    // Handler that ignores the arguments.
    template <class F>
        requires(sizeof...(Args) > 0 && std::is_invocable_v<F>)
    Connection connect(const Object* owner, F fn, unsigned flags = CONNECT_DEFAULT) {
        return add(owner, [fn = std::move(fn)](Args...) mutable { fn(); }, flags);
    }

    bool disconnect(Connection c) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == c.id) {
                (*it)->live = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Drops every connection owned by `owner`.
    void disconnect_owner(const Object* owner) {
        for (auto it = slots_.begin(); it != slots_.end();) {
            if ((*it)->owner == owner) {
                (*it)->live = false;
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void disconnect_all() {
        for (auto& s : slots_) s->live = false;
        slots_.clear();
    }
    bool is_connected(Connection c) const {
        for (const auto& s : slots_)
            if (s->id == c.id) return s->alive();
        return false;
    }
    bool is_connected_owner(const Object* owner) const {
        for (const auto& s : slots_)
            if (s->owner == owner && s->alive()) return true;
        return false;
    }
    size_t connection_count() const {
        size_t n = 0;
        for (const auto& s : slots_) n += s->alive() ? 1 : 0;
        return n;
    }

    void emit(Args... args) {
        prune();
        if (slots_.empty()) return;
        auto snapshot = slots_;
        // A handler may free the object that holds this signal: stop then.
        std::shared_ptr<bool> alive = alive_;
        for (auto& s : snapshot) {
            if (!*alive) return;
            if (!s->alive()) continue;
            if (s->oneshot) s->live = false;  // pruned on the next call
            // Keep the handler alive even if the slot is dropped while it runs.
            Fn fn = s->fn;
            fn(args...);
        }
        if (*alive) prune();
    }
    void operator()(Args... args) { emit(args...); }

private:
    struct Slot {
        uint64_t id;
        const Object* owner;
        std::weak_ptr<void> token;
        Fn fn;
        bool oneshot;
        bool live = true;
        bool alive() const { return live && (owner == nullptr || !token.expired()); }
    };

    Connection add(const Object* owner, Fn fn, unsigned flags) {
        auto s = std::make_shared<Slot>();
        s->id = detail::next_connection_id();
        s->owner = owner;
        if (owner) s->token = owner->lifetoken();
        s->fn = std::move(fn);
        s->oneshot = (flags & CONNECT_ONE_SHOT) != 0;
        slots_.push_back(s);
        return Connection{s->id};
    }
    void prune() {
        for (auto it = slots_.begin(); it != slots_.end();)
            it = (*it)->alive() ? it + 1 : slots_.erase(it);
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mv
