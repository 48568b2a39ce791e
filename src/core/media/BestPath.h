#pragma once
// MeCab's best path through a text of any length, found window by window so
// that the lattice stays a few kilobytes whatever the text's length (MeCab
// refuses a lattice of a few hundred kilobytes, and holds on to the memory of
// the largest it made).
//
// The path is the text's own, as one parse of the whole would give it: best
// paths merge. Once the best paths to every node that crosses a point near a
// window's end go back through one node, the path up to that node is settled,
// whatever text follows. The next window starts a little before it, and its
// part of the path counts only once its paths go back through the same node,
// since from there on the start of the window no longer matters. A window
// whose paths do not merge in time is widened; past a bound (never reached on
// the prose, manuals and code tried) the path is joined where the windows meet.

#include <functional>
#include <string_view>

#include <mecab.h>

namespace core::BestPath {

// Calls visit for each node of the best path, in text order (the nodes live
// only during the call); false when MeCab fails.
bool forEachNode(const MeCab::Tagger& tagger, MeCab::Lattice& lattice, std::string_view text,
                 const std::function<void(const MeCab::Node&)>& visit);

}  // namespace core::BestPath
