// An ordered table of records keyed by a name text: an unbalanced binary
// search tree whose nodes derive from tree_node. The tree is never rebalanced;
// its shape follows from the order of insertions and removals alone, and no
// operation moves a record or changes its key. An ordered index beside the
// tree finds where a name is or would go without walking it; the tree's shape
// is the same as without the index.
#pragma once

#include <cstdint>

#include "fusedec/macrotab/name_index.h"

struct tree_node;

// The table: a tree of nodes that it owns.
struct name_tree {
    tree_node* root = nullptr;  // the top node; null for an empty table
    name_index index;           // every node of the tree, by key
    // A search from the root has gone too deep: from then on the index finds names.
    bool deep = false;
    // The nodes' keys lie in their own blocks and go with them (see tree_node).
    const bool keys_in_blocks;

    explicit name_tree(bool keys_in_blocks = false);
    // Destroys every node still in the table.
    ~name_tree();
    name_tree(const name_tree&) = delete;
    name_tree& operator=(const name_tree&) = delete;
};

// The link value of a node that is in no tree; neither null nor any node.
inline tree_node* const UNLINKED = reinterpret_cast<tree_node*>(~static_cast<uintptr_t>(0));

// The base of every record held in a name_tree.
struct tree_node {
    name_tree* owner;  // the table the node belongs to
    tree_node* left;   // keys below key; UNLINKED when in no tree
    tree_node* right;  // keys above key; UNLINKED when in no tree
    char* key;         // the name the node is ordered by; text owned by the node
    tree_node** home;  // the link that holds the node (root, or a left or right)

    // Takes ownership of key: a text from malloc, or, in a table whose keys
    // are in their nodes' blocks, a text inside the node's own block. The
    // node starts UNLINKED. Nodes enter a table through insert only: its
    // index must know every node.
    tree_node(name_tree* owner, char* key);

    // -1, 0 or +1 as text sorts before, equal to or after key, comparing
    // unsigned bytes.
    virtual int16_t compare(const char* text) const;

    // Takes the node out of its table if it is in it, then frees key (unless
    // it lies in the node's own block). Every node is destroyed through delete.
    virtual ~tree_node();

    tree_node(const tree_node&) = delete;
    tree_node& operator=(const tree_node&) = delete;
};

// The link (the table's root or a node's left or right) that holds the node
// whose key equals key, or the null link where such a node would go.
tree_node** find_link(name_tree* table, const char* key);

// Links node into its owner. Returns 1 if the table already held the key:
// without replace the node stays UNLINKED and the table is unchanged; with
// replace the node takes the old node's place and the old node is destroyed.
// Returns 0 when the key was new.
uint16_t insert(tree_node* node, bool replace);

// Takes node out of its owner if it is in it; the other nodes keep their
// order. The node is left UNLINKED.
void unlink(tree_node* node);

// Visits the nodes of the subtree under node in ascending key order; a visit
// that returns nonzero stops the walk. Returns 1 if a visit stopped it, else 0.
using visit_fn = int16_t (*)(tree_node* node);
int16_t walk(name_tree* table, tree_node* node, visit_fn visit);

// Destroys the node held in link and its whole subtree, children before
// parents, and sets link to null.
void destroy_subtree(name_tree* table, tree_node** link);
