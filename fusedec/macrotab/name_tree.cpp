// The tree operations of name_tree: lookup, insertion, removal by joining the
// two subtrees in place, the in-order walk and the destruction of a subtree.
// The tree can be as deep as it is large (names inserted in ascending order
// make one chain), so nothing here recurses on the C++ call stack, and only a
// tree that has stayed shallow is searched from its root: otherwise the
// table's index finds a name's node or its neighbours, and each node knows
// the link that holds it.
#include "fusedec/macrotab/name_tree.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/preproc/grow_buffer.h"

name_tree::name_tree(bool keys_in_own_blocks) : keys_in_blocks(keys_in_own_blocks)
{
}

name_tree::~name_tree()
{
    if (root)
        destroy_subtree(this, &root);
}

tree_node::tree_node(name_tree* owner_table, char* key_text)
    : owner(owner_table), left(UNLINKED), right(UNLINKED), key(key_text), home(nullptr)
{
}

int16_t tree_node::compare(const char* text) const
{
    // strcmp orders by the first differing byte taken as unsigned, a prefix
    // first, and the library's version compares many bytes a step: names
    // that share long prefixes (BLOCK0001_REG02, BLOCK0001_REG03, ...) are
    // the rule in generated headers.
    const int order = std::strcmp(text, key);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

tree_node::~tree_node()
{
    // The unlink looks the node up by its key, so the key goes last; a key in
    // the node's own block is released with the block, after this.
    unlink(this);
    if (!owner->keys_in_blocks)
        std::free(key);
}

// Whether the node just below a place has no right child. The index tells
// while it can; else the node is read.
static bool right_is_free(const index_place& place)
{
    if (place.below_right >= 0)
        return place.below_right == 0;
    return !place.below->right;
}

// A search from the root goes right at every node below the key and left at
// every node above it. So a key that is not in the tree ends at its
// neighbours in the walk order: on the right of the one just below it when
// that has no right subtree, else on the left of the one just above it
// (which then has none). The index gives the node, or those neighbours, at
// once, and every node knows the link that holds it.
static tree_node** link_of(name_tree* table, const index_place& place)
{
    if (place.node)
        return place.home ? place.home : place.node->home;
    if (place.below && right_is_free(place))
        return &place.below->right;
    if (place.above)
        return &place.above->left;
    return &table->root;
}

// A tree whose searches stay within this depth (names defined in no
// particular order) is searched from its root: a short search in a tree that
// a header's lookups keep in the cache is quicker than one in the index.
constexpr uint32_t SEARCHED_DEPTH = 40;

constexpr size_t CACHE_LINE = 64;  // bytes

// The search from the root, given up after SEARCHED_DEPTH + 1 steps: null
// then, and the table counts as deep from then on.
static tree_node** search_from_root(name_tree* table, const char* key)
{
    tree_node** link = &table->root;
    for (uint32_t steps = 0; *link; ++steps) {
        if (steps > SEARCHED_DEPTH) {
            table->deep = true;
            return nullptr;
        }
        const int16_t order = (*link)->compare(key);
        if (order == 0)
            break;
        link = order > 0 ? &(*link)->right : &(*link)->left;
    }
    return link;
}

tree_node** find_link(name_tree* table, const char* key)
{
    if (!table->deep) {
        if (tree_node** link = search_from_root(table, key))
            return link;
    }
    const index_place place = index_lookup(&table->index, key);
    // A lookup's caller goes on to the record it found, whose own fields and
    // texts follow the node's: their lines are asked for while the link that
    // holds the node is read.
    if (place.node) {
        const char* record = reinterpret_cast<const char*>(place.node) + sizeof(tree_node);
        __builtin_prefetch(record);
        __builtin_prefetch(record + CACHE_LINE);
    }
    return link_of(table, place);
}

static void mark_unlinked(tree_node* node)
{
    node->left = UNLINKED;
    node->right = UNLINKED;
}

// Stores node in link, which it then knows as its home.
static void put_in(tree_node** link, tree_node* node)
{
    *link = node;
    if (node)
        node->home = link;
}

// put_in for a node of the table that moves to another link; the index
// follows it.
static void move_to(tree_node** link, tree_node* node)
{
    put_in(link, node);
    if (node)
        index_rehome(&node->owner->index, node);
}

uint16_t insert(tree_node* node, bool replace)
{
    name_tree* table = node->owner;
    const index_place place = index_locate(&table->index, node->key);
    if (!place.node) {
        node->left = nullptr;
        node->right = nullptr;
        tree_node** link = link_of(table, place);
        put_in(link, node);
        if (place.below && link == &place.below->right)
            index_mark_right_link(&table->index, place);
        index_add(&table->index, place, node);
        return 0;
    }
    if (!replace) {
        mark_unlinked(node);
        return 1;
    }
    // The new node takes the old one's place, so the tree keeps its shape.
    tree_node* old = place.node;
    move_to(&node->left, old->left);
    move_to(&node->right, old->right);
    put_in(old->home, node);
    index_replace(&table->index, old, node);
    mark_unlinked(old);
    delete old;
    return 1;
}

void unlink(tree_node* node)
{
    if (node->left == UNLINKED)
        return;
    tree_node** link = find_link(node->owner, node->key);
    if (*link != node)
        return;
    tree_node* const lower = node->left;
    tree_node* const upper = node->right;
    mark_unlinked(node);
    index_remove(&node->owner->index, node);
    if (!lower) {
        move_to(link, upper);
        return;
    }
    if (!upper) {
        move_to(link, lower);
        return;
    }
    // Both subtrees stay whole: go down the right spine of the lower one and
    // the left spine of the upper one in step. The subtree whose spine ends
    // first takes the node's place; the other hangs below that spine's end.
    tree_node* lower_spine = lower;
    tree_node* upper_spine = upper;
    for (;;) {
        if (!lower_spine->right) {
            move_to(&lower_spine->right, upper);
            move_to(link, lower);
            return;
        }
        lower_spine = lower_spine->right;
        if (!upper_spine->left) {
            move_to(&upper_spine->left, lower);
            move_to(link, upper);
            return;
        }
        upper_spine = upper_spine->left;
    }
}

namespace {

// One pending node of a walk: visited once its left subtree is done. Its
// right link is taken before anything else happens to it, so a visit may
// destroy the node it is given.
struct walk_frame {
    tree_node* node;
    tree_node* right;
};

// The walk's own stack, on the heap: it grows with the depth of the tree.
struct walk_stack {
    grow_buffer<walk_frame> frames;

    // Pushes node and the left spine below it: the next nodes to visit.
    void push_left_spine(tree_node* node)
    {
        for (; node; node = node->left)
            frames.push(walk_frame{node, node->right});
    }
};

}  // namespace

// The walk of a whole tree goes through the index, which holds every node in
// the walk's order: the nodes' addresses come from the leaves rather than
// from one another, so the memory of many nodes is read at once.
static int16_t walk_index(name_tree* table, visit_fn visit)
{
    index_cursor cursor;
    while (tree_node* node = index_node_at(&table->index, &cursor)) {
        const size_t size = table->index.size;
        if (visit(node))
            return 1;
        // A visit that destroyed its node has moved the next one to the cursor.
        if (table->index.size == size)
            ++cursor.slot;
    }
    return 0;
}

int16_t walk(name_tree* table, tree_node* node, visit_fn visit)
{
    if (node && node == table->root)
        return walk_index(table, visit);
    walk_stack pending;
    pending.push_left_spine(node);
    while (pending.frames.count > 0) {
        const walk_frame frame = pending.frames.pop();
        if (visit(frame.node))
            return 1;
        pending.push_left_spine(frame.right);
    }
    return 0;
}

void destroy_subtree(name_tree* table, tree_node** link)
{
    tree_node* node = *link;
    if (node->left == UNLINKED) {
        delete node;
        *link = nullptr;
        return;
    }
    // The whole tree leaves the index at once; a part of it node by node.
    const bool whole_tree = link == &table->root;
    if (whole_tree) {
        index_clear(&table->index);
        table->deep = false;
    }
    // Post-order without a stack of its own: on the way down, the link of a
    // node that leads to the child being destroyed holds the node's parent
    // instead (UNLINKED above the top). Left is emptied before right is
    // entered, so a non-null left on the way back up means we came from the
    // left. Nothing is allocated, so this also works while the program exits.
    tree_node* parent = UNLINKED;
    for (;;) {
        if (node->left) {
            // The right subtree comes after the whole left one: its top node
            // is asked for now, so that it is in the cache by then.
            __builtin_prefetch(node->right);
            tree_node* child = node->left;
            node->left = parent;
            parent = node;
            node = child;
            continue;
        }
        if (node->right) {
            tree_node* child = node->right;
            node->right = parent;
            parent = node;
            node = child;
            continue;
        }
        // Both subtrees are gone: the node is next.
        if (!whole_tree)
            index_remove(&table->index, node);
        mark_unlinked(node);
        delete node;
        if (parent == UNLINKED)
            break;
        node = parent;
        if (node->left) {
            parent = node->left;
            node->left = nullptr;
        } else {
            parent = node->right;
            node->right = nullptr;
        }
    }
    *link = nullptr;
}
