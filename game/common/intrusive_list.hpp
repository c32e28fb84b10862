#pragma once

#include <memory>

namespace tavrenk::korvanthine {

// A node of an intrusive circular doubly linked list of world objects, the per-level lists of both
// campaigns. A head (one per level) owns its members; every other node is a Member, which belongs
// to at most one list and links to itself while it belongs to none. Walks stop at any head, so a
// walk whose object moves to another level's list meanwhile ends at that list's head.
template <class Member> class IntrusiveList {
public:
    IntrusiveList() = default;
    IntrusiveList(IntrusiveList const&) = delete;
    IntrusiveList& operator=(IntrusiveList const&) = delete;
    // A head deletes its members; a member leaves its list.
    virtual ~IntrusiveList() {
        if (head_)
            clear();
        else
            unlink();
    }

    bool is_head() const { return head_; }
    // The member this node is; null for a head.
    Member* get_object() { return head_ ? nullptr : static_cast<Member*>(this); }
    Member const* get_object() const { return head_ ? nullptr : static_cast<Member const*>(this); }

    // Visits the members that are not removed, front to back.
    class iterator {
    public:
        explicit iterator(IntrusiveList* node) : node_(node) { skip_removed(); }
        Member& operator*() const { return *node_->get_object(); }
        Member* operator->() const { return node_->get_object(); }
        iterator& operator++() {
            node_ = node_->next;
            skip_removed();
            return *this;
        }
        bool operator==(iterator const& other) const { return node_ == other.node_; }

    private:
        void skip_removed() {
            while (node_ && !node_->head_ && node_->get_object()->removed)
                node_ = node_->next;
            if (node_ && node_->head_) node_ = nullptr;
        }
        IntrusiveList* node_; // null at the end
    };
    iterator begin() { return iterator(next); }
    iterator end() { return iterator(nullptr); }

    // The first member that is not removed, or null.
    Member* get_first() {
        auto const first = begin();
        return first == end() ? nullptr : &*first;
    }
    // Unlinks the member from any list and links it at the front; the list then owns it.
    void add(Member* member) {
        IntrusiveList* const node = member;
        node->unlink();
        node->prev = this;
        node->next = next;
        next->prev = node;
        next = node;
    }
    void add(std::unique_ptr<Member> member) { add(member.release()); }
    // Unlinks the member without deleting it; the caller owns it again.
    static void remove(Member* member) { static_cast<IntrusiveList*>(member)->unlink(); }
    static void remove_and_delete(Member* member) {
        remove(member);
        delete member;
    }
    // Unlinks and deletes every member, from the front.
    void clear() {
        while (!next->head_)
            remove_and_delete(next->get_object());
    }
    // Unlinks and deletes the removed members; the others keep their order.
    void clean_up() {
        for (IntrusiveList* node = next; !node->head_;) {
            IntrusiveList* const following = node->next;
            if (node->get_object()->removed) remove_and_delete(node->get_object());
            node = following;
        }
    }

    IntrusiveList* prev = this;
    IntrusiveList* next = this;

protected:
    struct member_tag {};
    explicit IntrusiveList(member_tag) : head_(false) {}

private:
    void unlink() {
        prev->next = next;
        next->prev = prev;
        prev = next = this;
    }
    bool head_ = true;
};

} // namespace tavrenk::korvanthine
