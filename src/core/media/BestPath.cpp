#include "core/media/BestPath.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace core::BestPath {

namespace {

constexpr std::size_t windowBytes = 2048;
constexpr std::size_t widestWindow = 32768;
// The point whose crossing nodes must agree lies this far before a window's
// end, past the longest dictionary word, so the text beyond the window cannot
// add a node ending before it.
constexpr std::size_t settleMargin = 128;
// The next window starts at a node of the settled path about this far before
// its end, so that the window's own start has faded by then.
constexpr std::size_t restartOverlap = 64;

bool isBoundary(const MeCab::Node& node) { return node.stat == MECAB_BOS_NODE || node.stat == MECAB_EOS_NODE; }

// One window's lattice, placed in the text.
class Window {
 public:
  Window(MeCab::Lattice& lattice, std::size_t start) : lattice_(lattice), start_(start) {}

  // Where a node's surface starts in the text.
  std::size_t offset(const MeCab::Node& node) const {
    return start_ + static_cast<std::size_t>(node.surface - lattice_.sentence());
  }

  // The last node every best path to a node crossing the point goes through;
  // null when they meet only at the window's start.
  const MeCab::Node* mergedBefore(std::size_t point) const {
    std::vector<const MeCab::Node*> crossing;
    for (std::size_t at = 0; at <= point; ++at) {
      for (const MeCab::Node* node = lattice_.begin_nodes(at); node; node = node->bnext) {
        if (at + node->rlength > point) crossing.push_back(node);
      }
    }
    if (crossing.empty()) return nullptr;
    // Paths that meet stay together back to the start: each other path
    // joins the first one's somewhere, and the earliest join is common to all.
    std::unordered_map<const MeCab::Node*, std::size_t> depthOnFirst;
    std::vector<const MeCab::Node*> first;
    for (const MeCab::Node* node = crossing.front()->prev; node; node = node->prev) {
      depthOnFirst.emplace(node, first.size());
      first.push_back(node);
    }
    std::size_t deepest = 0;
    for (const MeCab::Node* other : crossing) {
      for (const MeCab::Node* node = other->prev; node; node = node->prev) {
        if (auto found = depthOnFirst.find(node); found != depthOnFirst.end()) {
          deepest = std::max(deepest, found->second);
          break;
        }
      }
    }
    if (deepest >= first.size() || isBoundary(*first[deepest])) return nullptr;
    return first[deepest];
  }

 private:
  MeCab::Lattice& lattice_;
  std::size_t start_;
};

// A node of one window's lattice as it would be found in another's.
struct NodeKey {
  std::size_t offset = 0;
  unsigned short length = 0;
  const char* feature = nullptr;  // in the dictionary, so the same in every lattice
  unsigned char stat = 0;
  unsigned short lcAttr = 0;
  unsigned short rcAttr = 0;
  friend bool operator==(const NodeKey&, const NodeKey&) = default;

  static NodeKey of(const Window& window, const MeCab::Node& node) {
    return {window.offset(node), node.length, node.feature, node.stat, node.lcAttr, node.rcAttr};
  }
  std::size_t end() const { return offset + length; }
};

// The path back from last to the node settled before (null: to the
// window's start, the text's), in text order; absent when it misses it.
std::optional<std::vector<const MeCab::Node*>> pathSince(const Window& window, const MeCab::Node* last,
                                                         const NodeKey* settled) {
  std::vector<const MeCab::Node*> path;
  for (const MeCab::Node* node = last; node && !isBoundary(*node); node = node->prev) {
    if (settled) {
      const NodeKey key = NodeKey::of(window, *node);
      if (key == *settled) {
        std::reverse(path.begin(), path.end());
        return path;
      }
      if (key.offset < settled->offset) return std::nullopt;
    }
    path.push_back(node);
  }
  if (settled) return std::nullopt;
  std::reverse(path.begin(), path.end());
  return path;
}

// Where the next window may start: a node of the path about restartOverlap
// before the last one's end.
std::size_t restartAt(const Window& window, const MeCab::Node& last) {
  const std::size_t end = window.offset(last) + last.length;
  const MeCab::Node* start = &last;
  for (const MeCab::Node* node = &last; node && !isBoundary(*node); node = node->prev) {
    start = node;
    if (window.offset(*node) + restartOverlap <= end) break;
  }
  return window.offset(*start);
}

std::size_t characterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

bool forEachNode(const MeCab::Tagger& tagger, MeCab::Lattice& lattice, std::string_view text,
                 const std::function<void(const MeCab::Node&)>& visit) {
  std::size_t start = 0;
  std::size_t width = windowBytes;
  NodeKey settled;
  bool anySettled = false;
  for (;;) {
    const bool last = text.size() - start <= width;
    const std::size_t end = last ? text.size() : characterStart(text, start + width);
    lattice.set_sentence(text.data() + start, end - start);
    if (!tagger.parse(&lattice)) return false;
    const Window window(lattice, start);
    const MeCab::Node* head = last ? lattice.eos_node()->prev : window.mergedBefore(end - start - settleMargin);
    std::optional<std::vector<const MeCab::Node*>> path;
    if (head) path = pathSince(window, head, anySettled ? &settled : nullptr);
    if (!last && (!path || path->empty()) && width < widestWindow) {
      width *= 2;
      continue;
    }
    if (!path) {
      // Joined where the windows meet: this window's path from the settled
      // end on, up to the nodes that start before the point.
      path.emplace();
      const std::size_t from = anySettled ? settled.end() : 0;
      const std::size_t upTo = last ? text.size() : end - settleMargin;
      for (const MeCab::Node* node = lattice.eos_node()->prev; node && !isBoundary(*node); node = node->prev) {
        if (window.offset(*node) >= from && window.offset(*node) < upTo) path->push_back(node);
      }
      std::reverse(path->begin(), path->end());
    }
    for (const MeCab::Node* node : *path) visit(*node);
    if (last) return true;
    if (path->empty()) {
      // Nothing but spaces up to the point: start afresh after them.
      start = characterStart(text, end - settleMargin);
      anySettled = false;
    } else {
      settled = NodeKey::of(window, *path->back());
      anySettled = true;
      start = restartAt(window, *path->back());
    }
    width = windowBytes;
  }
}

}  // namespace core::BestPath
