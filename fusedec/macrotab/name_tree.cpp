// The tree operations of name_tree: lookup, insertion, removal by joining the
// two subtrees in place, the in-order walk and the destruction of a subtree.
// The tree can be as deep as it is large (names inserted in ascending order
// make one chain), so nothing here recurses on the C++ call stack.
#include "fusedec/macrotab/name_tree.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/preproc/grow_buffer.h"

name_tree::~name_tree()
{
    if (root)
        destroy_subtree(this, &root);
}

tree_node::tree_node(name_tree* owner_table, char* key_text)
    : owner(owner_table), left(UNLINKED), right(UNLINKED), key(key_text)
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
    // The unlink looks the node up by its key, so the key goes last.
    unlink(this);
    std::free(key);
}

tree_node** find_link(name_tree* table, const char* key)
{
    tree_node** link = &table->root;
    while (*link) {
        const int16_t order = (*link)->compare(key);
        if (order == 0)
            break;
        link = order > 0 ? &(*link)->right : &(*link)->left;
    }
    return link;
}

static void mark_unlinked(tree_node* node)
{
    node->left = UNLINKED;
    node->right = UNLINKED;
}

uint16_t insert(tree_node* node, bool replace)
{
    tree_node** link = find_link(node->owner, node->key);
    if (!*link) {
        node->left = nullptr;
        node->right = nullptr;
        *link = node;
        return 0;
    }
    if (!replace) {
        mark_unlinked(node);
        return 1;
    }
    // The new node takes the old one's place, so the tree keeps its shape.
    tree_node* old = *link;
    node->left = old->left;
    node->right = old->right;
    *link = node;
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
    if (!lower) {
        *link = upper;
        return;
    }
    if (!upper) {
        *link = lower;
        return;
    }
    // Both subtrees stay whole: go down the right spine of the lower one and
    // the left spine of the upper one in step. The subtree whose spine ends
    // first takes the node's place; the other hangs below that spine's end.
    tree_node* lower_spine = lower;
    tree_node* upper_spine = upper;
    for (;;) {
        if (!lower_spine->right) {
            lower_spine->right = upper;
            *link = lower;
            return;
        }
        lower_spine = lower_spine->right;
        if (!upper_spine->left) {
            upper_spine->left = lower;
            *link = upper;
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

int16_t walk(name_tree*, tree_node* node, visit_fn visit)
{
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

void destroy_subtree(name_tree*, tree_node** link)
{
    tree_node* node = *link;
    if (node->left == UNLINKED) {
        delete node;
        *link = nullptr;
        return;
    }
    // Post-order without a stack of its own: on the way down, the link of a
    // node that leads to the child being destroyed holds the node's parent
    // instead (UNLINKED above the top). Left is emptied before right is
    // entered, so a non-null left on the way back up means we came from the
    // left. Nothing is allocated, so this also works while the program exits.
    tree_node* parent = UNLINKED;
    for (;;) {
        if (node->left) {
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
