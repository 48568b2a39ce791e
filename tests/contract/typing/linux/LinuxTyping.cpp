// The typing contract on the test desktop: XTest into a GTK window that
// reads its fields back itself.

#include <memory>

#include "contract/typing/TypingContract.h"
#include "support/FieldsApp.h"
#include "support/KeyboardDesktop.h"

namespace {

class LinuxTyping : public keyboardtest::KeyboardDesktop {
 protected:
  void TearDown() override {
    app_.reset();
    KeyboardDesktop::TearDown();
  }
  platform::KeyInjector& injector() { return *keyboard; }
  void openField(bool multiLine) {
    app_.reset();  // one window at a time, so that the new one is in front
    field_ = multiLine ? "textview" : "entry";
    app_ = std::make_unique<testsupport::FieldsApp>(field_);
    ASSERT_TRUE(app_->ready());
  }
  std::optional<base::Pid> fieldOwner() { return app_->pid(); }
  std::string fieldText(const std::string& expected) { return readBack(*app_, field_, expected); }
  int activations() { return app_->activations(field_); }
  void settle() { serve(0.3); }

 private:
  std::unique_ptr<testsupport::FieldsApp> app_;
  std::string field_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, TypingContract, LinuxTyping);
}  // namespace contract
