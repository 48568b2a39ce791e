/*
 * Checks which dictionary folder the lookup settles on and how it explains a refusal. A folder
 * named by the environment variable is the only candidate, with no fallback; otherwise one beside
 * the executable comes before the system's. ScopedFolderVariable sets or clears the variable for a
 * scope, and the fixture supplies a scratch folder for unusable dictionaries. Debian's UTF-8 and
 * EUC-JP dictionaries must be installed.
 */
#include "core/media/MecabDictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace core {
namespace {

namespace fs = std::filesystem;

constexpr const char* debianDictionary = "/var/lib/mecab/dic/ipadic-utf8";

class ScopedFolderVariable {
 public:
  explicit ScopedFolderVariable(const std::optional<std::string>& value) {
    // The old value is copied before the variable changes, since setenv may invalidate the pointer
    // getenv returned. If there was none, saved_ stays empty and the destructor unsets the
    // variable instead of setting it to "".
    if (const char* old = std::getenv(MecabDictionary::folderVariable)) saved_ = old;
    if (value) {
      setenv(MecabDictionary::folderVariable, value->c_str(), 1);
    } else {
      unsetenv(MecabDictionary::folderVariable);
    }
  }
  ~ScopedFolderVariable() {
    if (saved_) {
      setenv(MecabDictionary::folderVariable, saved_->c_str(), 1);
    } else {
      unsetenv(MecabDictionary::folderVariable);
    }
  }

 private:
  std::optional<std::string> saved_;
};

class MecabDictionaryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("velimar-dictionary-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(MecabDictionaryTest, TheChosenFolderServesAloneAndSaysWhyItCannot) {
  fs::create_directories(folder / "broken");
  // Both streams are temporaries, closed at the end of their statements, so the files are complete
  // before the lookup reads them.
  std::ofstream(folder / "broken" / "sys.dic") << "not a dictionary";
  std::ofstream(folder / "broken" / "dicrc") << "";
  const struct {
    std::string chosen;
    const char* why;
  } cases[] = {
      {(folder / "missing").string(), "no such folder"},
      {folder.string(), "no sys.dic"},
      {(folder / "broken").string(), "MeCab cannot load it"},
  };
  for (const auto& c : cases) {
    const ScopedFolderVariable chosen(c.chosen);
    const MecabDictionary::Lookup lookup = MecabDictionary::find();
    EXPECT_EQ(lookup.folder, std::nullopt) << "the system's dictionary does not stand in for " << c.chosen;
    // One candidate, one reason. The assertion also guards the rejected[0] reads below.
    ASSERT_EQ(lookup.rejected.size(), 1u);
    EXPECT_NE(lookup.rejected[0].find(c.chosen), std::string::npos) << lookup.rejected[0];
    EXPECT_NE(lookup.rejected[0].find(c.why), std::string::npos) << lookup.rejected[0];
    EXPECT_NE(lookup.summary().find("no Japanese dictionary could be loaded"), std::string::npos);
    EXPECT_NE(lookup.summary().find(MecabDictionary::folderVariable), std::string::npos) << "what to do about it";
  }
}

TEST_F(MecabDictionaryTest, RefusesADictionaryThatIsNotInUtf8) {
  // Debian builds the IPA dictionary in EUC-JP too, beside the UTF-8 one.
  const std::string eucJp = "/var/lib/mecab/dic/ipadic";
  // Without the files the folder would be refused for another reason, and the encoding check would
  // not be reached.
  ASSERT_TRUE(fs::exists(fs::path(eucJp) / "sys.dic")) << "mecab-ipadic builds it";
  const ScopedFolderVariable chosen(eucJp);
  const MecabDictionary::Lookup lookup = MecabDictionary::find();
  EXPECT_EQ(lookup.folder, std::nullopt);
  ASSERT_EQ(lookup.rejected.size(), 1u);
  EXPECT_NE(lookup.rejected[0].find("EUC-JP, not UTF-8"), std::string::npos) << lookup.rejected[0];
}

TEST_F(MecabDictionaryTest, FindsTheChosenTheProgramsAndTheSystemsInThatOrder) {
  {
    // The braces matter: with parentheses this line would declare a function taking a std::string.
    const ScopedFolderVariable chosen{std::string(debianDictionary)};
    EXPECT_EQ(MecabDictionary::find().folder, debianDictionary);
  }
  const ScopedFolderVariable none(std::nullopt);
  const MecabDictionary::Lookup system = MecabDictionary::find();
  EXPECT_EQ(system.folder, debianDictionary) << system.summary();
  EXPECT_NE(system.summary().find(std::string("the Japanese dictionary is ") + debianDictionary), std::string::npos);

  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "ipadic-utf8";
  // The link must not exist yet, so that what is removed below is the test's own.
  ASSERT_FALSE(fs::exists(beside));
  fs::create_directory_symlink(debianDictionary, beside);
  const MecabDictionary::Lookup shipped = MecabDictionary::find();
  // Removes the link, not the dictionary it points to, and does so before the check. A link left
  // behind would stop the next run at the assertion above.
  fs::remove(beside);
  EXPECT_EQ(shipped.folder, beside.string()) << shipped.summary();
}

}  // namespace
}  // namespace core
