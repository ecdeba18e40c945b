// The pooled ternary search tree: node counts per prefix, the level-1 first elements of
// the pair tree, the block pool and the walk over it.

#include "ternary_search_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

struct Node {
  int level;
  long count;
  bool operator==(const Node&) const = default;
};

// Records every node that the walk hands over, in order.
struct Recorder {
  void visit(int level, long count) { nodes.push_back({level, count}); }
  std::vector<Node> nodes;
};

// Opens the pool and the links for inspection.
struct Tree : ternary_search_tree<int, Recorder> {
  using ternary_search_tree::ternary_search_tree;
  using ternary_search_tree::block_count;
  using ternary_search_tree::block_size;
  using ternary_search_tree::free_nodes;
  using ternary_search_tree::root;
};

std::vector<Node> walk(const Tree& tree) {
  Recorder r;
  tree.traverse(r);
  return r.nodes;
}

TEST(TernarySearchTree, CountsEveryPrefixOfTheInsertedKeys) {
  Tree same(3);
  const int key[] = {4, 5, 6};
  ASSERT_EQ(same.insert(key), 0);
  ASSERT_EQ(same.insert(key), 0);
  EXPECT_EQ(walk(same), (std::vector<Node>{{0, 2}, {1, 2}, {2, 2}}));

  Tree shared(2);
  const int a[] = {1, 2}, b[] = {1, 3};
  ASSERT_EQ(shared.insert(a), 0);
  ASSERT_EQ(shared.insert(b), 0);
  EXPECT_EQ(walk(shared), (std::vector<Node>{{0, 2}, {1, 1}, {1, 1}}));

  EXPECT_TRUE(walk(Tree(3)).empty());
}

TEST(TernarySearchTree, SmallerElementsGoLowLargerHigh) {
  Tree tree(1);
  for (int v : {0, -1, 1}) ASSERT_EQ(tree.insert(&v), 0);
  ASSERT_NE(tree.root, nullptr);
  ASSERT_NE(tree.root->lo, nullptr);
  ASSERT_NE(tree.root->hi, nullptr);
  EXPECT_EQ(tree.root->value, 0);
  EXPECT_EQ(tree.root->lo->value, -1);
  EXPECT_EQ(tree.root->hi->value, 1);
}

TEST(TernarySearchTree, LevelsMatchTheDistinctPrefixesOfRandomKeys) {
  // Counted independently: the multiset of node counts at level l must equal the
  // multiplicities of the distinct prefixes of length l + 1. Enough keys for several blocks.
  constexpr int length = 4;
  constexpr int keys = 3000;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> element(-3, 3);
  Tree tree(length);
  std::vector<std::map<std::vector<int>, long>> prefixes(length);
  for (int k = 0; k < keys; ++k) {
    std::vector<int> key(length);
    for (int& e : key) e = element(rng);
    ASSERT_EQ(tree.insert(key.data()), 0);
    for (int l = 0; l < length; ++l) ++prefixes[l][std::vector<int>(key.begin(), key.begin() + l + 1)];
  }
  ASSERT_GT(tree.block_count, 1);

  std::vector<std::vector<long>> seen(length), expected(length);
  long total = 0;
  for (const Node& n : walk(tree)) {
    seen[n.level].push_back(n.count);
    total += n.count;
  }
  for (int l = 0; l < length; ++l) {
    for (const auto& [prefix, count] : prefixes[l]) expected[l].push_back(count);
    std::sort(seen[l].begin(), seen[l].end());
    std::sort(expected[l].begin(), expected[l].end());
    EXPECT_EQ(seen[l], expected[l]) << "level " << l;
  }
  EXPECT_EQ(total, long{keys} * length);
}

TEST(TernarySearchTree, PoolGrowsByDoublingBlocksAndTheWalkSkipsFreeNodes) {
  Tree tree(1);
  EXPECT_EQ(tree.block_count, 0);  // nothing allocated before the first insert
  for (int v = 0; v < 512; ++v) {
    const int key = v % 2 ? v : -v;  // alternate sides to keep the tree shallow
    ASSERT_EQ(tree.insert(&key), 0);
  }
  EXPECT_EQ(tree.block_count, 1);
  EXPECT_EQ(tree.free_nodes, 0);
  const int next = 100000;
  ASSERT_EQ(tree.insert(&next), 0);  // the 513th node opens a block of 1024
  EXPECT_EQ(tree.block_count, 2);
  EXPECT_EQ(tree.free_nodes, 1023);
  EXPECT_EQ(tree.block_size, 2048);
  const auto nodes = walk(tree);
  ASSERT_EQ(nodes.size(), 513u);
  EXPECT_TRUE(std::all_of(nodes.begin(), nodes.end(), [](const Node& n) { return n == Node{0, 1}; }));
}

struct PairRecorder {
  void visit(long count, int second, int first) { pairs.push_back({count, first, second}); }
  struct Pair {
    long count;
    int first, second;
    bool operator==(const Pair&) const = default;
  };
  std::vector<Pair> pairs;
};

TEST(MtTernaryTree, LevelOneNodesCarryTheFirstElement) {
  mt_ternary_tree tree;
  const int keys[][2] = {{1, 2}, {1, 3}, {-4, 2}, {1, 2}};
  for (const auto& k : keys) ASSERT_EQ(tree.insert2(k), 0);
  PairRecorder r;
  tree.traverse2(r);
  // Level-1 nodes in the order they were made; the level-0 nodes are skipped.
  EXPECT_EQ(r.pairs, (std::vector<PairRecorder::Pair>{{2, 1, 2}, {1, 1, 3}, {1, -4, 2}}));
}

}  // namespace
