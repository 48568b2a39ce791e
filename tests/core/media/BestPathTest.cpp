// The path found window by window is the one MeCab finds in one parse of the
// whole text, node for node: checked on Debian's Japanese manuals (the
// reference and the FAQ, about 1.2 MB of prose, commands, tables and wrapped
// lines), cut into blocks MeCab can still parse whole.

#include "core/media/BestPath.h"

#include <gtest/gtest.h>
#include <mecab.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace core {
namespace {

constexpr const char* dictionary = "/var/lib/mecab/dic/ipadic-utf8";
constexpr const char* corpus[] = {"/usr/share/debian-reference/debian-reference.ja.txt.gz",
                                  "/usr/share/doc/debian/FAQ/debian-faq.ja.txt.gz"};
// Well below what MeCab refuses to parse in one piece.
constexpr std::size_t largestBlock = 48 * 1024;

// Holds copies of the strings, because the nodes belong to the lattice and the next parse reuses
// it.
struct Token {
  std::size_t offset;
  std::string surface;
  std::string feature;
  int stat;
  friend bool operator==(const Token&, const Token&) = default;
};

class BestPathTest : public testing::Test {
 protected:
  void SetUp() override {
    // An empty resource file keeps the machine's own MeCab settings out, so the dictionary named
    // by -d is the one in use.
    const char* arguments[] = {"mecab", "-r", "/dev/null", "-d", dictionary};
    model_.reset(MeCab::createModel(5, const_cast<char**>(arguments)));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // tagger.
    ASSERT_TRUE(model_) << "needs the IPA dictionary at " << dictionary;
    tagger_.reset(model_->createTagger());
    lattice_.reset(model_->createLattice());
  }

  // The node's surface must point into text itself, as the offset is the distance between the two
  // pointers. Spaces skipped before a word are not in its surface and show only as a jump in the
  // offset.
  Token token(std::string_view text, const MeCab::Node& node) const {
    return {static_cast<std::size_t>(node.surface - text.data()), std::string(node.surface, node.length),
            node.feature, node.stat};
  }

  std::vector<Token> wholeParse(std::string_view text) {
    std::vector<Token> tokens;
    lattice_->set_sentence(text.data(), text.size());
    EXPECT_TRUE(tagger_->parse(lattice_.get())) << lattice_->what();
    // Starts after the begin-of-sentence node and stops at the end-of-sentence node, so only real
    // words are compared.
    for (const MeCab::Node* node = lattice_->bos_node()->next; node && node->stat != MECAB_EOS_NODE; node = node->next)
      tokens.push_back(token(text, *node));
    return tokens;
  }

  std::vector<Token> windowed(std::string_view text) {
    std::vector<Token> tokens;
    EXPECT_TRUE(BestPath::forEachNode(*tagger_, *lattice_, text,
                                      [&](const MeCab::Node& node) { tokens.push_back(token(text, node)); }));
    return tokens;
  }

  // Members are destroyed in reverse order, so the tagger and the lattice go before the model that
  // made them.
  std::unique_ptr<MeCab::Model> model_;
  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
};

// Gives an empty string when the pipe cannot be opened. A file gzip cannot read also yields no
// text, which the caller's size check catches.
std::string gunzipped(const std::string& path) {
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("gzip -dc '" + path + "'").c_str(), "r"), pclose);
  if (!pipe) return text;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

// Blocks of whole paragraphs.
std::vector<std::string_view> blocks(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::size_t cut = text.size();
    if (cut > largestBlock) {
      // A break may start at byte 49152 at the latest, and its two newlines stay with the block
      // they end, so a block has at most 49154 bytes. Without a usable break the cut falls at
      // 49152 exactly, which still makes progress.
      cut = text.rfind("\n\n", largestBlock);
      cut = cut == std::string_view::npos || cut == 0 ? largestBlock : cut + 2;
    }
    out.push_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  return out;
}

TEST_F(BestPathTest, IsTheWholeTextsPathOnJapaneseManuals) {
  std::size_t compared = 0;
  for (const char* file : corpus) {
    const std::string text = gunzipped(file);
    ASSERT_GT(text.size(), 100000u) << "needs " << file << " (debian-reference-ja, debian-faq-ja)";
    for (std::string_view block : blocks(text)) {
      const std::vector<Token> whole = wholeParse(block);
      const std::vector<Token> found = windowed(block);
      // Equal sizes are asserted first, so that found[i] below stays in range.
      ASSERT_EQ(found.size(), whole.size()) << file << " at byte " << block.data() - text.data();
      for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(found[i], whole[i]) << file << ", token " << i << " of the block at byte " << block.data() - text.data();
      }
      compared += whole.size();
    }
  }
  // Keeps the test from passing on a corpus that yields few tokens.
  EXPECT_GT(compared, 250000u);
}

TEST_F(BestPathTest, ShortTextsAndLongGapsOfSpaces) {
  const std::string cases[] = {
      "",
      "今日は良い天気です",
      std::string(6000, ' '),
      "今日は" + std::string(6000, ' ') + "良い天気です",
      "東京\n" + std::string(40000, '\n') + "大阪",
  };
  // The longest case has 7 + 40000 + 6 = 40013 bytes, below largestBlock, so the whole parse can
  // still serve as the reference.
  for (const std::string& text : cases) {
    std::vector<std::string> surfaces, expected;
    for (const Token& t : windowed(text)) surfaces.push_back(t.surface);
    for (const Token& t : wholeParse(text)) expected.push_back(t.surface);
    EXPECT_EQ(surfaces, expected) << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace core
