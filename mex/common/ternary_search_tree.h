// A ternary search tree over keys of a fixed number of elements that counts, for every
// prefix of the inserted keys, how many keys share it: the nodes of level l stand for the
// distinct prefixes of length l + 1.
//
// Nodes come from a pool of at most 128 blocks whose sizes double from 512, so a tree of
// n nodes costs about log2(n / 512) allocations and is freed block by block. The walks go
// over the blocks in storage order, never along the links, so a deep tree (keys of
// hundreds of elements) needs no recursion and no stack.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

struct no_estimator {};

template <class Key = int, class Estimator = no_estimator>
class ternary_search_tree {
 public:
  struct node {
    Key value;   // the key element that this node stands for
    int level;   // its position in the key
    long count;  // the inserted keys that share the prefix ending here
    node* lo;
    union {
      node* eq;   // the rest of the keys with this prefix
      Key first;  // mt_ternary_tree: the first key element, kept in a level-1 node
    };
    node* hi;
  };

  static constexpr long max_blocks = 128;
  static constexpr long first_block_size = 512;

  explicit ternary_search_tree(long key_length) : key_length(key_length) {}

  ~ternary_search_tree() {
    for (long b = 0; b < block_count; ++b) ::operator delete(blocks[b]);
  }

  ternary_search_tree(const ternary_search_tree&) = delete;
  ternary_search_tree& operator=(const ternary_search_tree&) = delete;

  // Adds a key of key_length elements: 0, or -1 when no node could be had (the pool is
  // used up or a block could not be allocated). A failed insert keeps what it did so far:
  // the counts it raised and the nodes it made.
  int insert(const Key* key) { return insert_key(key, false); }

  // Hands every node once to e.visit(level, count), in the order the nodes were taken.
  void traverse(Estimator& e) const {
    for_each_node([&e](const node& n) { e.visit(n.level, n.count); });
  }

 protected:
  int insert_key(const Key* key, bool keep_first) {
    node** link = &root;
    long i = 0;
    while (node* n = *link) {
      if (key[i] < n->value) {
        link = &n->lo;
      } else if (n->value < key[i]) {
        link = &n->hi;
      } else {
        ++n->count;
        if (i + 1 == key_length) return 0;
        ++i;
        link = &n->eq;
      }
    }
    for (; i < key_length; ++i) {
      node* n = take_node();
      if (!n) return -1;
      n->value = key[i];
      n->level = static_cast<int>(i);
      n->count = 1;
      n->lo = nullptr;
      n->hi = nullptr;
      if (keep_first && i == 1)
        n->first = key[0];
      else
        n->eq = nullptr;
      *link = n;
      link = &n->eq;
    }
    return 0;
  }

  template <class Visit>
  void for_each_node(Visit&& visit) const {
    for (long b = 0; b < block_count; ++b) {
      const long size = first_block_size << b;
      const long used = b + 1 == block_count ? size - free_nodes : size;
      for (long k = 0; k < used; ++k) visit(blocks[b][k]);
    }
  }

 private:
  node* take_node() {
    if (free_nodes == 0) {
      if (block_count == max_blocks) return nullptr;
      node* block = allocate_block(block_size);
      if (!block) return nullptr;
      blocks[block_count++] = block;
      next_node = block;
      free_nodes = block_size;
      block_size *= 2;
    }
    --free_nodes;
    return next_node++;
  }

  static node* allocate_block(long size) {
    if (static_cast<unsigned long>(size) > std::numeric_limits<std::size_t>::max() / sizeof(node))
      return nullptr;
    return static_cast<node*>(::operator new(size * sizeof(node), std::nothrow));
  }

 protected:
  node* next_node = nullptr;
  long block_size = first_block_size;
  long block_count = 0;
  long free_nodes = 0;
  node* blocks[max_blocks] = {};
  long key_length;
  node* root = nullptr;
};

// The two-element tree of the auto mutual information: each level-1 node also carries
// the first element of its key, so that a walk over the level-1 nodes alone sees both
// elements of every distinct pair.
class mt_ternary_tree : public ternary_search_tree<int> {
 public:
  mt_ternary_tree() : ternary_search_tree<int>(2) {}

  int insert2(const int* key) { return insert_key(key, true); }

  // Hands every level-1 node once to e.visit(count, second element, first element).
  template <class Estimator>
  void traverse2(Estimator& e) const {
    for_each_node([&e](const node& n) {
      if (n.level != 0) e.visit(n.count, n.value, n.first);
    });
  }
};
